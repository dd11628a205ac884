/*
 * Four windows of the Lernkartei live here, and they pass one shared drill::Lernkartei between
 * them. LernkarteiWahl lets the pupil pick a file, a direction, a kind of practice and a test day,
 * and shows each file's plan for today. Its goOn either opens Lernfortschritt or builds the
 * Lernkartei and hands it to LernkarteiUebung::start, which shows question after question and
 * judges each answer through m_kartei->answer. finishRound passes the same shared pointer to
 * LernkarteiErgebnis, which sums the round up, prints it or saves it as a PDF, and can start a
 * round of only the wrong cards. Einstellungen saves drill::Settings and emits them through
 * LernkarteiNews, so practice windows already open follow them; the chooser keeps its last choices
 * in QSettings.
 */
#include "lernkartei/lernkarteiwindows.h"
#include "drill/dayplan.h"
#include "services/classsync.h"
#include "views/classlists.h"
#include "lernkartei/gedaechtnismodell.h"
#include "lernkartei/lernfortschritt.h"
#include "lernkartei/speech.h"
#include "platform/apperror.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/twips.h"
#include "platform/valuelabel.h"
#include "platform/windowprinter.h"
#include "store/exchange.h"
#include "store/lernkarteistore.h"
#include "store/statements.h"
#include "views/palette.h"
#include "views/controls.h"
#include "services/wording.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QFileInfo>
#include <QLocale>
#include <QDir>
#include <QMap>
#include <QStandardPaths>
#include <tuple>
#include <QSettings>
#include <QSignalBlocker>

namespace {
// Each of the four pairs of purpose and kind of file gets its own window name. For example,
// Progress with a conjugation file gives ProgressConjugationName, so that chooser is a different
// form from the conjugation practice chooser.
const char *choiceName(LernkarteiWahl::Purpose purpose, FileType type)
{
    const bool words = type == FileType::Vocabulary;
    if (purpose == LernkarteiWahl::Purpose::Practice)
        return words ? LernkarteiWahl::PracticeVocabularyName : LernkarteiWahl::PracticeConjugationName;
    return words ? LernkarteiWahl::ProgressVocabularyName : LernkarteiWahl::ProgressConjugationName;
}

// The summary's printout is HTML, so every label and card text goes through here first. A card
// containing "<" or "&" then prints as that text and is not read as markup.
QString html(const QString &s) { return s.toHtmlEscaped(); }
} // namespace

// The label shows only the value, while a screen reader hears it with its meaning in front. With
// meaning "Ergebnis" and value "Falsch" it hears "Ergebnis: Falsch". An empty value leaves the
// meaning alone, so an empty label is still named.
void showValue(QLabel *label, const QString &meaning, const QString &value)
{
    label->setText(value);
    label->setAccessibleName(value.isEmpty() ? meaning : QStringLiteral("%1: %2").arg(meaning, value));
}

// Conjugation breaks out of the switch and reaches the return after it, which also answers any
// value outside the three enumerators.
QString directionName(Direction direction)
{
    switch (direction) {
    case Direction::GermanToFrench: return QStringLiteral("Deutsch → Französisch");
    case Direction::FrenchToGerman: return QStringLiteral("Französisch → Deutsch");
    case Direction::Conjugation: break;
    }
    return QStringLiteral("Konjugation");
}

// ---- chooser -------------------------------------------------------------------

LernkarteiWahl::LernkarteiWahl(Purpose purpose, FileType type)
    : Form(QString::fromUtf8(choiceName(purpose, type))), m_purpose(purpose), m_type(type)
{
    // The caption follows only the purpose. The file type is already part of the form name given
    // to the base class.
    const QString caption = purpose == Purpose::Practice ? QStringLiteral("Lernkartei") : QStringLiteral("Lernfortschritt");
    setCaption(caption);
    setClosedByEscape(true);
    setFrame({Border::FixedDialog, true, false, false, false});
    setAccessibleName(caption);
    auto *layout = new QVBoxLayout(this);
    // A small window, as large as its contents.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto *form = new QFormLayout;
    cboDatei = new QComboBox(this);
    cboDatei->setObjectName(QStringLiteral("cboDatei"));
    // kindNoun(type) gives both the visible label and the combo's accessible name. Its "&" makes
    // the first letter an access key, and setBuddy sends that key to the combo.
    auto *fileLabel = new QLabel(QStringLiteral("&%1:").arg(kindNoun(type)), this);
    fileLabel->setBuddy(cboDatei);
    cboDatei->setAccessibleName(kindNoun(type));
    form->addRow(fileLabel, cboDatei);
    layout->addLayout(form);
    // Only vocabulary files have two directions. For conjugation files no direction buttons are
    // made here, and direction(), load() and the connection at the end test the pointer before
    // they use it.
    if (type == FileType::Vocabulary) {
        auto *group = new QGroupBox(QStringLiteral("Richtung"), this);
        auto *groupLayout = new QVBoxLayout(group);
        optDeutschFranzösisch = new QRadioButton(QStringLiteral("&Deutsch → Französisch"), group);
        optDeutschFranzösisch->setObjectName(QStringLiteral("optDeutschFranzösisch"));
        optDeutschFranzösisch->setAccessibleName(QStringLiteral("Deutsch → Französisch"));
        optDeutschFranzösisch->setChecked(true);
        optFranzösischDeutsch = new QRadioButton(QStringLiteral("&Französisch → Deutsch"), group);
        optFranzösischDeutsch->setObjectName(QStringLiteral("optFranzösischDeutsch"));
        optFranzösischDeutsch->setAccessibleName(QStringLiteral("Französisch → Deutsch"));
        groupLayout->addWidget(optDeutschFranzösisch);
        groupLayout->addWidget(optFranzösischDeutsch);
        layout->addWidget(group);
    }
    // The kind of practice exists only when vocabulary is practised. mode(), load() and goOn test
    // optSchreiben and its siblings before they read them.
    if (type == FileType::Vocabulary && purpose == Purpose::Practice) {
        auto *group = new QGroupBox(QStringLiteral("Übungsart"), this);
        auto *groupLayout = new QVBoxLayout(group);
        // Builds one radio button in the group. withoutAccessKey drops the access-key ampersand
        // from the accessible name, so "&Schreiben" is heard as "Schreiben".
        const auto option = [&](const char *name, const QString &text) {
            auto *o = new QRadioButton(text, group);
            o->setObjectName(QString::fromUtf8(name));
            o->setAccessibleName(withoutAccessKey(text));
            groupLayout->addWidget(o);
            return o;
        };
        optSchreiben = option("optSchreiben", QStringLiteral("&Schreiben"));
        optAuswählen = option("optAuswählen", QStringLiteral("&Auswählen"));
        optHören = option("optHören", QStringLiteral("&Hören und schreiben"));
        optSchreiben->setToolTip(QStringLiteral("Die Antwort eintippen"));
        optAuswählen->setToolTip(QStringLiteral("Die Antwort unter vier auswählen (Maus oder Tasten 1 bis 4)"));
        optSchreiben->setChecked(true);
        layout->addWidget(group);
        // The connection is made before prepare(), so a state change that prepare() reports is not
        // missed. The direct call afterwards shows the state as it is at this moment.
        connectGuarded(&speech::Voice::instance(), &speech::Voice::stateChanged, this, [this] { updateListening(); });
        speech::Voice::instance().prepare();
        updateListening();
    }
    if (purpose == Purpose::Practice) {
        // The pupil's own test of the file: until then the plan aims higher and brings
        // every card back before it.
        auto *testRow = new QHBoxLayout;
        // The date field starts disabled and is enabled only while this box is ticked. Both of
        // them write their state to the store as soon as they change.
        chkKlassenarbeit = new QCheckBox(QStringLiteral("Klassenarbeit a&m:"), this);
        chkKlassenarbeit->setObjectName(QStringLiteral("chkKlassenarbeit"));
        chkKlassenarbeit->setAccessibleName(QStringLiteral("Klassenarbeit am"));
        // The field suggests a week from today. Its minimum date of today keeps the calendar from
        // offering a past day.
        dtpKlassenarbeit = new QDateEdit(QDate::currentDate().addDays(7), this);
        dtpKlassenarbeit->setObjectName(QStringLiteral("dtpKlassenarbeit"));
        dtpKlassenarbeit->setAccessibleName(QStringLiteral("Tag der Klassenarbeit"));
        dtpKlassenarbeit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        dtpKlassenarbeit->setCalendarPopup(true);
        dtpKlassenarbeit->setMinimumDate(QDate::currentDate());
        dtpKlassenarbeit->setEnabled(false);
        testRow->addWidget(chkKlassenarbeit);
        testRow->addWidget(dtpKlassenarbeit);
        testRow->addStretch();
        layout->addLayout(testRow);
        // There is no OK for the test day: every tick and every date change is stored at once by
        // keepTestDay, for the chosen file and direction.
        connectGuarded(chkKlassenarbeit, &QCheckBox::toggled, this, [this](bool on) {
            dtpKlassenarbeit->setEnabled(on);
            keepTestDay();
        });
        connectGuarded(dtpKlassenarbeit, &QDateEdit::dateChanged, this, [this] { keepTestDay(); });
    }
    // This label is filled by showToday. It shows the chosen file's cards for today and, if any,
    // how far away the test is.
    lblHeute = controls::laidOutLabel(this, "lblHeute", {}, {.wordWrap = true});
    layout->addWidget(lblHeute);
    cmdWeiter = controls::laidOutButton(this, "cmdWeiter", QStringLiteral("&Weiter"));
    // Abbrechen closes the chooser without storing the last choices. Only goOn writes them.
    auto *cancel = controls::laidOutButton(this, "cmdAbbrechen", QStringLiteral("Abbrechen"));
    controls::addButtonRow(layout, {cmdWeiter, cancel});
    setDefaultButton(cmdWeiter);
    onClick(cmdWeiter, [this] { goOn(); });
    onClick(cancel, [this] { Forms::unload(name()); });
    // showTestDay must run before showToday, because showToday reads the tick and date that
    // showTestDay has just set. No counts need computing, since m_plans already holds a plan for
    // every entry in the current direction.
    connectGuarded(cboDatei, &QComboBox::currentIndexChanged, this, [this] {
        showTestDay();
        showToday();
    });
    // Radio buttons in one group are exclusive, so checking either direction also toggles this
    // button. This one connection therefore sees every change of direction. Every file's plan
    // depends on the direction, so all the counts are computed anew, and showCounts ends with
    // showToday.
    if (optFranzösischDeutsch)
        connectGuarded(optFranzösischDeutsch, &QRadioButton::toggled, this, [this] {
            showTestDay();
            showCounts();
        });
}

// Returns at once in the progress chooser, which has no test controls. An unreadable store or an
// empty combo leaves the day invalid, so the box ends up unticked.
void LernkarteiWahl::showTestDay()
{
    if (!chkKlassenarbeit)
        return;
    QDate day;
    const QString file = cboDatei->currentData().toString();
    if (!file.isEmpty()) {
        try {
            day = lernkartei::Store().testDay(file, direction());
        } catch (const AppError &) {
            // A database that cannot be read shows no test; choosing the file tells why.
        }
    }
    // A test that is over is no longer planned for.
    if (day.isValid() && day < QDate::currentDate())
        day = QDate();
    // The blockers keep setChecked and setDate from firing toggled and dateChanged. Those would
    // call keepTestDay and write the day just read back to the store. For a test already past,
    // that write would clear the stored day.
    const QSignalBlocker quietBox(chkKlassenarbeit), quietDate(dtpKlassenarbeit);
    chkKlassenarbeit->setChecked(day.isValid());
    dtpKlassenarbeit->setEnabled(day.isValid());
    // Without a test day the field keeps the date it showed last, and ticking the box again offers
    // that date.
    if (day.isValid())
        dtpKlassenarbeit->setDate(day);
}

// A ticked box stores the field's date and an unticked one stores an invalid QDate, which clears
// the test. Whether or not storing fails, the line for today is redrawn afterwards, since its
// "Klassenarbeit in … Tagen" part depends on the test day.
void LernkarteiWahl::keepTestDay()
{
    const QString file = cboDatei->currentData().toString();
    if (file.isEmpty())
        return;
    try {
        // Only the practice chooser connects to keepTestDay, and only there do chkKlassenarbeit
        // and dtpKlassenarbeit exist.
        lernkartei::Store().setTestDay(file, direction(), chkKlassenarbeit->isChecked() ? dtpKlassenarbeit->date() : QDate());
    } catch (const AppError &e) {
        tell(e.description());
    }
    showToday();
}

namespace {
// The chooser remembers the file and direction chosen last, per kind of file.
QString lastFileKey(FileType type)
{
    // Vocabulary and conjugation files keep their last choice under separate keys, so picking one
    // kind does not overwrite the other.
    return type == FileType::Vocabulary ? QStringLiteral("LetzteDatei/Vokabeln") : QStringLiteral("LetzteDatei/Konjugation");
}
// The direction is stored only for vocabulary, because conjugation files have a single direction.
const QString LastDirectionKey = QStringLiteral("LetzteRichtung/Vokabeln");
// Each caller gets its own QSettings object. Values set on it are written to storage at the latest
// when it is destroyed.
QSettings lastChoices() { return QSettings(QStringLiteral("Sprachwabe"), QStringLiteral("Lernkartei")); }
} // namespace

namespace {
// The kind of practice is stored as int(drill::Mode) and compared the same way in load().
const QString LastModeKey = QStringLiteral("LetzteUebungsart/Vokabeln");
} // namespace

// "Auswählen" wins first. "Hören" counts only while its button is both checked and enabled, so a
// button left checked after the voice went away falls back to Writing. Conjugation choosers have
// no such buttons, so they also get Writing.
drill::Mode LernkarteiWahl::mode() const
{
    if (optAuswählen && optAuswählen->isChecked())
        return drill::Mode::Choosing;
    if (optHören && optHören->isChecked() && optHören->isEnabled())
        return drill::Mode::Listening;
    return drill::Mode::Writing;
}

// "Hören und schreiben" needs a French voice; without one the pupil learns what to
// install.
void LernkarteiWahl::updateListening()
{
    // The listening option exists only in the vocabulary practice chooser.
    if (!optHören)
        return;
    const speech::State state = speech::Voice::instance().state();
    // Only Available enables the button. Searching shows the voice's own hint. Any other state
    // names the package to install, and Unavailable adds the hint on a new line.
    const bool voice = state == speech::State::Available;
    optHören->setEnabled(voice);
    QString tip;
    if (voice)
        tip = QStringLiteral("Das Französische wird vorgesprochen, und du schreibst es auf");
    else if (state == speech::State::Searching)
        tip = speech::Voice::instance().hint();
    else
        tip = QStringLiteral("Dafür fehlt eine französische Stimme. Bitte das Paket „%1“ installieren.%2")
                  .arg(QLatin1String(speech::VoicePackage),
                       state == speech::State::Unavailable ? QStringLiteral("\n") + speech::Voice::instance().hint()
                                                           : QString());
    // The same text goes into the accessible description, so a screen reader user also learns why
    // the option is greyed out.
    optHören->setToolTip(tip);
    optHören->setAccessibleDescription(tip);
    // If the voice goes away while "Hören" is chosen, the choice moves to "Schreiben", so a
    // disabled button does not stay checked.
    if (!voice && optHören->isChecked())
        optSchreiben->setChecked(true);
}

// Without direction buttons, as for conjugation files, the flag is false, and directionFor maps
// the file type and flag to a Direction.
Direction LernkarteiWahl::direction() const
{
    return directionFor(m_type, optFranzösischDeutsch && optFranzösischDeutsch->isChecked());
}

// Computes today's plan for every entry of the combo in the current direction. m_plans and
// m_readable grow one item per entry, so they stay parallel to the combo's indices, which
// showToday relies on. The loop also stops at the end of m_shownNames, so an entry without a name
// gets no plan.
void LernkarteiWahl::showCounts()
{
    const Direction d = direction();
    const QDate today = QDate::currentDate();
    // The daily number of new cards is read once and applied to every file in the list.
    const int newPerDay = drill::loadSettings().newPerDay;
    // Both vectors are emptied first, so their items match the entries afresh after a change of
    // direction.
    m_plans.clear();
    m_readable.clear();
    for (int i = 0; i < cboDatei->count() && i < m_shownNames.size(); ++i) {
        const QString file = cboDatei->itemData(i).toString();
        drill::DayPlan plan;
        try {
            plan = drill::dayPlanOf(d, file, today, newPerDay);
        } catch (const AppError &) {
            // A file that cannot be read shows no counts; choosing it tells why.
            m_plans.append(drill::DayPlan());
            m_readable.append(false);
            cboDatei->setItemText(i, m_shownNames[i]);
            continue;
        }
        m_plans.append(plan);
        m_readable.append(true);
        // A file with 12 cards due and 5 new ones reads, for example, "Name – 12 fällig, 5 neu".
        // Only the text changes; the item data stays the path, which findData and currentData
        // read.
        cboDatei->setItemText(i, QStringLiteral("%1 – %2 fällig, %3 neu").arg(m_shownNames[i]).arg(plan.due).arg(plan.fresh));
    }
    showToday();
}

// Builds the line under the combo from the chosen entry's stored plan. It reads no file, so it is
// cheap enough to run on every change of selection or test day.
void LernkarteiWahl::showToday()
{
    const int i = cboDatei->currentIndex();
    // The combo's accessible description repeats the chosen entry's text, counts included.
    cboDatei->setAccessibleDescription(i >= 0 ? cboDatei->itemText(i) : QString());
    // With no selection, an index beyond the plans or an unreadable file, the label is emptied but
    // keeps the name "Heute".
    if (i < 0 || i >= m_plans.size() || !m_readable[i]) {
        showValue(lblHeute, QStringLiteral("Heute"), QString());
        return;
    }
    const drill::DayPlan &plan = m_plans[i];
    // There are three cases. With no cards but cards never asked, today's quota of new cards is
    // used up. With no cards and none new, the file is done. Otherwise the line gives the cards,
    // the new ones among them and an estimate, such as "Heute: 12 Karten (5 neu), etwa … Minuten".
    QString line = plan.cards() == 0
                       ? (plan.neverAsked > 0
                              ? QStringLiteral("Heute: nichts fällig, die neuen Karten für heute sind geschafft "
                                               "(noch %1 nie gefragt)")
                                    .arg(plan.neverAsked)
                              : QStringLiteral("Heute: nichts fällig, keine neuen Karten mehr"))
                       : QStringLiteral("Heute: %1 (%2 neu), etwa %3")
                             .arg(plan.cards() == 1 ? QStringLiteral("1 Karte") : QStringLiteral("%1 Karten").arg(plan.cards()))
                             .arg(plan.fresh)
                             .arg([&] {
                                 // The estimate comes from the number of cards and the answering
                                 // time measured in load(). A single minute gets the singular
                                 // form.
                                 const int minutes = drill::estimatedMinutes(plan.cards(), m_millisecondsPerAnswer);
                                 return minutes == 1 ? QStringLiteral("1 Minute") : QStringLiteral("%1 Minuten").arg(minutes);
                             }());
    // The pupil's own test day comes first. The class list's testDate is used only when he has set
    // none.
    QDate test = chkKlassenarbeit && chkKlassenarbeit->isChecked() ? dtpKlassenarbeit->date() : QDate();
    try {
        if (const std::optional<klasse::ClassList> list = klasse::classListOf(cboDatei->itemData(i).toString());
            list && !test.isValid())
            test = list->testDate;
    } catch (const AppError &) {
        // Without the class's table there is no test date to tell.
    }
    // daysTo gives 0 when the test date is invalid, which is why validity is checked beside days
    // >= 0. A class test already past gives negative days and adds no line. A test three days away
    // adds "Klassenarbeit in 3 Tagen".
    const qint64 days = QDate::currentDate().daysTo(test);
    if (test.isValid() && days >= 0)
        line += days == 0 ? QStringLiteral("\nKlassenarbeit heute")
                : days == 1 ? QStringLiteral("\nKlassenarbeit morgen")
                            : QStringLiteral("\nKlassenarbeit in %1 Tagen").arg(days);
    // The line says what it counts: a screen reader hears it once, on one line.
    lblHeute->setText(line);
    // On screen the test stands on a second line. The accessible name joins the lines with ", " so
    // it is heard as one sentence.
    lblHeute->setAccessibleName(QString(line).replace(QLatin1Char('\n'), QStringLiteral(", ")));
}

// Fills the combo, restores the last file, direction and kind of practice, then shows the test day
// and the counts. The combo's signals are blocked while it fills, so currentIndexChanged does not
// run showTestDay and showToday before m_plans exists. Both run once at the end instead.
void LernkarteiWahl::load()
{
    QSettings last = lastChoices();
    try {
        const QStringList files = registeredFiles(m_type);
        // The entries show the marked names, while the item data holds the file as registered.
        // goOn and the store read the item data.
        m_shownNames = markedFileNames(files);
        const QSignalBlocker quiet(cboDatei);
        for (int i = 0; i < files.size(); ++i)
            cboDatei->addItem(m_shownNames.value(i), files[i]);
        // A file that is no longer registered gives -1, and the combo then stays on its first
        // entry.
        const int lastFile = cboDatei->findData(last.value(lastFileKey(m_type)).toString());
        if (lastFile >= 0)
            cboDatei->setCurrentIndex(lastFile);
        // The typical answering time is measured once each time the chooser loads, and every
        // estimate in showToday uses it.
        m_millisecondsPerAnswer = drill::typicalAnswerMilliseconds();
    } catch (const AppError &e) {
        tell(e.description());
    }
    // The blocker keeps this from computing all counts once more, since showCounts runs below
    // anyway. The other direction button is unchecked by the group's exclusivity.
    if (optFranzösischDeutsch && last.value(LastDirectionKey).toInt() == int(Direction::FrenchToGerman)) {
        const QSignalBlocker quiet(optFranzösischDeutsch);
        optFranzösischDeutsch->setChecked(true);
    }
    // "Hören" is restored only if a voice is available now. Otherwise "Schreiben" stays checked as
    // the constructor left it.
    if (optSchreiben) {
        const int lastMode = last.value(LastModeKey).toInt();
        if (lastMode == int(drill::Mode::Choosing))
            optAuswählen->setChecked(true);
        else if (lastMode == int(drill::Mode::Listening) && optHören->isEnabled())
            optHören->setChecked(true);
    }
    showTestDay();
    showCounts();
    // Without any file, Weiter is disabled. goOn also returns at once for an empty file.
    cmdWeiter->setEnabled(cboDatei->count() > 0);
    cboDatei->setFocus();
}

// The choices are stored first, so the file, direction and kind of practice are remembered even if
// opening then fails.
void LernkarteiWahl::goOn()
{
    const QString file = cboDatei->currentData().toString();
    if (file.isEmpty())
        return;
    const Direction direction = this->direction();
    {
        QSettings last = lastChoices();
        last.setValue(lastFileKey(m_type), file);
        if (m_type == FileType::Vocabulary)
            last.setValue(LastDirectionKey, int(direction));
        if (optSchreiben)
            last.setValue(LastModeKey, int(mode()));
    }
    // For progress, the chooser closes before Lernfortschritt opens. Lernfortschritt::open reports
    // its own errors, so its result is not needed here.
    if (m_purpose == Purpose::Progress) {
        Forms::unload(name());
        Lernfortschritt::open(direction, file);
        return;
    }
    // A shared pointer is used because the practice window and the summary take turns holding this
    // Lernkartei.
    std::shared_ptr<drill::Lernkartei> kartei;
    try {
        // The pupil's stored settings come first. If the file belongs to a class list, the list's
        // tolerances replace his.
        drill::Settings settings = drill::loadSettings();
        // A class's list is judged with the tolerances its teacher handed it out with.
        const std::optional<klasse::ClassList> list = klasse::classListOf(file);
        if (list)
            settings.tolerances = list->tolerances;
        kartei = std::make_shared<drill::Lernkartei>(direction, file, settings);
        kartei->setMode(mode());
        // Without a test of his own the pupil's plan aims at the class's.
        if (list && !kartei->testDay().isValid() && list->testDate >= QDate::currentDate())
            kartei->setTestDay(list->testDate);
    } catch (const AppError &e) {
        // On any AppError the chooser stays open with its choices, so the pupil can pick again.
        tell(e.description());
        return;
    }
    // The chooser is unloaded before the practice window is loaded and shown by start.
    Forms::unload(name());
    LernkarteiUebung::start(m_type, kartei);
}

// ---- practice ------------------------------------------------------------------

LernkarteiNews &LernkarteiNews::instance()
{
    // A single object is created on first use. Einstellungen emits through it, and every practice
    // window listens from its constructor on.
    static LernkarteiNews news;
    return news;
}

// Vocabulary and conjugation practice get different form names, and start() loads the window by
// the same rule.
LernkarteiUebung::LernkarteiUebung(FileType type)
    : Form(QString::fromUtf8(type == FileType::Vocabulary ? Name : ConjugationName)), m_type(type)
{
    setCaption(QStringLiteral("Lernkartei"));
    // A round already open follows new settings and parameters from its next answer.
    connect(&LernkarteiNews::instance(), &LernkarteiNews::settingsChanged, this, [this](const drill::Settings &s) {
        // m_kartei is empty until begin(), so settings that arrive before it are dropped; a later
        // round gets the settings loaded in goOn.
        if (m_kartei)
            m_kartei->setSettings(s);
    });
    connect(&LernkarteiNews::instance(), &LernkarteiNews::parametersChanged, this, [this](const drill::Parameters &p) {
        if (m_kartei)
            m_kartei->setParameters(p);
    });
    setFrame({Border::Sizable, true, true, true, true});
    if (type == FileType::Vocabulary)
        setMdiChild(600, 300);

    // The palette's bottom row of special characters depends on the kind of file: one set for
    // words, one for conjugations.
    palette = new SpecialCharPalette(this, {360, 600, type == FileType::Vocabulary ? SpecialCharPalette::WordBottomRow
                                                                                  : SpecialCharPalette::ConjugationBottomRow});
    // The keyboard stays in the answer: the palette types without taking it.
    for (QPushButton *key : palette->buttons())
        key->setFocusPolicy(Qt::NoFocus);

    auto *layout = new QVBoxLayout(this);
    // The top margin leaves room above the question grid. It is 600 + 375 twips converted by
    // twips::px, plus 10 pixels.
    layout->setContentsMargins(12, twips::px(600 + 375) + 10, 12, 12);
    auto *grid = new QGridLayout;
    auto *questionCaption = new QLabel(QStringLiteral("Frage:"), this);
    lblFrage = controls::laidOutLabel(this, "lblFrage", {}, {.wordWrap = true});
    lblFrage->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblFrage->setAutoFillBackground(true);
    // The question panel is white with black text whatever the current colour scheme is.
    QPalette white = lblFrage->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    lblFrage->setPalette(white);
    QFont big = lblFrage->font();
    big.setPointSizeF(big.pointSizeF() * 1.3);
    lblFrage->setFont(big);
    // One line of the enlarged font plus 10 pixels keeps an empty question panel from collapsing.
    lblFrage->setMinimumHeight(lblFrage->fontMetrics().height() + 10);
    grid->addWidget(questionCaption, 0, 0);
    grid->addWidget(lblFrage, 0, 1, 1, 3);
    // Vocabulary gets one answer box plus four choice buttons, hidden until a choosing question.
    // Conjugation gets one box per person.
    if (type == FileType::Vocabulary) {
        auto *box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("txtAntwort"));
        box->setAccessibleName(QStringLiteral("Antwort"));
        box->setFont(big);
        auto *caption = new QLabel(QStringLiteral("&Antwort:"), this);
        caption->setBuddy(box);
        grid->addWidget(caption, 1, 0);
        grid->addWidget(box, 1, 1, 1, 3);
        // For vocabulary, txtAntworten.first() is this box. showAnswerSide hides it and its
        // caption while an answer is chosen.
        txtAntworten.append(box);
        m_answerCaption = caption;
        // "Auswählen": four answers in place of the box, two by two.
        m_choices = new QWidget(this);
        m_choices->setObjectName(QStringLiteral("fraWahl"));
        auto *choiceGrid = new QGridLayout(m_choices);
        choiceGrid->setContentsMargins(0, 0, 0, 0);
        // Button i sits in row i / 2 and column i % 2. With four choices, the third button (i = 2)
        // lands in row 1, column 0.
        for (int i = 0; i < drill::Lernkartei::Choices; ++i) {
            auto *choice = new QPushButton(m_choices);
            choice->setObjectName(QStringLiteral("cmdWahl%1").arg(i + 1));
            choice->setFont(big);
            choice->setMinimumHeight(choice->fontMetrics().height() + 14);
            choiceGrid->addWidget(choice, i / 2, i % 2);
            cmdWahl.append(choice);
            // i is captured by value, so each button calls choose with its own index.
            onClick(choice, [this, i] { choose(i); });
        }
        grid->addWidget(m_choices, 2, 0, 1, 4);
        m_choices->hide();
    } else {
        // One box per person label. The accessible name is the person, so a screen reader hears
        // which form a box asks for.
        const QStringList &persons = drill::personLabels();
        for (int i = 0; i < persons.size(); ++i) {
            auto *box = new QLineEdit(this);
            box->setObjectName(QStringLiteral("txtPerson%1").arg(i + 1));
            box->setAccessibleName(persons[i]);
            auto *caption = new QLabel(persons[i], this);
            caption->setBuddy(box);
            QFont bold = caption->font();
            bold.setBold(true);
            caption->setFont(bold);
            // Two columns, as in the conjugation drill: je, tu, il on the left.
            grid->addWidget(caption, 1 + i % 3, (i / 3) * 2);
            // The fifth person (i = 4) goes to row 1 + 4 % 3 = 2, with its label in column 2 and
            // its box in column 3.
            grid->addWidget(box, 1 + i % 3, (i / 3) * 2 + 1);
            txtAntworten.append(box);
        }
    }
    layout->addLayout(grid);
    // The palette starts out typing into the first box, before any focus change has happened.
    palette->appendTo(txtAntworten.first());
    // focusChanged is fired for the whole application. Only this window's answer boxes move the
    // palette, so focus landing elsewhere leaves it on the last box used.
    connectGuarded(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // The palette types into the box the pupil is in.
        for (QLineEdit *box : std::as_const(txtAntworten))
            if (box == now)
                palette->appendTo(box);
    });

    // The verdict is bold and 1.4 times as large; check, showSecondTry and overrule colour it.
    lblUrteil = controls::laidOutLabel(this, "lblUrteil", {}, {.wordWrap = true});
    QFont verdict = lblUrteil->font();
    verdict.setBold(true);
    verdict.setPointSizeF(verdict.pointSizeF() * 1.4);
    lblUrteil->setFont(verdict);
    lblLösung = controls::laidOutLabel(this, "lblLösung", {}, {.wordWrap = true});
    lblEingabe = controls::laidOutLabel(this, "lblEingabe", {}, {.wordWrap = true});
    lblErklärung = controls::laidOutLabel(this, "lblErklärung", {}, {.wordWrap = true});
    for (QLabel *l : {lblUrteil, lblLösung, lblEingabe, lblErklärung})
        layout->addWidget(l);
    layout->addStretch();

    auto *row = new QHBoxLayout;
    lblRunde = controls::laidOutLabel(this, "lblRunde");
    // Clicking Vorlesen must not take the keyboard out of the answer. Ctrl+L below reaches the
    // same action from the keyboard.
    cmdVorlesen = controls::laidOutButton(this, "cmdVorlesen", QStringLiteral("&Vorlesen"));
    cmdVorlesen->setFocusPolicy(Qt::NoFocus);
    auto *readAloud = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_L), this);
    connectGuarded(readAloud, &QShortcut::activated, this, [this] { speak(); });
    cmdBeenden = controls::laidOutButton(this, "cmdBeenden", QStringLiteral("Runde &beenden"));
    cmdBeenden->setFocusPolicy(Qt::NoFocus);
    // Prüfen takes no focus either. Made the default button below, it is reached with Enter from
    // an answer box.
    cmdPrüfen = controls::laidOutButton(this, "cmdPrüfen", QStringLiteral("Prüfen"));
    cmdPrüfen->setFocusPolicy(Qt::NoFocus);
    // Only after a "Falsch": the pupil knows better (a second meaning, a typing slip
    // he can see).
    cmdRecht = controls::laidOutButton(this, "cmdRecht", QStringLiteral("Ich hatte &recht"));
    cmdRecht->setAccessibleName(QStringLiteral("Ich hatte recht"));
    cmdRecht->setToolTip(QStringLiteral("Die Antwort zählt doch als richtig (Alt+R)"));
    cmdRecht->setFocusPolicy(Qt::NoFocus);
    cmdRecht->setVisible(false);
    // The texts here are placeholders. roundStarted shows these buttons only when nothing is due,
    // and sets the real number of new cards.
    cmdMehrNeue = controls::laidOutButton(this, "cmdMehrNeue", QStringLiteral("10 weitere &neue Karten"));
    cmdFreiÜben = controls::laidOutButton(this, "cmdFreiÜben", QStringLiteral("Alle Karten dieser Datei &frei üben"));
    cmdMehrNeue->hide();
    cmdFreiÜben->hide();
    auto *moreRow = new QHBoxLayout;
    moreRow->addWidget(cmdMehrNeue);
    moreRow->addWidget(cmdFreiÜben);
    moreRow->addStretch();
    layout->addLayout(moreRow);
    row->addWidget(lblRunde, 1);
    row->addWidget(cmdRecht);
    row->addWidget(cmdVorlesen);
    row->addWidget(cmdBeenden);
    row->addWidget(cmdPrüfen);
    layout->addLayout(row);
    setDefaultButton(cmdPrüfen);
    // The conjugation window is larger, because of its two columns of three persons.
    resize(type == FileType::Vocabulary ? 620 : 660, type == FileType::Vocabulary ? 330 : 400);

    onClick(cmdPrüfen, [this] { checkOrGoOn(); });
    onClick(cmdVorlesen, [this] { speak(); });
    onClick(cmdBeenden, [this] { finishRound(); });
    onClick(cmdRecht, [this] { overrule(); });
    // Starts a round of up to MoreNewCards new cards, then sets up the window as for any new
    // round.
    onClick(cmdMehrNeue, [this] {
        m_kartei->startNewCardsRound(MoreNewCards);
        roundStarted();
    });
    onClick(cmdFreiÜben, [this] {
        m_kartei->startFreeRound();
        roundStarted();
    });
    connectGuarded(&speech::Voice::instance(), &speech::Voice::stateChanged, this, [this] {
        updateVoice();
        // A voice found only after the question came up says it now.
        if (m_kartei && m_questionMode == drill::Mode::Listening && !m_showing && !m_heard)
            speak();
    });
    // As in the chooser, prepare() runs after the connection, and updateVoice shows the state as
    // it is now.
    speech::Voice::instance().prepare();
    updateVoice();
}

// Gives the box the pupil is typing in, or the first box when none has focus. For conjugation,
// this sends focus back to the person being written.
QLineEdit *LernkarteiUebung::answerBox() const
{
    for (QLineEdit *box : txtAntworten)
        if (box->hasFocus())
            return box;
    return txtAntworten.first();
}

// A non-empty only limits the round to those card indices, as the summary does to repeat the
// mistakes.
void LernkarteiUebung::start(FileType type, std::shared_ptr<drill::Lernkartei> kartei, const QVector<int> &only)
{
    const QString window = QString::fromUtf8(type == FileType::Vocabulary ? Name : ConjugationName);
    // The cast holds because the form name was chosen by the same rule as in the constructor.
    auto *practice = static_cast<LernkarteiUebung *>(Forms::load(window));
    practice->begin(std::move(kartei), only);
    Forms::show(window);
    // Showing the window gives the keyboard to its first box, which is closed when
    // nothing is due.
    if (practice->m_kartei->round().finished())
        practice->focusOffer();
    else if (practice->m_questionMode == drill::Mode::Choosing)
        practice->cmdWahl.first()->setFocus(); // the first box is put away
}

// An empty list starts the normal round for today; a list starts a round of only those cards.
void LernkarteiUebung::begin(std::shared_ptr<drill::Lernkartei> kartei, const QVector<int> &only)
{
    m_kartei = std::move(kartei);
    if (only.isEmpty())
        m_kartei->startRound();
    else
        m_kartei->startRound(only);
    // roundStarted sets the window up for this round, whether there is a first question or nothing
    // is due.
    roundStarted();
}

void LernkarteiUebung::roundStarted()
{
    // A free round is marked in the caption, since its answers move no card.
    setCaption(m_kartei->isFreeRound() ? QStringLiteral("Lernkartei – %1 (frei üben)").arg(m_kartei->file())
                                       : QStringLiteral("Lernkartei – %1").arg(m_kartei->file()));
    setAccessibleName(windowTitle());
    // The window may be reused for another file: it opens or closes its answer side
    // each time a round begins.
    const bool nothingDue = m_kartei->round().finished();
    // With nothing due, the answer boxes and Prüfen are disabled. A new round turns them on again.
    for (QLineEdit *box : std::as_const(txtAntworten))
        box->setEnabled(!nothingDue);
    cmdPrüfen->setEnabled(!nothingDue);
    cmdBeenden->setText(nothingDue ? QStringLiteral("&Schließen") : QStringLiteral("Runde &beenden"));
    cmdBeenden->setAccessibleName(withoutAccessKey(cmdBeenden->text()));
    // When the day's work is done the pupil may go on: more new cards, or every
    // card without moving any.
    const int newLeft = nothingDue ? m_kartei->newCardsLeft() : 0;
    cmdMehrNeue->setVisible(nothingDue && newLeft > 0);
    cmdMehrNeue->setText(QStringLiteral("%1 weitere &neue Karten").arg(qMin(MoreNewCards, newLeft)));
    cmdMehrNeue->setAccessibleName(withoutAccessKey(cmdMehrNeue->text()));
    // Free practice is offered only when the file has at least one card.
    cmdFreiÜben->setVisible(nothingDue && m_kartei->cardCount() > 0);
    if (nothingDue) {
        showValue(lblFrage, QStringLiteral("Frage"), QString());
        showValue(lblRunde, QStringLiteral("Runde"), QStringLiteral("Heute ist nichts fällig."));
        for (QLabel *l : {lblLösung, lblEingabe, lblErklärung})
            showValue(l, QString(), QString());
        showValue(lblUrteil, QStringLiteral("Ergebnis"),
                  newLeft > 0 ? QStringLiteral("Die neuen Karten für heute sind geschafft, und fällig ist heute nichts "
                                               "mehr. Noch nie gefragt: %1.")
                                    .arg(newLeft == 1 ? QStringLiteral("1 Karte") : QStringLiteral("%1 Karten").arg(newLeft))
                              : QStringLiteral("Heute ist in dieser Datei nichts fällig und keine neue Karte mehr übrig. "
                                               "Bis morgen!"));
        // A previous answer may have coloured the verdict green or red; here it goes back to the
        // window's normal text colour.
        QPalette plain = lblUrteil->palette();
        plain.setColor(QPalette::WindowText, QWidget::palette().color(QPalette::WindowText));
        lblUrteil->setPalette(plain);
        // Resetting to Writing stops keyPressEvent from taking 1 to 4 as choices. It also lets the
        // branch below show the box in place of the choice grid.
        m_questionMode = drill::Mode::Writing;
        // Only vocabulary windows have m_choices. Their box, caption and palette keys come back
        // after a choosing question.
        if (m_choices) {
            m_choices->hide();
            txtAntworten.first()->show();
            m_answerCaption->show();
            for (QPushButton *key : palette->buttons())
                key->show();
        }
        focusOffer();
        return;
    }
    showQuestion();
}

// With nothing due the keyboard waits on what the pupil may do next.
void LernkarteiUebung::focusOffer()
{
    (!cmdMehrNeue->isHidden() ? cmdMehrNeue : !cmdFreiÜben->isHidden() ? cmdFreiÜben : cmdBeenden)
        ->setFocus(Qt::TabFocusReason);
}

// The question's answer side: the box to write in, or the four answers to choose
// from; and the voice's button, which repeats what is heard.
void LernkarteiUebung::showAnswerSide()
{
    // Vocabulary windows swap the box, its caption and the palette keys for the choice grid when
    // choosing. Conjugation windows have no grid and keep their boxes.
    const bool choosing = m_questionMode == drill::Mode::Choosing;
    if (m_choices) {
        m_choices->setVisible(choosing);
        txtAntworten.first()->setVisible(!choosing);
        m_answerCaption->setVisible(!choosing);
        // Nothing is typed while choosing: the special characters are put away.
        for (QPushButton *key : palette->buttons())
            key->setVisible(!choosing);
    }
    // While choosing and before an answer, Prüfen is disabled, since the answer comes from a
    // choice button or a number key. Once the answer is shown, it serves as Weiter.
    cmdPrüfen->setEnabled(!choosing || m_showing);
    const bool listening = m_questionMode == drill::Mode::Listening;
    // In listening mode the button repeats the spoken question, so it is named for hearing again.
    cmdVorlesen->setText(listening ? QStringLiteral("Nochmal &hören") : QStringLiteral("&Vorlesen"));
    cmdVorlesen->setAccessibleName(withoutAccessKey(cmdVorlesen->text()));
}

void LernkarteiUebung::showQuestion()
{
    // m_showing false marks the question phase. checkOrGoOn, choose, keyPressEvent and frenchNow
    // all branch on it.
    m_showing = false;
    const drill::Card &card = m_kartei->card(m_kartei->round().current());
    // The mode must be known before showAnswerSide and the question text, which both depend on it.
    m_questionMode = m_kartei->questionMode();
    m_heard = false;
    showAnswerSide();
    // What is heard is never shown before it is answered.
    if (m_questionMode == drill::Mode::Listening)
        showValue(lblFrage, QStringLiteral("Frage"), QStringLiteral("Hör zu und schreib auf, was du hörst."));
    else
        showValue(lblFrage, QStringLiteral("Frage"), card.question);
    if (m_questionMode == drill::Mode::Choosing) {
        // The generator is seeded once from the global one and then shared by every later choosing
        // question.
        static QRandomGenerator random(QRandomGenerator::global()->generate());
        const QStringList choices = m_kartei->choicesFor(m_kartei->round().current(), random);
        for (int i = 0; i < cmdWahl.size(); ++i) {
            QPushButton *choice = cmdWahl[i];
            const QString text = choices.value(i);
            // When fewer choices come back than there are buttons, the rest are hidden, and
            // choose() ignores a hidden button.
            choice->setVisible(i < choices.size());
            // The leading "&1" makes the digit the access key. Ampersands inside the answer are
            // doubled, so "rock & roll" shows as "&1   rock && roll" and creates no second access
            // key.
            choice->setText(QStringLiteral("&%1   %2").arg(i + 1).arg(QString(text).replace(QLatin1Char('&'), QStringLiteral("&&"))));
            choice->setAccessibleName(QStringLiteral("%1: %2").arg(i + 1).arg(text));
            // The property keeps the answer as is, without number or doubled ampersands. choose()
            // and the marking in check() compare against it.
            choice->setProperty("answer", text);
            choice->setStyleSheet(QString());
            choice->setAccessibleDescription(QString());
        }
    }
    showValue(lblRunde, QStringLiteral("Runde"), roundLine(drill::countOf(m_kartei->round(), false)));
    for (QLabel *l : {lblUrteil, lblLösung, lblEingabe, lblErklärung})
        showValue(l, QString(), QString());
    lblUrteil->setAccessibleName(QStringLiteral("Ergebnis"));
    // The previous answer's text, read-only state and red marks are removed from every box.
    for (QLineEdit *box : std::as_const(txtAntworten)) {
        box->clear();
        box->setReadOnly(false);
        box->setStyleSheet(QString());
        box->setAccessibleDescription(QString());
    }
    cmdPrüfen->setText(QStringLiteral("Prüfen"));
    cmdPrüfen->setAccessibleName(QStringLiteral("Prüfen"));
    cmdRecht->setVisible(false);
    updateVoice();
    if (m_questionMode == drill::Mode::Choosing)
        cmdWahl.first()->setFocus();
    else
        txtAntworten.first()->setFocus();
    // The Lernkartei is told only once the question is set up and has the focus.
    m_kartei->questionShown();
    // If no voice is ready, speak() returns without a sound and m_heard stays false. The
    // stateChanged handler then speaks the question once a voice appears.
    if (m_questionMode == drill::Mode::Listening)
        speak();
}

// A choice counts only during a choosing question that has not been answered, and only for a
// button that is visible. The same path serves clicks and the number keys.
void LernkarteiUebung::choose(int index)
{
    if (!m_kartei || m_showing || m_questionMode != drill::Mode::Choosing || index < 0 || index >= cmdWahl.size()
        || cmdWahl[index]->isHidden())
        return;
    // The chosen button takes focus, so check() keeps it there, and Enter then goes on.
    cmdWahl[index]->setFocus();
    check({cmdWahl[index]->property("answer").toString()});
}

// One button does two jobs. Before an answer it checks; after it, it shows the next question, or
// the summary once the round is finished.
void LernkarteiUebung::checkOrGoOn()
{
    if (!m_kartei)
        return;
    if (!m_showing) {
        check();
        return;
    }
    if (m_kartei->round().finished())
        finishRound();
    else
        showQuestion();
}

// During a choosing question only choose() passes chosen, so anything typed is ignored. For typed
// answers, the box in use is remembered so focus can go back to it.
void LernkarteiUebung::check(const QStringList &chosen)
{
    if (m_questionMode == drill::Mode::Choosing && chosen.isEmpty())
        return; // an answer is chosen, not typed
    QWidget *focused = chosen.isEmpty() ? static_cast<QWidget *>(answerBox()) : QApplication::focusWidget();
    QStringList typed = chosen;
    // Every box's text is passed in order. For conjugation this gives one string per person.
    if (chosen.isEmpty())
        for (QLineEdit *box : std::as_const(txtAntworten))
            typed.append(box->text());
    drill::Answer answer;
    try {
        // If the answer cannot be stored, nothing on screen changes, and the pupil can press
        // Prüfen again.
        answer = m_kartei->answer(typed);
    } catch (const AppError &e) {
        // The answer was not kept: the pupil may try again once the file can be written.
        tell(QStringLiteral("Die Antwort konnte nicht gespeichert werden.\n%1").arg(e.description()));
        return;
    }
    // Nothing typed is no answer: the pupil stays where he is.
    if (answer.empty) {
        if (focused)
            focused->setFocus();
        return;
    }
    // The file was deleted since the round began, so the window closes with a message.
    if (answer.fileGone) {
        endForGoneFile();
        return;
    }
    // A near miss is not judged yet: m_showing stays false, so the next Prüfen checks the
    // corrected answer.
    if (answer.secondTry) {
        showSecondTry(answer);
        return;
    }
    const QStringList &expected = answer.solution;
    // The answer is kept for overrule() and for frenchNow(), which reads what it was given for.
    m_showing = true;
    m_answered = answer;
    const QString sep = QStringLiteral(", ");
    QString verdict = answer.right ? QStringLiteral("Richtig!") : QStringLiteral("Falsch");
    // A correction on the second try gets its own verdict. Otherwise a right answer that is not
    // exact was accepted only through the tolerances.
    if (answer.corrected)
        verdict = QStringLiteral("Richtig! (im zweiten Versuch, mit Nachsicht)");
    else if (answer.right && !answer.exact)
        verdict = QStringLiteral("Richtig! (mit Nachsicht)");
    showValue(lblUrteil, QStringLiteral("Ergebnis"), verdict);
    QPalette colour = lblUrteil->palette();
    colour.setColor(QPalette::WindowText, answer.right ? QColor(0, 120, 0) : QColor(200, 0, 0));
    lblUrteil->setPalette(colour);
    // What was heard is shown now, with its meaning.
    const QString solution = m_questionMode == drill::Mode::Listening
                                 ? QStringLiteral("%1 (%2)").arg(expected.join(sep),
                                                                 m_kartei->direction() == Direction::GermanToFrench
                                                                     ? answer.question
                                                                     : expected.join(sep))
                                 : expected.join(sep);
    showValue(lblLösung, QStringLiteral("Richtige Antwort"), QStringLiteral("Richtig ist: %1").arg(solution));
    showValue(lblEingabe, QStringLiteral("Deine Antwort"),
              (chosen.isEmpty() ? QStringLiteral("Du hast geschrieben: %1") : QStringLiteral("Du hast gewählt: %1"))
                  .arg(answer.typed.join(sep)));
    // After a choice, every button holding an expected answer turns green, and a wrong chosen one
    // turns red. Screen readers hear the same marks as "richtig" or "falsch".
    for (QPushButton *choice : std::as_const(cmdWahl)) {
        const QString text = choice->property("answer").toString();
        const bool rightOne = expected.contains(text);
        // A wrong mark needs a choice that was made and is not among the expected answers.
        const bool wrongChoice = !chosen.isEmpty() && text == chosen.first() && !rightOne;
        choice->setStyleSheet(rightOne      ? QStringLiteral("QPushButton { border: 2px solid #007800; background: #e4f4e4; }")
                              : wrongChoice ? QStringLiteral("QPushButton { border: 2px solid #c80000; background: #ffe8e8; }")
                                            : QString());
        choice->setAccessibleDescription(rightOne ? QStringLiteral("richtig") : wrongChoice ? QStringLiteral("falsch") : QString());
    }
    QStringList lines = answer.lines;
    // A card shown for the first time gets a note that it will be asked again soon.
    if (answer.seenOnly)
        lines.append(QStringLiteral("Diese Karte ist neu: Gleich schreibst du sie noch einmal selbst."));
    showValue(lblErklärung, QStringLiteral("Erklärung"), lines.join(QLatin1Char('\n')));
    for (int i = 0; i < txtAntworten.size(); ++i) {
        QLineEdit *box = txtAntworten[i];
        box->setReadOnly(true);
        // A box with no entry in fieldRight counts as right, so a shorter list marks no extra box
        // red.
        const bool wrong = !answer.fieldRight.value(i, true);
        box->setStyleSheet(wrong ? QStringLiteral("QLineEdit { border: 2px solid #c80000; background: #ffe8e8; }")
                                 : QString());
        box->setAccessibleDescription(wrong ? QStringLiteral("falsch") : QString());
    }
    // The round line comes from the answer, which already counts this card.
    showValue(lblRunde, QStringLiteral("Runde"), roundLine(answer.round));
    cmdPrüfen->setText(QStringLiteral("Weiter"));
    cmdPrüfen->setAccessibleName(QStringLiteral("Weiter"));
    cmdPrüfen->setEnabled(true);
    // "Ich hatte recht" appears only where the Lernkartei allows it for this answer.
    cmdRecht->setVisible(answer.canOverrule);
    updateVoice();
    // Reading after every answer is a setting. speak() returns by itself when the voice has
    // nothing to say.
    if (m_kartei->settings().speakAfterAnswer)
        speak();
    // The keyboard stays where it was; Enter goes on.
    if (focused)
        focused->setFocus();
    // A screen reader is told that the verdict's name changed, so it announces the result without
    // the focus moving.
    if (QAccessible::isActive()) {
        QAccessibleEvent event(lblUrteil, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

// The boxes stay editable and m_showing stays false, so the pupil corrects the answer in place and
// checks again.
void LernkarteiUebung::showSecondTry(const drill::Answer &answer)
{
    // What differs is shown, the right answer is not: the pupil corrects it himself.
    showValue(lblUrteil, QStringLiteral("Ergebnis"), QStringLiteral("Fast! Noch ein Versuch"));
    QPalette colour = lblUrteil->palette();
    colour.setColor(QPalette::WindowText, QColor(170, 100, 0));
    lblUrteil->setPalette(colour);
    showValue(lblLösung, QStringLiteral("Richtige Antwort"), QString());
    showValue(lblEingabe, QStringLiteral("Deine Antwort"),
              QStringLiteral("Du hast geschrieben: %1").arg(answer.typed.join(QStringLiteral(", "))));
    showValue(lblErklärung, QStringLiteral("Erklärung"), answer.lines.join(QLatin1Char('\n')));
    // Focus goes to the first box marked wrong. If none is marked, it stays where it was.
    QLineEdit *firstWrong = nullptr;
    for (int i = 0; i < txtAntworten.size(); ++i) {
        QLineEdit *box = txtAntworten[i];
        const bool wrong = !answer.fieldRight.value(i, true);
        box->setStyleSheet(wrong ? QStringLiteral("QLineEdit { border: 2px solid #c88000; background: #fff4e0; }")
                                 : QString());
        box->setAccessibleDescription(wrong ? QStringLiteral("noch nicht richtig") : QString());
        if (wrong && !firstWrong)
            firstWrong = box;
    }
    if (firstWrong)
        firstWrong->setFocus();
    if (QAccessible::isActive()) {
        QAccessibleEvent event(lblUrteil, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

// Works only while an answer is shown and may be overruled. The pupil first confirms in a dialog
// that shows his answer and the right one.
void LernkarteiUebung::overrule()
{
    if (!m_kartei || !m_showing || !m_answered.canOverrule)
        return;
    const QString right = m_answered.solution.join(QStringLiteral(", "));
    if (messageBox(QStringLiteral("Soll deine Antwort „%1“ als richtig zählen?\nRichtig ist: %2")
                       .arg(m_answered.typed.join(QStringLiteral(", ")), right),
                   MsgButtons::OkCancel, MsgIcon::Question, QStringLiteral("Ich hatte recht"))
        != MsgResult::Ok)
        return;
    std::optional<drill::RoundCount> round;
    try {
        // overruleLast gives no value when the file is gone, and that ends the round as in
        // check().
        round = m_kartei->overruleLast();
    } catch (const AppError &e) {
        tell(QStringLiteral("Die Änderung konnte nicht gespeichert werden.\n%1").arg(e.description()));
        return;
    }
    if (!round) {
        endForGoneFile();
        return;
    }
    // An answer can be overruled once: the flag is cleared and the button hidden.
    m_answered.canOverrule = false;
    showValue(lblUrteil, QStringLiteral("Ergebnis"), QStringLiteral("Richtig! (von dir korrigiert)"));
    QPalette colour = lblUrteil->palette();
    colour.setColor(QPalette::WindowText, QColor(0, 120, 0));
    lblUrteil->setPalette(colour);
    // Only the red marks go; the boxes stay read-only and m_showing stays true, so Enter goes on
    // to the next question.
    for (QLineEdit *box : std::as_const(txtAntworten)) {
        box->setStyleSheet(QString());
        box->setAccessibleDescription(QString());
    }
    showValue(lblRunde, QStringLiteral("Runde"), roundLine(*round));
    cmdRecht->setVisible(false);
    if (m_questionMode == drill::Mode::Choosing)
        cmdWahl.first()->setFocus();
    else
        answerBox()->setFocus();
}

// Reports that the file was deleted and closes the window without a summary; the last answer was
// not stored.
void LernkarteiUebung::endForGoneFile()
{
    const QString file = m_kartei ? m_kartei->file() : QString();
    tell(QStringLiteral("Die Datei „%1“ gibt es nicht mehr: Sie wurde inzwischen gelöscht. Die Antwort wurde nicht "
                        "gespeichert, und die Runde ist beendet.")
             .arg(shownName(file)));
    // The practice window is unloaded directly, so no summary is shown for the broken round.
    Forms::unload(name());
}

void LernkarteiUebung::keyPressEvent(QKeyEvent *event)
{
    // A held Enter must not judge the next, still empty question.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->isAutoRepeat()) {
        event->accept();
        return;
    }
    // "Auswählen": the keys 1 to 4, on the number row or the keypad, choose.
    if (m_questionMode == drill::Mode::Choosing && !m_showing && event->key() >= Qt::Key_1
        && event->key() < Qt::Key_1 + cmdWahl.size() && !(event->modifiers() & ~Qt::KeypadModifier)) {
        choose(event->key() - Qt::Key_1);
        event->accept();
        return;
    }
    // Every other key, and Enter that is not held, goes to the form's own handling.
    Form::keyPressEvent(event);
}

// The French text that may be read aloud now: never the answer before it is given.
QString LernkarteiUebung::frenchNow() const
{
    // With no Lernkartei there is nothing to read.
    if (!m_kartei)
        return {};
    if (m_showing) {
        // The answer says what it was given for.
        if (m_questionMode == drill::Mode::Listening || m_kartei->direction() != Direction::Conjugation)
            return m_answered.french;
        // A shown conjugation answer is read with the verb first, then its forms joined by ", ".
        return m_answered.french + QStringLiteral(": ") + m_answered.solution.join(QStringLiteral(", "));
    }
    // An index below zero means there is no current card, so nothing is read.
    const int index = m_kartei->round().current();
    if (index < 0)
        return {};
    const drill::Card &card = m_kartei->card(index);
    if (m_questionMode == drill::Mode::Listening)
        return card.french;
    switch (m_kartei->direction()) {
    case Direction::FrenchToGerman: return card.french;
    // When German is asked, the French is the answer, so nothing is read before the answer is
    // given.
    case Direction::GermanToFrench: return QString();
    case Direction::Conjugation: break;
    }
    return card.french;
}

// Vorlesen is enabled only when the voice reports no problem (an empty hint) and there is French
// to read now. When there is a hint, it becomes the tooltip.
void LernkarteiUebung::updateVoice()
{
    const QString hint = speech::Voice::instance().hint();
    cmdVorlesen->setEnabled(hint.isEmpty() && !frenchNow().isEmpty());
    cmdVorlesen->setToolTip(!hint.isEmpty() ? hint
                            : m_questionMode == drill::Mode::Listening
                                ? QStringLiteral("Spricht das Französische noch einmal (Strg+L)")
                                : QStringLiteral("Liest das Französische vor (Strg+L)"));
    cmdVorlesen->setAccessibleDescription(cmdVorlesen->toolTip());
}

// A disabled button also blocks Ctrl+L and the automatic reading. m_heard then stays false, so the
// voice handler may still speak the question later.
void LernkarteiUebung::speak()
{
    if (!cmdVorlesen->isEnabled())
        return;
    speech::Voice::instance().sayFrench(frenchNow());
    m_heard = true;
}

// A round with no answers closes straight away. Otherwise the summary is loaded and filled before
// the practice window is unloaded.
void LernkarteiUebung::finishRound()
{
    // Nothing answered, nothing to sum up.
    if (!m_kartei || m_kartei->round().rightAnswers() + m_kartei->round().wrongAnswers() == 0) {
        Forms::unload(name());
        return;
    }
    // The local copy keeps the Lernkartei alive after the practice window that held it is
    // unloaded.
    auto kartei = m_kartei;
    auto *summary = Forms::load<LernkarteiErgebnis>();
    summary->showRound(kartei, m_type);
    Forms::unload(name());
    Forms::show<LernkarteiErgebnis>();
    // A round's answers to a class's lists go to the class folder.
    klasse::roundEnded();
}

// ---- summary -------------------------------------------------------------------

LernkarteiErgebnis::LernkarteiErgebnis() : Form(QString::fromUtf8(Name))
{
    setCaption(QStringLiteral("Lernkartei – Ergebnis"));
    setClosedByEscape(true);
    setFrame({Border::Sizable, true, false, true, true});
    setAccessibleName(QStringLiteral("Lernkartei – Ergebnis"));
    auto *layout = new QVBoxLayout(this);
    lblDatei = controls::laidOutLabel(this, "lblDatei", {}, {.wordWrap = true});
    QFont bold = lblDatei->font();
    bold.setBold(true);
    lblDatei->setFont(bold);
    layout->addWidget(lblDatei);
    auto *figures = new QFormLayout;
    // Each tuple names the member to set, its object name and its caption. FigureCaptions is also
    // used by showRound and document(), so the form captions, the accessible names and the
    // printout use the same words.
    for (const auto &[label, name, caption] :
         {std::tuple{&lblKarten, "lblKarten", FigureCaptions[0]}, std::tuple{&lblErstesMal, "lblErstesMal", FigureCaptions[1]},
          std::tuple{&lblWiederholungen, "lblWiederholungen", FigureCaptions[2]},
          std::tuple{&lblFächer, "lblFächer", FigureCaptions[3]}, std::tuple{&lblFällig, "lblFällig", FigureCaptions[4]}}) {
        *label = controls::laidOutLabel(this, name, {}, {.wordWrap = true});
        figures->addRow(QString::fromUtf8(caption) + QLatin1Char(':'), *label);
    }
    layout->addLayout(figures);
    auto *listCaption = new QLabel(QStringLiteral("Diese waren &falsch:"), this);
    // Two columns: the question, and the expected answer(s) joined by ", ".
    grdFehler = new QTableWidget(0, 2, this);
    grdFehler->setObjectName(QStringLiteral("grdFehler"));
    grdFehler->setAccessibleName(QStringLiteral("Falsch beantwortet"));
    grdFehler->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdFehler->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdFehler->horizontalHeader()->setStretchLastSection(true);
    // Both columns stretch and share the width of the table.
    grdFehler->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grdFehler->verticalHeader()->setVisible(false);
    listCaption->setBuddy(grdFehler);
    layout->addWidget(listCaption);
    layout->addWidget(grdFehler, 1);
    auto *row = new QHBoxLayout;
    cmdNochEinmal = controls::laidOutButton(this, "cmdNochEinmal", QStringLiteral("&Nur die Fehler noch einmal"));
    cmdDrucken = controls::laidOutButton(this, "cmdDrucken", QStringLiteral("&Drucken…"));
    cmdPDF = controls::laidOutButton(this, "cmdPDF", QStringLiteral("Als &PDF speichern…"));
    cmdSchließen = controls::laidOutButton(this, "cmdSchließen", QStringLiteral("&Schließen"));
    row->addWidget(cmdNochEinmal);
    row->addStretch();
    row->addWidget(cmdDrucken);
    row->addWidget(cmdPDF);
    row->addWidget(cmdSchließen);
    layout->addLayout(row);
    setDefaultButton(cmdSchließen);
    resize(560, 420);

    onClick(cmdSchließen, [this] { Forms::unload(name()); });
    // The Lernkartei, its wrong cards and the type are copied before the summary is unloaded.
    // start() then runs a round of only those cards.
    onClick(cmdNochEinmal, [this] {
        auto kartei = m_kartei;
        const QVector<int> mistakes = kartei->round().wrongCards();
        const FileType type = m_type;
        Forms::unload(name());
        LernkarteiUebung::start(type, kartei, mistakes);
    });
    onClick(cmdDrucken, [this] {
        QPrinter printer;
        QPrintDialog dialog(&printer, this);
        dialog.setWindowTitle(QStringLiteral("Ergebnis drucken"));
        if (dialog.exec() == QDialog::Accepted)
            printOn(&printer);
    });
    onClick(cmdPDF, [this] {
        // The save dialog suggests a path in the pupil's documents folder; a cancelled dialog
        // returns an empty path, and nothing is saved.
        const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Ergebnis als PDF speichern"),
                                                          suggestedPdfPath(), QStringLiteral("PDF-Dateien (*.pdf)"));
        if (!path.isEmpty())
            savePdfAndTell(path);
    });
}

namespace {
// Singular for one card and plural otherwise, for the due line.
QString cardsText(int n) { return n == 1 ? QStringLiteral("1 Karte") : QStringLiteral("%1 Karten").arg(n); }

// "3 × Fach 1, 7 × Fach 2": where the round's moved cards stand now.
QString boxesText(const drill::Lernkartei &kartei)
{
    QMap<int, int> perBox;
    for (int c : kartei.round().cards())
        if (kartei.round().wasAnswered(c))
            ++perBox[kartei.card(c).record.box];
    QStringList parts;
    for (auto it = perBox.cbegin(); it != perBox.cend(); ++it)
        parts.append(QStringLiteral("%1 × Fach %2").arg(it.value()).arg(it.key()));
    return parts.join(QStringLiteral(", "));
}

// "morgen: 3 Karten, am 16.12.2026: 7 Karten": when the round's moved cards come back,
// the nearest days first.
QString dueText(const drill::Lernkartei &kartei, const QDate &today)
{
    // Cards are counted per new due date, skipping invalid dates. QMap sorts by date, so the loop
    // takes the three nearest, and "…" follows if there are more. For example, two cards tomorrow
    // and one five days later give "morgen: 2 Karten, am <Datum>: 1 Karte".
    QMap<QDate, int> perDay;
    for (int c : kartei.round().cards())
        if (kartei.round().wasAnswered(c) && kartei.card(c).record.due.isValid())
            ++perDay[kartei.card(c).record.due];
    QStringList parts;
    for (auto it = perDay.cbegin(); it != perDay.cend() && parts.size() < 3; ++it) {
        const qint64 days = today.daysTo(it.key());
        // A due date of today or earlier reads "heute", tomorrow reads "morgen", and later days
        // show the date.
        const QString day = days <= 0   ? QStringLiteral("heute")
                            : days == 1 ? QStringLiteral("morgen")
                                        : QStringLiteral("am %1").arg(it.key().toString(QStringLiteral("dd.MM.yyyy")));
        parts.append(QStringLiteral("%1: %2").arg(day, cardsText(it.value())));
    }
    if (perDay.size() > 3)
        parts.append(QStringLiteral("…"));
    return parts.join(QStringLiteral(", "));
}
} // namespace

// Fills the summary from the round the Lernkartei has just played and keeps the pointer for
// repeating its mistakes and for printing.
void LernkarteiErgebnis::showRound(std::shared_ptr<drill::Lernkartei> kartei, FileType type)
{
    m_kartei = std::move(kartei);
    m_type = type;
    const drill::Round &round = m_kartei->round();
    const QString heading = m_kartei->direction() == Direction::Conjugation
                                ? m_kartei->file()
                                : QStringLiteral("%1 (%2)").arg(m_kartei->file(), directionName(m_kartei->direction()));
    showValue(lblDatei, QStringLiteral("Datei"), m_kartei->isFreeRound() ? heading + QStringLiteral(" – frei geübt") : heading);
    const int answered = round.answeredCards();
    // A round in which every card was answered shows just the number. One ended early shows, for
    // example, "20, davon 15 geübt".
    showValue(lblKarten, QString::fromUtf8(FigureCaptions[0]),
              answered == round.size() ? QString::number(round.size())
                                       : QStringLiteral("%1, davon %2 geübt").arg(round.size()).arg(answered));
    showValue(lblErstesMal, QString::fromUtf8(FigureCaptions[1]),
              QStringLiteral("%1 von %2").arg(round.rightFirstTime()).arg(answered));
    // The wrong answers include those of first tries and of repeats. For example, with 10 cards
    // answered and 7 right first time, 3 first tries were wrong; 5 wrong answers in all leave 2
    // wrong repeats, and 6 repeats read "6 (4 richtig, 2 falsch)".
    const int repeatsWrong = round.wrongAnswers() - (answered - round.rightFirstTime());
    showValue(lblWiederholungen, QString::fromUtf8(FigureCaptions[2]),
              round.repeats() == 0 ? QStringLiteral("keine")
                                   : QStringLiteral("%1 (%2 richtig, %3 falsch)")
                                         .arg(round.repeats())
                                         .arg(round.repeats() - repeatsWrong)
                                         .arg(repeatsWrong));
    // When the round moves no card, boxes and due dates are as before, and the labels say so in
    // place of a list.
    const bool moved = m_kartei->roundMovesCards();
    showValue(lblFächer, QString::fromUtf8(FigureCaptions[3]),
              moved ? boxesText(*m_kartei) : QStringLiteral("unverändert (diese Runde verschiebt keine Karte)"));
    showValue(lblFällig, QString::fromUtf8(FigureCaptions[4]),
              moved ? dueText(*m_kartei, QDate::currentDate()) : QStringLiteral("wie vor der Runde"));
    const bool conjugation = m_kartei->direction() == Direction::Conjugation;
    const bool frenchFirst = m_kartei->direction() == Direction::FrenchToGerman;
    grdFehler->setHorizontalHeaderLabels(conjugation ? QStringList{QStringLiteral("Verb"), QStringLiteral("Formen")}
                                         : frenchFirst ? QStringList{QStringLiteral("Französisch"), QStringLiteral("Deutsch")}
                                                       : QStringList{QStringLiteral("Deutsch"), QStringLiteral("Französisch")});
    // A previous round's "no mistakes" row spans both columns, so the spans are cleared before the
    // rows are removed.
    grdFehler->clearSpans();
    grdFehler->setRowCount(0);
    for (int index : round.wrongCards()) {
        const drill::Card &card = m_kartei->card(index);
        const int r = grdFehler->rowCount();
        grdFehler->insertRow(r);
        grdFehler->setItem(r, 0, new QTableWidgetItem(card.question));
        grdFehler->setItem(r, 1, new QTableWidgetItem(card.expected.join(QStringLiteral(", "))));
    }
    // With no mistakes, one row spanning both columns says so. Its only flag is ItemIsEnabled, so
    // it cannot be selected.
    if (round.wrongCards().isEmpty()) {
        // An empty table looks like something went missing: it says there was nothing.
        grdFehler->insertRow(0);
        auto *none = new QTableWidgetItem(NoMistakes);
        none->setFlags(Qt::ItemIsEnabled);
        grdFehler->setItem(0, 0, none);
        grdFehler->setSpan(0, 0, 1, 2);
    }
    // Repeating the mistakes is possible only if there were any.
    cmdNochEinmal->setEnabled(!round.wrongCards().isEmpty());
    setCaption(QStringLiteral("Lernkartei – Ergebnis"));
    cmdSchließen->setFocus();
}

// The printout is built from the window's labels and table, not from the round again, so paper and
// screen match. Every text is HTML-escaped, and the date is today's in dd.MM.yyyy.
QString LernkarteiErgebnis::document() const
{
    QString out = QStringLiteral("<h2>Lernkartei – Ergebnis</h2><p><b>%1</b><br>%2</p><table cellpadding=\"3\">")
                      .arg(html(lblDatei->text()), html(QLocale().toString(QDate::currentDate(), QStringLiteral("dd.MM.yyyy"))));
    const QLabel *figures[] = {lblKarten, lblErstesMal, lblWiederholungen, lblFächer, lblFällig};
    for (int i = 0; i < 5; ++i)
        out += QStringLiteral("<tr><td>%1:</td><td>%2</td></tr>")
                   .arg(html(QString::fromUtf8(FigureCaptions[i])), html(figures[i]->text()));
    out += QStringLiteral("</table>");
    // Without mistakes, the table is left out and a sentence is printed in its place; the
    // placeholder row is not printed.
    if (!m_kartei || m_kartei->round().wrongCards().isEmpty())
        return out + QStringLiteral("<p>%1.</p>").arg(NoMistakes);
    out += QStringLiteral("<h3>Diese waren falsch</h3><table border=\"1\" cellspacing=\"0\" cellpadding=\"4\"><tr>");
    // The two column headers come from the table, so the printout follows the window's direction:
    // Verb/Formen, Französisch/Deutsch or Deutsch/Französisch.
    for (int c = 0; c < 2; ++c)
        out += QStringLiteral("<th>%1</th>").arg(html(grdFehler->horizontalHeaderItem(c)->text()));
    out += QStringLiteral("</tr>");
    for (int r = 0; r < grdFehler->rowCount(); ++r)
        out += QStringLiteral("<tr><td>%1</td><td>%2</td></tr>")
                   .arg(html(grdFehler->item(r, 0)->text()), html(grdFehler->item(r, 1)->text()));
    return out + QStringLiteral("</table>");
}

// QTextDocument lays the HTML out across as many pages as the printer needs.
void LernkarteiErgebnis::printOn(QPrinter *printer) const
{
    QTextDocument doc;
    doc.setHtml(document());
    doc.print(printer);
}

// The file name holds the Lernkartei's file and today's ISO date; without a Lernkartei it uses
// "Ergebnis".
QString LernkarteiErgebnis::suggestedPdfPath() const
{
    // The pupil's documents, where he looks for what he saved; his home folder on a
    // desktop without one.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    return QDir(folder).filePath(QStringLiteral("Lernkartei_%1_%2.pdf")
                                     .arg(m_kartei ? m_kartei->file() : QStringLiteral("Ergebnis"),
                                          QDate::currentDate().toString(Qt::ISODate)));
}

// The pupil hears the result either way: where the PDF went, or that it could not be written.
bool LernkarteiErgebnis::savePdfAndTell(const QString &path) const
{
    if (!savePdf(path)) {
        tell(QStringLiteral("Die Datei „%1“ konnte nicht geschrieben werden.").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    tell(QStringLiteral("Das Ergebnis ist gespeichert:\n%1").arg(QDir::toNativeSeparators(path)), MsgIcon::Information);
    return true;
}

// printToPdf receives the document title and a callback that draws the same output as printing on
// paper.
bool LernkarteiErgebnis::savePdf(const QString &path) const
{
    return printToPdf(path, QStringLiteral("Lernkartei – Ergebnis"), [this](QPrinter *printer) { printOn(printer); });
}

// ---- settings ------------------------------------------------------------------

Einstellungen::Einstellungen() : Form(QString::fromUtf8(Name))
{
    // A fixed dialog: OK saves and broadcasts the settings, and Abbrechen discards them.
    setCaption(QStringLiteral("Einstellungen"));
    setFrame({Border::FixedDialog, true, false, false, false});
    setAccessibleName(QStringLiteral("Einstellungen"));
    auto *layout = new QVBoxLayout(this);
    // A small window, as large as its contents.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto *group = new QGroupBox(QStringLiteral("Lernkartei"), this);
    auto *form = new QFormLayout(group);
    spnNeuProTag = new QSpinBox(group);
    spnNeuProTag->setObjectName(QStringLiteral("spnNeuProTag"));
    spnNeuProTag->setRange(0, drill::MaxNewPerDay);
    spnNeuProTag->setAccessibleName(QStringLiteral("Neue Karten pro Tag"));
    auto *caption = new QLabel(QStringLiteral("&Neue Karten pro Tag:"), group);
    caption->setBuddy(spnNeuProTag);
    form->addRow(caption, spnNeuProTag);
    cboZeitplan = new QComboBox(group);
    cboZeitplan->setObjectName(QStringLiteral("cboZeitplan"));
    // Each entry carries int(drill::PlanKind) as its data. load() finds the stored plan by that
    // data, and OK converts it back.
    cboZeitplan->addItem(QStringLiteral("Gedächtnismodell (empfohlen)"), int(drill::PlanKind::MemoryModel));
    cboZeitplan->addItem(QStringLiteral("Feste Fächer (1, 2, 4, 8, 16, 32 Tage)"), int(drill::PlanKind::FixedBoxes));
    cboZeitplan->setAccessibleName(QStringLiteral("Zeitplan"));
    auto *planCaption = new QLabel(QStringLiteral("&Zeitplan:"), group);
    planCaption->setBuddy(cboZeitplan);
    form->addRow(planCaption, cboZeitplan);
    spnBehaltenZiel = new QSpinBox(group);
    spnBehaltenZiel->setObjectName(QStringLiteral("spnBehaltenZiel"));
    // The goal is a fraction, shown as whole percent: a goal of 0.9 becomes 90 through qRound(g *
    // 100), and OK divides by 100 again.
    spnBehaltenZiel->setRange(qRound(drill::MinimumGoal * 100), qRound(drill::MaximumGoal * 100));
    spnBehaltenZiel->setSuffix(QStringLiteral(" %"));
    spnBehaltenZiel->setAccessibleName(QStringLiteral("Behalten-Ziel in Prozent"));
    auto *goalCaption = new QLabel(QStringLiteral("Be&halten-Ziel:"), group);
    goalCaption->setBuddy(spnBehaltenZiel);
    form->addRow(goalCaption, spnBehaltenZiel);
    // The model fitted to the pupil's own answers, on his request; it also happens
    // by itself once a month.
    cmdAnpassen = controls::laidOutButton(group, "cmdAnpassen", QStringLiteral("Gedächtnismodell an&passen…"));
    form->addRow(cmdAnpassen);
    // The model window opens beside the settings, which stay open.
    onClick(cmdAnpassen, [] { Forms::show<Gedaechtnismodell>(); });
    // The goal is the memory model's; the fixed boxes know none.
    connectGuarded(cboZeitplan, &QComboBox::currentIndexChanged, this, [this] {
        spnBehaltenZiel->setEnabled(cboZeitplan->currentData().toInt() == int(drill::PlanKind::MemoryModel));
    });
    // Each check box goes into the group's form as a row of its own. Its accessible name is the
    // text without ampersands.
    auto check = [group, form](const QString &text, const char *name) {
        auto *c = new QCheckBox(text, group);
        c->setObjectName(QString::fromUtf8(name));
        c->setAccessibleName(QString(text).remove(QLatin1Char('&')));
        form->addRow(c);
        return c;
    };
    chkVorlesen = check(QStringLiteral("Nach jeder Antwort das Französische &vorlesen"), "chkVorlesen");
    form->addRow(new QLabel(QStringLiteral("Als richtig gelten lassen:"), group));
    chkGroßKlein = check(QStringLiteral("Fehler in der &Groß-/Kleinschreibung"), "chkGroßKlein");
    chkAkzente = check(QStringLiteral("Fehlende &Akzente"), "chkAkzente");
    chkLeerzeichen = check(QStringLiteral("&Leerzeichen am Anfang oder Ende"), "chkLeerzeichen");
    layout->addWidget(group);
    auto *note = new QLabel(QStringLiteral("Was nur mit Nachsicht richtig ist, wird trotzdem erklärt. Die Abfragen "
                                           "„Vokabeln lernen“ und „Konjugationsgruppe lernen“ prüfen immer genau."),
                            this);
    note->setWordWrap(true);
    note->setFixedWidth(380);
    layout->addWidget(note);
    cmdOK = controls::laidOutButton(this, "cmdOK", QStringLiteral("OK"));
    cmdAbbrechen = controls::laidOutButton(this, "cmdAbbrechen", QStringLiteral("Abbrechen"));
    controls::addButtonRow(layout, {cmdOK, cmdAbbrechen});
    setDefaultButton(cmdOK);
    // A freshly built Settings takes every value shown here. It is saved, then emitted, so every
    // practice window already open uses it from its next answer on.
    onClick(cmdOK, [this] {
        drill::Settings s;
        s.newPerDay = spnNeuProTag->value();
        s.speakAfterAnswer = chkVorlesen->isChecked();
        s.tolerances = {chkGroßKlein->isChecked(), chkAkzente->isChecked(), chkLeerzeichen->isChecked()};
        s.plan = drill::PlanKind(cboZeitplan->currentData().toInt());
        s.goal = spnBehaltenZiel->value() / 100.0;
        drill::saveSettings(s);
        emit LernkarteiNews::instance().settingsChanged(s);
        Forms::unload(name());
    });
    // Abbrechen closes without saving or emitting anything.
    onClick(cmdAbbrechen, [this] { Forms::unload(name()); });
}

// Each load shows the stored settings afresh, so changes dropped with Abbrechen do not reappear.
void Einstellungen::load()
{
    const drill::Settings s = drill::loadSettings();
    spnNeuProTag->setValue(s.newPerDay);
    chkVorlesen->setChecked(s.speakAfterAnswer);
    chkGroßKlein->setChecked(s.tolerances.letterCase);
    chkAkzente->setChecked(s.tolerances.missingAccents);
    chkLeerzeichen->setChecked(s.tolerances.outerBlanks);
    // A stored plan that matches no entry gives -1, which leaves the combo without a selection.
    cboZeitplan->setCurrentIndex(cboZeitplan->findData(int(s.plan)));
    spnBehaltenZiel->setValue(qRound(s.goal * 100));
    // The goal's enabled state is set here too, because the combo's signal may not fire when the
    // index does not change.
    spnBehaltenZiel->setEnabled(s.plan == drill::PlanKind::MemoryModel);
    spnNeuProTag->setFocus();
}
