/*
 * Fills the catalogue of windows that commands open by name, pairing each name with a factory that
 * builds a new instance on every call. Most classes go in through add, which takes the name from
 * the class's own Name constant and default-constructs it. Classes whose constructor takes a file
 * kind, or a purpose and a kind, get one entry for each combination. Each combination has its own
 * name constant, and its factory captures the arguments it passes.
 */
#include "shell/startup.h"
#include "shell/frmSplash.h"
#include "shell/frmWill.h"
#include "platform/form.h"
#include "exchange/exchangewindows.h"
#include "lernkartei/gedaechtnismodell.h"
#include "lernkartei/lernfortschritt.h"
#include "lernkartei/lernkarteiwindows.h"
#include "vocabulary/frmNamenEin.h"
#include "vocabulary/frmNamenAb.h"
#include "vocabulary/frmNamenAb2.h"
#include "vocabulary/frmNameTab.h"
#include "conjugation/frmKNamEing.h"
#include "conjugation/frmKNamAb.h"
#include "vocabulary/frmErstell.h"
#include "conjugation/frmKErst.h"
#include "vocabulary/frmKErEr.h"
#include "conjugation/frmErstOK.h"
#include "files/frmLoesch.h"
#include "files/frmNamLoesch.h"
#include "files/frmLoeschOK.h"
#include "files/frmKLoesch.h"
#include "files/frmKLoeschNam.h"
#include "files/frmLoeschEr.h"
#include "files/Sicherungen.h"
#include "klasse/Klasse.h"
#include "klasse/KlasseAusteilen.h"
#include "klasse/KlassenStand.h"
#include "vocabulary/frmVokEin.h"
#include "vocabulary/frmTabueber.h"
#include "about/frmInfo.h"
#include "about/frmAdresse.h"
#include "about/frmlernt.h"
#include "about/frmCredit.h"
#include "quiz/frmRichtig.h"
#include "vocabulary/frmAusw.h"
#include "vocabulary/frmAusw2.h"
#include "conjugation/frmKAusw.h"
#include "vocabulary/frmFalsch.h"
#include "vocabulary/frmFalsch2.h"
#include "vocabulary/frmVokAb.h"
#include "vocabulary/frmVokabfr2.h"
#include "vocabulary/frmlernausw.h"
#include "conjugation/frmKEing.h"
#include "conjugation/frmKEingD.h"
#include "conjugation/frmKAbDia.h"
#include "conjugation/frmKAbfr.h"
#include "conjugation/frmKFalsch.h"
#include "conjugation/Konjugationshilfe.h"

namespace {
// T must have a static UTF-8 Name and a default constructor. The lambda captures nothing, so every
// call of the factory returns a separate new T.
template <class T>
void add()
{
    Forms::registerWindow(QString::fromUtf8(T::Name), [] { return new T; });
}
} // namespace

void registerWindows()
{
    add<Sicherungen>();
    add<Klasse>();
    add<KlasseAusteilen>();
    add<KlassenStand>();
    // The word-list windows come once for each kind of file.
    Forms::registerWindow(QString::fromUtf8(Importieren::Name), [] { return new Importieren(FileType::Vocabulary); });
    // The same class is registered twice under two name constants. The two factories differ only
    // in the FileType they pass to the constructor.
    Forms::registerWindow(QString::fromUtf8(Importieren::ConjugationName),
                          [] { return new Importieren(FileType::Conjugation); });
    Forms::registerWindow(QString::fromUtf8(Exportieren::Name), [] { return new Exportieren(FileType::Vocabulary); });
    Forms::registerWindow(QString::fromUtf8(Exportieren::ConjugationName),
                          [] { return new Exportieren(FileType::Conjugation); });
    add<Listendruck>();
    // The Lernkartei: its chooser for each purpose and kind, its practice window
    // for each kind of file.
    for (auto purpose : {LernkarteiWahl::Purpose::Practice, LernkarteiWahl::Purpose::Progress})
        for (FileType type : {FileType::Vocabulary, FileType::Conjugation}) {
            // Four passes of the loops give four entries, one for each purpose and kind. For
            // example, Progress with Conjugation picks ProgressConjugationName, and each pass
            // builds the class with its own pair.
            const char *window = purpose == LernkarteiWahl::Purpose::Practice
                                    ? (type == FileType::Vocabulary ? LernkarteiWahl::PracticeVocabularyName
                                                                    : LernkarteiWahl::PracticeConjugationName)
                                    : (type == FileType::Vocabulary ? LernkarteiWahl::ProgressVocabularyName
                                                                    : LernkarteiWahl::ProgressConjugationName);
            // purpose and type are captured by value, so each factory keeps the pair of its own
            // pass after the loop variables are gone.
            Forms::registerWindow(QString::fromUtf8(window), [purpose, type] { return new LernkarteiWahl(purpose, type); });
        }
    // This follows the same pattern as the import and export windows: one class, two names, one
    // for each FileType.
    Forms::registerWindow(QString::fromUtf8(LernkarteiUebung::Name), [] { return new LernkarteiUebung(FileType::Vocabulary); });
    Forms::registerWindow(QString::fromUtf8(LernkarteiUebung::ConjugationName),
                          [] { return new LernkarteiUebung(FileType::Conjugation); });
    add<LernkarteiErgebnis>();
    add<Lernfortschritt>();
    add<Einstellungen>();
    add<Gedaechtnismodell>();
    // From here on, every window is built with its default constructor and found under its own
    // Name.
    add<frmSplash>();
    add<frmWill>();
    add<frmNamenEin>();
    add<frmNamenAb>();
    add<frmNamenAb2>();
    add<frmNameTab>();
    add<frmKNamEing>();
    add<frmKNamAb>();
    add<frmErstell>();
    add<frmKErst>();
    add<frmKErEr>();
    add<frmErstOK>();
    add<frmLoesch>();
    add<frmNamLoesch>();
    add<frmLoeschOK>();
    add<frmKLoesch>();
    add<frmKLoeschNam>();
    add<frmLoeschEr>();
    add<frmVokEin>();
    add<frmTabueber>();
    add<frmInfo>();
    add<frmAdresse>();
    add<frmlernt>();
    add<frmCredit>();
    add<frmRichtig>();
    add<frmAusw>();
    add<frmAusw2>();
    add<frmKAusw>();
    add<frmFalsch>();
    add<frmFalsch2>();
    add<frmVokAb>();
    add<frmVokabfr2>();
    add<frmlernausw>();
    add<frmKEing>();
    add<frmKEingD>();
    add<frmKAbDia>();
    add<frmKAbfr>();
    add<frmKFalsch>();
    add<Konjugationshilfe>();
}
