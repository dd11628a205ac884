#pragma once
#include <QString>
#include <QUrl>

// The author's addresses as the information windows show them. These are the
// project's placeholders (reserved example domain, sample name and street), to be
// replaced by whoever hands the program out.
namespace Author {
inline QString homepageCaption() { return QStringLiteral("www.example.org"); }
inline QUrl homepage() { return QUrl(QStringLiteral("https://www.example.org/")); }
inline QString mailAddress() { return QStringLiteral("autor@example.org"); }
inline QUrl mail() { return QUrl(QStringLiteral("mailto:autor@example.org")); }
// Three lines: name, street, postal code with town.
inline QString postalAddress()
{
    return QStringLiteral("Max Mustermann\nMusterstraße 1\n12345 Musterstadt");
}
} // namespace Author
