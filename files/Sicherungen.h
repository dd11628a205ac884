#pragma once
#include "platform/form.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// "Sicherungen": the copies of the database, with date, time, reason and whether
// each is whole; the files of the chosen copy with their sizes; one file brought
// back at a time, under its own name or one the pupil gives, never over an
// existing file, and never from a copy that is not whole.
class Sicherungen : public Form {
    Q_OBJECT
public:
    static constexpr const char *Name = "Sicherungen";
    Sicherungen();

    // Brings back the chosen file of the chosen copy; false when nothing changed.
    bool restoreChosen();

    QTreeWidget *lstKopien, *lstDateien;
    QLabel *lblHinweis;
    QLineEdit *txtName;
    QPushButton *cmdWiederherstellen, *cmdSchließen;

protected:
    void load() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showHint(const QString &text);
    void fillCopies();
    void copyChosen();
    void fileChosen();
};
