#pragma once
#include "drill/lernkartei.h"
#include "platform/form.h"
#include "store/fileoperations.h"

#include <QVector>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;
class SpecialCharPalette;

// The learning memory's windows: the chooser, the practice window, the round's
// summary and the settings. The progress window is in lernfortschritt.h.

// "Lernkartei" / "Lernfortschritt": a file of one kind and, for words, a direction.
class LernkarteiWahl : public Form {
    Q_OBJECT
public:
    enum class Purpose { Practice, Progress };
    static constexpr const char *PracticeVocabularyName = "Lernkartei_Vokabeln";
    static constexpr const char *PracticeConjugationName = "Lernkartei_Konjugation";
    static constexpr const char *ProgressVocabularyName = "Lernfortschritt_Vokabeln";
    static constexpr const char *ProgressConjugationName = "Lernfortschritt_Konjugation";
    LernkarteiWahl(Purpose purpose, FileType type);

    QComboBox *cboDatei;
    QRadioButton *optDeutschFranzoesisch = nullptr, *optFranzoesischDeutsch = nullptr;
    QPushButton *cmdWeiter;

protected:
    void load() override;

private:
    void goOn();
    Purpose m_purpose;
    FileType m_type;
};

// "Lernkartei – <file>": one round of the learning memory.
class LernkarteiUebung : public Form {
    Q_OBJECT
public:
    static constexpr const char *Name = "LernkarteiUebung";
    // The window for a kind of file: the words' window lives in the main window
    // like the vocabulary drills, the conjugation's beside it like its drill.
    static constexpr const char *ConjugationName = "LernkarteiUebung_Konjugation";
    explicit LernkarteiUebung(FileType type);

    // Opens the session's next round (the day's cards, or the given ones).
    void begin(std::shared_ptr<drill::Lernkartei> session, const QVector<int> &only = {});
    // Shows the window of the kind of file with a round of the session.
    static void start(FileType type, std::shared_ptr<drill::Lernkartei> session, const QVector<int> &only = {});
    drill::Lernkartei *session() const { return m_session.get(); }

    QLabel *lblFrage, *lblRunde, *lblUrteil, *lblLoesung, *lblEingabe, *lblErklaerung;
    QVector<QLineEdit *> txtAntworten; // one, or six for the persons
    QPushButton *cmdPruefen, *cmdVorlesen, *cmdBeenden;
    SpecialCharPalette *palette;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void checkOrGoOn();
    void check();
    void showQuestion();
    void finishRound();
    void speak();
    void updateVoice();
    QString frenchNow() const;
    QLineEdit *answerBox() const;

    FileType m_type;
    std::shared_ptr<drill::Lernkartei> m_session;
    bool m_showing = false; // the verdict is shown; Enter goes on
    int m_answeredCard = -1;
};

// "Lernkartei – Ergebnis": the figures of a round and its mistakes.
class LernkarteiErgebnis : public Form {
    Q_OBJECT
public:
    static constexpr const char *Name = "LernkarteiErgebnis";
    LernkarteiErgebnis();

    void showRound(std::shared_ptr<drill::Lernkartei> session, FileType type);
    // The page as printed and saved: the figures and the mistakes as a table.
    QString document() const;
    void printOn(QPrinter *printer) const;
    bool savePdf(const QString &path) const;

    QLabel *lblDatei, *lblFragen, *lblRichtig, *lblFalsch, *lblKarten;
    QTableWidget *grdFehler;
    QPushButton *cmdNochEinmal, *cmdDrucken, *cmdPdf, *cmdSchliessen;

private:
    std::shared_ptr<drill::Lernkartei> m_session;
    FileType m_type = FileType::Vocabulary;
};

// "Einstellungen": the learning memory's settings, kept per user.
class Einstellungen : public Form {
    Q_OBJECT
public:
    static constexpr const char *Name = "Einstellungen";
    Einstellungen();

    QSpinBox *spnNeuProTag;
    QCheckBox *chkVorlesen, *chkGrossKlein, *chkAkzente, *chkLeerzeichen;
    QPushButton *cmdOK, *cmdAbbrechen;

protected:
    void load() override;
};

// Shows a value in a label and lets a screen reader hear it with its meaning.
void showValue(QLabel *label, const QString &meaning, const QString &value);
// The German name of a direction, as the windows write it.
QString directionName(drill::Direction direction);
