#pragma once
#include <QFile>
#include <QtGlobal>
#include <unistd.h>

// File rights as a pupil meets them. Tests often run as root, who reads and writes
// everywhere: a block of AsPupil acts as the unprivileged user "nobody" instead.
class AsPupil {
public:
    AsPupil()
    {
        if (::geteuid() == 0)
            m_switched = ::setegid(65534) == 0 && ::seteuid(65534) == 0;
    }
    ~AsPupil()
    {
        if (m_switched && (::seteuid(0) != 0 || ::setegid(0) != 0))
            qFatal("cannot become root again");
    }
    AsPupil(const AsPupil &) = delete;
    AsPupil &operator=(const AsPupil &) = delete;

private:
    bool m_switched = false;
};

// Whether write protection means anything to this test run: not for root, unless
// root may act as another user.
inline bool rightsMatter()
{
    if (::geteuid() != 0)
        return true;
    if (::seteuid(65534) != 0)
        return false;
    return ::seteuid(0) == 0;
}

namespace rights {
inline const QFile::Permissions ReadOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
inline const QFile::Permissions Searchable = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
inline const QFile::Permissions Writable = ReadOnly | QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
} // namespace rights
