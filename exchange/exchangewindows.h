#pragma once
#include "platform/form.h"
#include "store/fileoperations.h"
#include "store/wordlists.h"

#include <QVector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QRadioButton;
class QStandardItemModel;
class QTableView;

// Windows of our own that take word lists from other programs and give them back:
// import, export, and a printed list or test sheet. They work on one kind of file,
// given by the menu entry that opens them.

// "Importieren": a file of another program, recognised by its content, previewed,
// its columns assigned, written into a new or an existing file in one go.
class Importieren : public Form {
    Q_OBJECT
public:
    static constexpr const char *Name = "Importieren";
    static constexpr const char *ConjugationName = "Importieren_Konjugation";
    explicit Importieren(FileType type);

    // Reads the file for the preview (the file dialog calls this too).
    void openFile(const QString &path);
    // Imports with the choices now shown; false when nothing was written.
    bool runImport();

    QLineEdit *txtDatei;
    QPushButton *cmdAuswählen;
    QLabel *lblFormat;
    QCheckBox *chkKopfzeile;
    QVector<QComboBox *> cboSpalten; // one per column of the kind
    QTableView *grdVorschau;
    QRadioButton *optNeu, *optAnhängen;
    QLineEdit *txtName;
    QComboBox *cboDateien;
    QPushButton *cmdImportieren, *cmdAbbrechen;

protected:
    void load() override;

private:
    void chooseFile();
    void headerToggled();
    void fillColumnChoices();
    void showPreview();
    QVector<int> mapping() const;

    FileType m_type;
    QString m_path;
    wordlists::Table m_preview;
    bool m_importing = false;
};

// "Exportieren": a file of the database into CSV, tab-separated text or KVTML.
class Exportieren : public Form {
    Q_OBJECT
public:
    static constexpr const char *Name = "Exportieren";
    static constexpr const char *ConjugationName = "Exportieren_Konjugation";
    explicit Exportieren(FileType type);

    // Writes the chosen file to disk, the format by the ending.
    bool exportTo(const QString &diskFile);

    QComboBox *cboDateien;
    QPushButton *cmdSpeichern, *cmdAbbrechen;

protected:
    void load() override;

private:
    void chooseTarget();
    FileType m_type;
};

// "Vokabelliste drucken": a vocabulary file as a two-column list, or as a test sheet
// with one side left blank, with a print preview first.
class Listendruck : public Form {
    Q_OBJECT
public:
    static constexpr const char *Name = "Listendruck";
    Listendruck();

    enum class Sheet { List, BlankFrench, BlankGerman };
    Sheet sheet() const;
    // Draws the chosen file on the printer's pages.
    void paint(QPrinter *printer);
    // Writes the chosen sheet as a PDF file (".pdf" added when the name has no
    // ending) and says where; false, with a message, when it cannot be written.
    bool saveAsPdf(const QString &path);

    QComboBox *cboDateien;
    QRadioButton *optListe, *optOhneFranzösisch, *optOhneDeutsch;
    QPushButton *cmdVorschau, *cmdPDF, *cmdAbbrechen;

protected:
    void load() override;

private:
    void preview();
    void choosePdf();
};
