/*
 * Maps window names to help chapters and finds which window F1 is about. A fixed table pairs each
 * window's name with a chapter anchor, and several windows share one chapter. helpChapterFor
 * searches that table. activeWindowName picks the window the pupil is in: the modal window, else
 * the active one. Inside the main window it picks the active child's widget, and for helper
 * windows it walks up to the owning form. frmMain's F1 handler feeds the second function's result
 * into the first. helpChapters hands the same table to a test.
 */
#include "shell/helptopics.h"
#include "shell/frmMain.h"
#include "shell/frmWill.h"
#include "shell/mainform.h"
#include "about/frmAdresse.h"
#include "about/frmCredit.h"
#include "about/frmInfo.h"
#include "about/frmlernt.h"
#include "conjugation/Konjugationshilfe.h"
#include "conjugation/frmKAbDia.h"
#include "conjugation/frmKAbfr.h"
#include "conjugation/frmKEing.h"
#include "conjugation/frmKEingD.h"
#include "conjugation/frmKFalsch.h"
#include "exchange/exchangewindows.h"
#include "files/Sicherungen.h"
#include "conjugation/frmErstOK.h"
#include "vocabulary/frmErstell.h"
#include "vocabulary/frmKErEr.h"
#include "conjugation/frmKErst.h"
#include "files/frmKLoesch.h"
#include "files/frmKLoeschNam.h"
#include "conjugation/frmKNamAb.h"
#include "conjugation/frmKNamEing.h"
#include "files/frmLoesch.h"
#include "files/frmLoeschEr.h"
#include "files/frmLoeschOK.h"
#include "files/frmNamLoesch.h"
#include "vocabulary/frmNameTab.h"
#include "vocabulary/frmNamenAb.h"
#include "vocabulary/frmNamenAb2.h"
#include "vocabulary/frmNamenEin.h"
#include "klasse/Klasse.h"
#include "klasse/KlasseAusteilen.h"
#include "klasse/KlassenStand.h"
#include "lernkartei/gedaechtnismodell.h"
#include "lernkartei/lernfortschritt.h"
#include "lernkartei/lernkarteiwindows.h"
#include "platform/form.h"
#include "vocabulary/frmAusw.h"
#include "vocabulary/frmAusw2.h"
#include "vocabulary/frmFalsch.h"
#include "vocabulary/frmFalsch2.h"
#include "conjugation/frmKAusw.h"
#include "quiz/frmRichtig.h"
#include "vocabulary/frmTabueber.h"
#include "vocabulary/frmVokAb.h"
#include "vocabulary/frmVokEin.h"
#include "vocabulary/frmVokabfr2.h"
#include "vocabulary/frmlernausw.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {
// The first row whose window name matches wins. A second row for the same window would never be
// reached, so each name should appear once.
const HelpChapter chapters[] = {
    {frmMain::Name, "menues"},
    {frmWill::Name, "start"},
    {frmNamenEin::Name, "auswaehlen"},
    {frmNamenAb::Name, "auswaehlen"},
    {frmNamenAb2::Name, "auswaehlen"},
    {frmNameTab::Name, "auswaehlen"},
    {frmKNamEing::Name, "auswaehlen"},
    {frmKNamAb::Name, "auswaehlen"},
    {frmErstell::Name, "erstellen"},
    {frmErstOK::Name, "erstellen"},
    {frmKErst::Name, "erstellen"},
    {frmKErEr::Name, "erstellen"},
    {frmLoesch::Name, "loeschen"},
    {frmNamLoesch::Name, "loeschen"},
    {frmLoeschOK::Name, "loeschen"},
    {frmKLoesch::Name, "loeschen"},
    {frmKLoeschNam::Name, "loeschen"},
    {frmLoeschEr::Name, "loeschen"},
    {frmVokEin::Name, "vokeingeben"},
    {frmTabueber::Name, "vokeingeben"},
    {frmlernausw::Name, "voklernen"},
    {frmVokAb::Name, "voklernen"},
    {frmVokabfr2::Name, "voklernen"},
    {frmRichtig::Name, "voklernen"},
    {frmFalsch::Name, "voklernen"},
    {frmFalsch2::Name, "voklernen"},
    {frmKEing::Name, "keingeben"},
    {frmKEingD::Name, "keingeben"},
    {frmKAbfr::Name, "klernen"},
    {frmKAbDia::Name, "klernen"},
    {frmKFalsch::Name, "klernen"},
    {frmAusw::Name, "auswertung"},
    {frmAusw2::Name, "auswertung"},
    {frmKAusw::Name, "auswertung"},
    {frmlernt::Name, "tips"},
    {frmInfo::Name, "tips"},
    {frmAdresse::Name, "tips"},
    {frmCredit::Name, "tips"},
    {Importieren::Name, "austausch"},
    {Importieren::ConjugationName, "austausch"},
    {Exportieren::Name, "austausch"},
    {Exportieren::ConjugationName, "austausch"},
    {Listendruck::Name, "drucken"},
    {Konjugationshilfe::Name, "konjugationshilfe"},
    {LernkarteiWahl::PracticeVocabularyName, "lernkartei"},
    {LernkarteiWahl::PracticeConjugationName, "lernkartei"},
    {LernkarteiWahl::ProgressVocabularyName, "lernkartei"},
    {LernkarteiWahl::ProgressConjugationName, "lernkartei"},
    {LernkarteiUebung::Name, "lernkartei"},
    {LernkarteiUebung::ConjugationName, "lernkartei"},
    {LernkarteiErgebnis::Name, "lernkartei"},
    {Lernfortschritt::Name, "lernkartei"},
    {Einstellungen::Name, "lernkartei"},
    {Gedaechtnismodell::Name, "lernkartei"},
    {Sicherungen::Name, "sicherungen"},
    {Klasse::Name, "klasse"},
    {KlasseAusteilen::Name, "klasse"},
    {KlassenStand::Name, "klasse"},
};
} // namespace

// The row count goes out through the pointer, which therefore must point to an int. The returned
// pointer is the table itself, which stays valid for the whole run.
const HelpChapter *helpChapters(int *count)
{
    *count = int(std::size(chapters));
    return chapters;
}

QString helpChapterFor(const QString &windowName)
{
    // The search is linear: each row's name is decoded from UTF-8 and compared exactly, so case
    // and spelling must match the window's object name.
    for (const HelpChapter &c : chapters)
        if (windowName == QString::fromUtf8(c.window))
            return QString::fromUtf8(c.chapter);
    // An empty result means the help opens without a chapter.
    return {};
}

QString activeWindowName()
{
    // A modal dialog takes precedence, so F1 pressed in it names the dialog and not the window
    // behind it.
    QWidget *active = QApplication::activeModalWidget();
    if (!active)
        active = QApplication::activeWindow();
    // When the main window is active, the answer is the active child window's inner widget. The
    // sub-window frame's own name is not a form's name.
    if (active && active == MainForm) {
        auto *main = qobject_cast<frmMain *>(active);
        // If the cast fails, or no child is active, the loop below runs instead. It reaches the
        // main window itself and returns its name, "frmMain", which gives the chapter "menues".
        if (QMdiSubWindow *child = main ? main->mdiArea()->activeSubWindow() : nullptr)
            if (child->widget())
                return child->widget()->objectName();
    }
    // A message box or a helper window of a window: the window it belongs to.
    for (QWidget *w = active; w; w = w->parentWidget())
        if (qobject_cast<Form *>(w) || w == MainForm)
            return w->objectName();
    // No active window, or one with no form among its parents, gives an empty name and so no
    // chapter.
    return {};
}
