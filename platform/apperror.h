#pragma once
#include <QString>
#include <exception>

// The codes that the program's error traps tell apart. Failures of the platform
// (database, printer, help, files) are mapped onto these where they fit; any other
// failure keeps a code and description of its own.
namespace ErrorCode {
constexpr int OutOfMemory = 7;
constexpr int FileNotFound = 53;
constexpr int DiskFull = 61;
// A file on disk that may not be read or written, or is no plain file.
constexpr int PathAccess = 75;
constexpr int LibraryNotLoadable = 298;
constexpr int ValueTooLong = 3163;
constexpr int InvalidName = 3125;
constexpr int NoPrinter = 28664;
constexpr int ComponentOutOfMemory = 31001;
constexpr int Internal = 51;
// A file that was to be read as a word list is none.
constexpr int NotAWordList = 3274;
} // namespace ErrorCode

// The one error type of the program: a numeric code and a description.
// `reported` marks a failure that has already been shown to the user by the
// component that detected it (a record view reports its own write failures);
// traps then end the handler without a second message.
class AppError : public std::exception {
public:
    AppError(int code, QString description, bool reported = false)
        : m_code(code), m_description(std::move(description)), m_reported(reported),
          m_what(m_description.toUtf8()) {}

    int code() const { return m_code; }
    const QString &description() const { return m_description; }
    bool reported() const { return m_reported; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    int m_code;
    QString m_description;
    bool m_reported;
    QByteArray m_what;
};

// A number as the classic number-to-text conversion writes it: a blank in front of
// a number that is not negative, a minus sign in front of a negative one.
inline QString numberText(long long n)
{
    return n < 0 ? QString::number(n) : QLatin1Char(' ') + QString::number(n);
}
