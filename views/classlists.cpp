/*
 * Marks class-list files in lists of names and locks a record view on one. Each call asks the
 * class-list set anew; a failed query yields an empty set, so nothing is marked or locked.
 */
#include "views/classlists.h"
#include "platform/apperror.h"
#include "platform/messagebox.h"
#include "services/classsync.h"
#include "store/statements.h"
#include "views/recordview.h"

#include <QLineEdit>

namespace {
QSet<QString> classFiles()
{
    try {
        return klasse::classListFiles();
    } catch (const AppError &) {
        // A database that cannot be asked marks nothing; its windows say why anyway.
        return {};
    }
}
} // namespace

QStringList markedFileNames(const QStringList &names)
{
    const QSet<QString> marked = classFiles();
    QStringList out;
    out.reserve(names.size());
    // With "a" in the set, {"a", "b"} gives shownName("a") + " (Klasse)" and shownName("b"), in
    // the same order.
    for (const QString &name : names)
        out.append(marked.contains(name) ? shownName(name) + QStringLiteral(" (Klasse)") : shownName(name));
    return out;
}

QString markedFileName(const QString &name) { return markedFileNames({name}).value(0); }

// A file outside the set returns false and changes nothing; otherwise line edits turn read-only,
// other non-null widgets are disabled, and the user is told.
bool protectClassList(const QString &file, RecordView *view, std::initializer_list<QWidget *> changing)
{
    if (!classFiles().contains(file))
        return false;
    view->cursor()->setReadOnly(true);
    for (QWidget *w : changing) {
        if (auto *box = qobject_cast<QLineEdit *>(w))
            box->setReadOnly(true);
        else if (w)
            w->setEnabled(false);
    }
    tell(QStringLiteral("„%1“ ist eine Liste, die deine Klasse bekommen hat. Du kannst sie hier ansehen, aber nicht "
                        "ändern: die nächste Version kommt von deiner Lehrerin oder deinem Lehrer, und was du mit "
                        "ihr lernst, bleibt dir.")
             .arg(shownName(file)),
         MsgIcon::Information);
    return true;
}
