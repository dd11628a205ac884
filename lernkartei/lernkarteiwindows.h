#pragma once
#include "drill/dayplan.h"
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

// the Lernkartei's windows: the chooser, the practice window, the round's
// summary and the settings. The progress window is in lernfortschritt.h.

// What changes for every open round at once: the settings the pupil chose, or the
// parameters a fit of his memory gave. The windows that change them say so here;
// the practice windows listen, and nobody has to look for anybody.
class LernkarteiNews : public QObject {
    Q_OBJECT
public:
    static LernkarteiNews &instance();

signals:
    void settingsChanged(const drill::Settings &settings);
    void parametersChanged(const drill::Parameters &parameters);
};

// "Lernkartei" / "Lernfortschritt": a file of one kind and, for words, a direction.
class QDateEdit;
class QCheckBox;

class LernkarteiWahl : public Form {
    Q_OBJECT
public:
    enum class Purpose { Practice, Progress };
    static constexpr const char *PracticeVocabularyName = "Lernkartei_Vokabeln";
    static constexpr const char *PracticeConjugationName = "Lernkartei_Konjugation";
    static constexpr const char *ProgressVocabularyName = "Lernfortschritt_Vokabeln";
    static constexpr const char *ProgressConjugationName = "Lernfortschritt_Konjugation";
    LernkarteiWahl(Purpose purpose, FileType type);

    QComboBox *cboDatei; // each file with "12 fällig, 5 neu" for today
    QRadioButton *optDeutschFranzösisch = nullptr, *optFranzösischDeutsch = nullptr;
    // "Übungsart", for practising words: writing, choosing, writing what is heard.
    QRadioButton *optSchreiben = nullptr, *optAuswählen = nullptr, *optHören = nullptr;
    QLabel *lblHeute; // today's round of the chosen file: cards, new ones, minutes
    // "Klassenarbeit am …" of the chosen file and direction (only when practising).
    QCheckBox *chkKlassenarbeit = nullptr;
    QDateEdit *dtpKlassenarbeit = nullptr;
    QPushButton *cmdWeiter;

protected:
    void load() override;

private:
    void goOn();
    Direction direction() const;
    drill::Mode mode() const;
    void updateListening();
    void showCounts();
    void showToday();
    void showTestDay();
    void keepTestDay();
    Purpose m_purpose;
    FileType m_type;
    QStringList m_shownNames;
    QVector<drill::DayPlan> m_plans;
    QVector<bool> m_readable; // whether each file's plan could be read
    int m_millisecondsPerAnswer = 30000;
};

// "Lernkartei – <file>": one round of the Lernkartei.
class LernkarteiUebung : public Form {
    Q_OBJECT
public:
    static constexpr const char *Name = "LernkarteiUebung";
    // The window for a kind of file: the words' window lives in the main window
    // like the vocabulary drills, the conjugation's beside it like its drill.
    static constexpr const char *ConjugationName = "LernkarteiUebung_Konjugation";
    explicit LernkarteiUebung(FileType type);

    // Opens the kartei's next round (the day's cards, or the given ones).
    void begin(std::shared_ptr<drill::Lernkartei> kartei, const QVector<int> &only = {});
    // Shows the window of the kind of file with a round of the kartei.
    static void start(FileType type, std::shared_ptr<drill::Lernkartei> kartei, const QVector<int> &only = {});
    drill::Lernkartei *kartei() const { return m_kartei.get(); }

    QLabel *lblFrage, *lblRunde, *lblUrteil, *lblLösung, *lblEingabe, *lblErklärung;
    QVector<QLineEdit *> txtAntworten; // one, or six for the persons
    // "Auswählen": the four answers, chosen by mouse or the keys 1 to 4.
    QVector<QPushButton *> cmdWahl;
    QPushButton *cmdPrüfen, *cmdVorlesen, *cmdBeenden, *cmdRecht;
    // Offered when nothing is due and the day's new cards are done.
    QPushButton *cmdMehrNeue, *cmdFreiÜben;
    static constexpr int MoreNewCards = 10;
    SpecialCharPalette *palette;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void checkOrGoOn();
    void check(const QStringList &chosen = {});
    void choose(int index);
    void showAnswerSide();
    void showSecondTry(const drill::Answer &answer);
    void overrule();
    void endForGoneFile();
    void roundStarted();
    void focusOffer();
    void showQuestion();
    void finishRound();
    void speak();
    void updateVoice();
    QString frenchNow() const;
    QLineEdit *answerBox() const;

    FileType m_type;
    std::shared_ptr<drill::Lernkartei> m_kartei;
    bool m_showing = false; // the verdict is shown; Enter goes on
    drill::Answer m_answered; // the answer whose verdict is shown
    drill::Mode m_questionMode = drill::Mode::Writing; // how the question on the screen is asked
    QLabel *m_answerCaption = nullptr;
    QWidget *m_choices = nullptr;
    bool m_heard = false;         // the question's French was spoken
};

// "Lernkartei – Ergebnis": the figures of a round and its mistakes.
class LernkarteiErgebnis : public Form {
    Q_OBJECT
public:
    static constexpr const char *Name = "LernkarteiErgebnis";
    LernkarteiErgebnis();

    void showRound(std::shared_ptr<drill::Lernkartei> kartei, FileType type);
    // The page as printed and saved: the figures and the mistakes as a table.
    QString document() const;
    void printOn(QPrinter *printer) const;
    bool savePdf(const QString &path) const;
    // Where "Als PDF speichern…" offers to save: the pupil's documents folder.
    QString suggestedPdfPath() const;
    // Saves and tells the pupil where, or that it failed.
    bool savePdfAndTell(const QString &path) const;

    static constexpr const char *FigureCaptions[5] = {"Karten der Runde", "Beim ersten Mal richtig", "Wiederholungen",
                                                      "Jetzt in", "Wieder fällig"};
    static inline const QString NoMistakes = QStringLiteral("Keine Fehler");

    QLabel *lblDatei;
    // The round's cards; their first answers; the answers after a card's first;
    // the boxes the cards moved to; when they come back.
    QLabel *lblKarten, *lblErstesMal, *lblWiederholungen, *lblFächer, *lblFällig;
    QTableWidget *grdFehler;
    QPushButton *cmdNochEinmal, *cmdDrucken, *cmdPDF, *cmdSchließen;

private:
    std::shared_ptr<drill::Lernkartei> m_kartei;
    FileType m_type = FileType::Vocabulary;
};

// "Einstellungen": the Lernkartei's settings, kept per user.
class Einstellungen : public Form {
    Q_OBJECT
public:
    static constexpr const char *Name = "Einstellungen";
    Einstellungen();

    QSpinBox *spnNeuProTag, *spnBehaltenZiel;
    QComboBox *cboZeitplan;
    QCheckBox *chkVorlesen, *chkGroßKlein, *chkAkzente, *chkLeerzeichen;
    QPushButton *cmdAnpassen, *cmdOK, *cmdAbbrechen;

protected:
    void load() override;
};

// Shows a value in a label and lets a screen reader hear it with its meaning.
void showValue(QLabel *label, const QString &meaning, const QString &value);
// The German name of a direction, as the windows write it.
QString directionName(Direction direction);
