#pragma once
#include <QString>
#include <QStringList>

#include <initializer_list>

class QWidget;
class RecordView;

// Lists handed out by a class, as the windows show them: marked "(Klasse)" where a
// file is chosen, and read-only where words are entered, because the next version
// comes from the teacher and would not keep the pupil's changes.

// The names as a chooser shows them: each as it may stand in a window, a class's
// list with " (Klasse)" after it.
QStringList markedFileNames(const QStringList &names);
// The same for one name.
QString markedFileName(const QString &name);

// When `file` came from a class: the view and the controls that change words are
// made read-only and the pupil is told why, once. Returns whether it did.
bool protectClassList(const QString &file, RecordView *view, std::initializer_list<QWidget *> changing);
