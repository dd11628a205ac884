#include "conjugation/Konjugationshilfe.h"
#include "conjugation/frmKEing.h"
#include "conjugation/translation.h"
#include "platform/fonts.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/twips.h"
#include "store/database.h"
#include "store/exchange.h"
#include "store/names.h"
#include "views/controls.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {
const QString Title = QStringLiteral("Konjugationshilfe");
const QString NotInstalled =
    QStringLiteral("Der Konjugator ist nicht installiert. Die übrigen Fenster arbeiten wie immer.");
const QString UnknownVerb = QStringLiteral("Dieses Verb kenne ich nicht.");
const QString EntryGroup = QStringLiteral("Gruppe im Eingabefenster");

const char *const FormLabels[PersonCount] = {"lblJe", "lblTu", "lblIl", "lblNous", "lblVous", "lblIls"};

// The open conjugation entry window, whose boxes "Übernehmen" fills and "Prüfen" reads.
frmKEing *entryWindow()
{
    frmKEing *entry = Forms::find<frmKEing>();
    return entry && !entry->isUnloading() ? entry : nullptr;
}

// At most three names, and "…" for the rest.
QString someOf(const QStringList &names)
{
    return names.size() <= 3 ? names.join(QStringLiteral(", "))
                             : names.mid(0, 3).join(QStringLiteral(", ")) + QStringLiteral(", …");
}

QString count(int n, const QString &one, const QString &many)
{
    return QStringLiteral("%1 %2").arg(n).arg(n == 1 ? one : many);
}

// The tense a checked group is in: "aller – passé composé: alle sechs Formen richtig",
// or the nearest one and how many persons differ from it.
QString verdict(const GroupCheck &result)
{
    const QString verb = result.infinitive.trimmed();
    const QString tense = Conjugator::tenseName(result.tense);
    if (result.wrongForms == 0)
        return QStringLiteral("%1 – %2: %3").arg(verb, tense,
                                                 result.forms == PersonCount ? QStringLiteral("alle sechs Formen richtig")
                                                                             : QStringLiteral("alle Formen richtig"));
    return QStringLiteral("%1 – am nächsten: %2, %3 falsch")
        .arg(verb, tense, count(result.wrongForms, QStringLiteral("Form"), QStringLiteral("Formen")));
}

// Every group of a conjugation file, read from the file as it is stored.
QList<ConjugationGroup> readGroups(const QString &table)
{
    // The store gives the columns in the order of a conjugation file's kind.
    const QStringList &columns = wordlists::columnsOf(FileType::Conjugation);
    const int infinitive = int(columns.indexOf(names::Infinitive));
    QList<ConjugationGroup> groups;
    for (const QStringList &row : exportRows(FileType::Conjugation, table)) {
        ConjugationGroup g;
        g.infinitive = row.value(infinitive);
        for (int p = 0; p < PersonCount; ++p)
            g.forms[size_t(p)] = row.value(int(columns.indexOf(names::Persons[p])));
        groups.append(g);
    }
    return groups;
}
} // namespace

Konjugationshilfe::Konjugationshilfe() : Form(QString::fromUtf8(Name))
{
    setCaption(Title);
    setWindowIcon(QIcon(QStringLiteral(":/pictures/icon.svg")));
    setFrame({Border::FixedSingle, true, true, false, true});
    setClientSize(6735, 7395);
    const QFont windowFont = sansFont(8.25);
    setFont(windowFont);
    using namespace controls;

    // Tab order follows the order of creation.
    Label1 = label(this, "Label1", QStringLiteral("&Infinitiv"), {120, 180, 1215, 255}, windowFont);
    txtInfinitiv = textBox(this, "txtInfinitiv", Label1, {1440, 120, 1935, 375}, windowFont);

    Label2 = label(this, "Label2", QStringLiteral("&Zeitform"), {3480, 180, 795, 255}, windowFont);
    cboZeit = new QComboBox(this);
    cboZeit->setObjectName(QStringLiteral("cboZeit"));
    cboZeit->setGeometry(twips::rect(4320, 120, 2295, 375));
    cboZeit->setAccessibleName(QStringLiteral("Zeitform"));
    cboZeit->setMaxVisibleItems(TenseCount);
    for (int t = 0; t < TenseCount; ++t)
        cboZeit->addItem(Conjugator::tenseName(VerbTense(t)));
    Label2->setBuddy(cboZeit);

    // The six forms, one line each, as a pupil reads them in a conjugation table.
    // They take the focus too, so that a screen reader reaches them by Tab.
    const QFont formFont = tableFont(QStringLiteral("Arial"), 9.75);
    for (int p = 0; p < PersonCount; ++p) {
        lblForm[size_t(p)] = label(this, FormLabels[p], QString(), {360, 720 + 330 * p, 6255, 315}, formFont);
        lblForm[size_t(p)]->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        lblForm[size_t(p)]->setFocusPolicy(Qt::StrongFocus);
    }

    lblMeldung = label(this, "lblMeldung", QString(), {120, 2760, 6495, 495}, comicFont(8.25), {.wordWrap = true});

    Label3 = label(this, "Label3", QStringLiteral("Ü&bersetzung"), {120, 3360, 1215, 255}, windowFont);
    txtUebers = textBox(this, "txtUebers", Label3, {1440, 3300, 2895, 375}, windowFont);
    // The dictionary's first sense is often not the common word (faire: "eintreten"
    // before "machen"), so the pupil picks the meaning; nothing is filled in unasked.
    cboBedeutung = new QComboBox(this);
    cboBedeutung->setObjectName(QStringLiteral("cboBedeutung"));
    cboBedeutung->setGeometry(twips::rect(4440, 3300, 2175, 375));
    cboBedeutung->setAccessibleName(QStringLiteral("Bedeutungen aus dem Wörterbuch"));
    cboBedeutung->setToolTip(QStringLiteral("Die gewählte Bedeutung kommt in das Feld „Übersetzung“"));
    cboBedeutung->setEnabled(false); // until a verb the dictionary knows is looked up

    Label4 = label(this, "Label4", QStringLiteral("Prü&fen in"), {120, 3840, 1215, 255}, windowFont);
    cboPrüfen = new QComboBox(this);
    cboPrüfen->setObjectName(QStringLiteral("cboPrüfen"));
    cboPrüfen->setGeometry(twips::rect(1440, 3780, 5175, 375));
    cboPrüfen->setAccessibleName(QStringLiteral("Prüfen in"));
    cboPrüfen->addItem(EntryGroup);
    Label4->setBuddy(cboPrüfen);

    const QFont buttonFont = comicFont(9.75);
    cmdÜbernehmen = button(this, "cmdÜbernehmen", QStringLiteral("&Übernehmen"), {120, 4320, 2055, 495}, buttonFont,
                           {.toolTip = QStringLiteral("Füllt die leeren Felder der Konjugations-Eingabe")});
    cmdPrüfen =
        button(this, "cmdPrüfen", QStringLiteral("&Prüfen"), {2340, 4320, 2055, 495}, buttonFont,
               {.toolTip = QStringLiteral("Vergleicht die Formen mit dem Konjugator; es wird nichts geändert")});
    cmdSchließen = button(this, "cmdSchließen", QStringLiteral("&Schließen"), {4560, 4320, 2055, 495}, buttonFont);

    lblHinweis = label(this, "lblHinweis", QString(), {120, 4920, 6495, 495}, comicFont(8.25), {.wordWrap = true});

    lstErgebnis = new QListWidget(this);
    lstErgebnis->setObjectName(QStringLiteral("lstErgebnis"));
    lstErgebnis->setGeometry(twips::rect(120, 5460, 6495, 1815));
    lstErgebnis->setAccessibleName(QStringLiteral("Ergebnis der Prüfung"));
    lstErgebnis->setWordWrap(true);

    connectGuarded(txtInfinitiv, &QLineEdit::textChanged, this, [this] { lookUp(); });
    connectGuarded(cboZeit, &QComboBox::currentIndexChanged, this, [this] { lookUp(); });
    connectGuarded(cboPrüfen, &QComboBox::currentIndexChanged, this, [this] { updateButtons(); });
    connectGuarded(cboBedeutung, &QComboBox::activated, this, [this](int index) { chooseMeaning(index); });
    onClick(cmdÜbernehmen, [this] { takeOver(); });
    onClick(cmdPrüfen, [this] { checkGroups(); });
    onClick(cmdSchließen, [this] { Forms::unload(name()); });
    // The entry window may open or close while this one is open; every change of
    // focus between windows is the moment to look again.
    connectGuarded(qApp, &QApplication::focusChanged, this, [this] { updateButtons(); });
}

void Konjugationshilfe::load()
{
    // Beside the conjugation entry window, which stands at the left of the main window.
    setPlace(8400, 345);
    fillFileList();
    // Opening the help is the first use of the conjugator: it is read now, once.
    Conjugator::instance().load();
    if (frmKEing *entry = entryWindow())
        txtInfinitiv->setText(entry->group().infinitive);
    lookUp();
}

VerbTense Konjugationshilfe::tense() const { return VerbTense(qMax(0, cboZeit->currentIndex())); }

void Konjugationshilfe::lookUp()
{
    Conjugator &conjugator = Conjugator::instance();
    m_forms = VerbForms();
    QString message;
    if (!conjugator.load()) {
        message = NotInstalled;
    } else if (!Conjugator::normalise(txtInfinitiv->text()).isEmpty()) {
        m_forms = conjugator.conjugate(txtInfinitiv->text(), tense());
        if (!m_forms.known) {
            message = UnknownVerb;
        } else {
            for (const QStringList &variants : m_forms.persons)
                if (variants.size() > 1)
                    message = QStringLiteral("Wo zwei Formen stehen, sind beide richtig; "
                                             "„Übernehmen“ nimmt die erste.");
        }
    }
    // Another verb, other meanings: one chosen for the last verb goes with it, what
    // the pupil typed himself stays.
    const QString infinitive = m_forms.known ? m_forms.infinitive : QString();
    if (infinitive != m_meaningsFor) {
        m_meaningsFor = infinitive;
        const QStringList meanings = m_forms.known ? GermanSense::instance().meanings(m_forms.infinitive, m_forms.reflexive,
                                                                                      m_forms.bare)
                                                   : QStringList();
        cboBedeutung->clear();
        cboBedeutung->addItems(meanings);
        cboBedeutung->setCurrentIndex(-1);
        cboBedeutung->setEnabled(!meanings.isEmpty());
        cboBedeutung->setPlaceholderText(meanings.isEmpty() ? QString() : QStringLiteral("Bedeutung wählen …"));
        if (!m_chosen.isEmpty() && txtUebers->text() == m_chosen)
            txtUebers->clear();
        m_chosen.clear();
    }
    for (int p = 0; p < PersonCount; ++p)
        lblForm[size_t(p)]->setText(m_forms.known ? Conjugator::display(m_forms, p, tense()) : QString());
    lblMeldung->setText(message);
    updateButtons();
}

void Konjugationshilfe::updateButtons()
{
    const bool ready = Conjugator::instance().status() != Conjugator::Status::Missing;
    Form *open = entryWindow();
    if (open && open != m_watched) {
        // Closing the entry window disables what needs it, wherever the focus goes.
        m_watched = open;
        connectGuarded(open, &Form::dismissed, this, [this] { updateButtons(); });
    }
    const bool entry = open != nullptr;
    const bool file = cboPrüfen->currentIndex() > 0;
    cmdÜbernehmen->setEnabled(ready && entry && m_forms.known);
    cmdPrüfen->setEnabled(ready && (entry || file));
    // Buttons that are grey for want of the entry window say so.
    lblHinweis->setText(!ready || entry ? QString()
                        : file ? QStringLiteral("„Übernehmen“ braucht das Fenster „Konjugations-Eingabe“; es ist nicht "
                                                "geöffnet.")
                               : QStringLiteral("„Übernehmen“ und „Prüfen“ brauchen ein geöffnetes Fenster "
                                                "„Konjugations-Eingabe“. Eine Datei unter „Prüfen in“ lässt sich auch "
                                                "so prüfen."));
}

void Konjugationshilfe::chooseMeaning(int index)
{
    if (index < 0)
        return;
    m_chosen = cboBedeutung->itemText(index);
    txtUebers->setText(m_chosen);
}

void Konjugationshilfe::fillFileList()
{
    const QString chosen = cboPrüfen->currentText();
    QStringList files;
    try {
        files = registeredFiles(FileType::Conjugation);
    } catch (const AppError &) {
        // Without the registry only the entry window's group can be checked.
    }
    if (files == [this] {
            QStringList now;
            for (int i = 1; i < cboPrüfen->count(); ++i)
                now << cboPrüfen->itemText(i);
            return now;
        }())
        return;
    const QSignalBlocker quiet(cboPrüfen);
    while (cboPrüfen->count() > 1)
        cboPrüfen->removeItem(1);
    cboPrüfen->addItems(files);
    cboPrüfen->setCurrentIndex(qMax(0, cboPrüfen->findText(chosen)));
    updateButtons();
}

int Konjugationshilfe::takeOver()
{
    frmKEing *entry = entryWindow();
    if (!entry || !m_forms.known) {
        updateButtons();
        return 0;
    }
    ConjugationGroup offered;
    offered.infinitive = m_forms.infinitive;
    for (int p = 0; p < PersonCount; ++p)
        if (!m_forms.persons[size_t(p)].isEmpty())
            offered.forms[size_t(p)] = m_forms.persons[size_t(p)].first();
    const int filled = entry->fillEmpty(offered, txtUebers->text().trimmed());
    lblMeldung->setText(filled == 0 ? QStringLiteral("Nichts übernommen: die Felder sind schon ausgefüllt.")
                        : filled == 1 ? QStringLiteral("1 Feld übernommen.")
                                      : QStringLiteral("%1 Felder übernommen.").arg(filled));
    return filled;
}

void Konjugationshilfe::checkGroups()
{
    Conjugator &conjugator = Conjugator::instance();
    lstErgebnis->clear();
    if (!conjugator.load()) {
        lblMeldung->setText(NotInstalled);
        updateButtons();
        return;
    }
    // Every tense is tried; on a tie the one chosen above counts as the nearest.
    const VerbTense preferred = tense();
    QStringList lines;

    if (cboPrüfen->currentIndex() <= 0) {
        frmKEing *entry = entryWindow();
        if (!entry) {
            updateButtons();
            return;
        }
        const GroupCheck result = conjugator.checkEveryTense(entry->group(), preferred);
        switch (result.outcome) {
        case GroupCheck::Outcome::Right:
        case GroupCheck::Outcome::Differences:
            lines << verdict(result);
            lines << result.differences;
            break;
        case GroupCheck::Outcome::Unknown:
            lines << QStringLiteral("„%1“ nicht geprüft: %2").arg(result.infinitive.trimmed(), UnknownVerb);
            break;
        case GroupCheck::Outcome::NoInfinitive:
            lines << QStringLiteral("Nicht geprüft: die Gruppe hat keinen Infinitiv.");
            break;
        }
    } else {
        const QString file = cboPrüfen->currentText();
        QList<ConjugationGroup> groups;
        try {
            groups = readGroups(file);
        } catch (const AppError &error) {
            messageBox(QStringLiteral("Die Konjugationsdatei „%1“ kann nicht gelesen werden.\n%2")
                           .arg(file, error.description()),
                       MsgButtons::Ok, MsgIcon::Exclamation, Title);
            return;
        }
        int wrong = 0;
        int unchecked = 0;
        // Groups whose forms carry the subject pronoun and groups whose forms do not.
        QStringList withPronoun, withoutPronoun;
        for (int row = 0; row < groups.size(); ++row) {
            const GroupCheck result = conjugator.checkEveryTense(groups.at(row), preferred);
            const QString where = result.infinitive.trimmed().isEmpty() ? QStringLiteral("Gruppe %1").arg(row + 1)
                                                                        : result.infinitive.trimmed();
            bool with = false, without = false;
            for (int p = 0; p < PersonCount; ++p) {
                const QString &form = groups.at(row).forms[size_t(p)];
                // "nous lavons" may be the subject or the reflexive pronoun: nous and
                // vous tell nothing about the style.
                if (p == 3 || p == 4 || form.trimmed().isEmpty())
                    continue;
                (Conjugator::hasSubject(form, p) ? with : without) = true;
            }
            if (with)
                withPronoun << where;
            if (without)
                withoutPronoun << where;
            switch (result.outcome) {
            case GroupCheck::Outcome::Right:
            case GroupCheck::Outcome::Differences:
                if (result.outcome == GroupCheck::Outcome::Differences)
                    ++wrong;
                lines << verdict(result);
                for (const QString &d : result.differences)
                    lines << where + QStringLiteral(", ") + d;
                break;
            case GroupCheck::Outcome::Unknown:
                ++unchecked;
                lines << QStringLiteral("„%1“ nicht geprüft: %2").arg(where, UnknownVerb);
                break;
            case GroupCheck::Outcome::NoInfinitive:
                ++unchecked;
                lines << where + QStringLiteral(" nicht geprüft: ohne Infinitiv.");
                break;
            }
        }
        // One style or the other is right; a file of both is asked unevenly by the
        // conjugation drill, which takes only what is stored.
        if (!withPronoun.isEmpty() && !withoutPronoun.isEmpty())
            lines.prepend(QStringLiteral("%1 mischt Formen mit Pronomen (%2) und ohne (%3). Die Lernkartei nimmt beides, "
                                         "„Konjugationsgruppe lernen“ nur genau das Gespeicherte.")
                              .arg(file, someOf(withPronoun), someOf(withoutPronoun)));
        lines.prepend(QStringLiteral("%1: %2 in allen Zeitformen geprüft, %3 mit Abweichungen, %4 nicht geprüft.")
                          .arg(file, count(int(groups.size()), QStringLiteral("Gruppe"), QStringLiteral("Gruppen")),
                               QString::number(wrong), QString::number(unchecked)));
    }
    lstErgebnis->addItems(lines);
    lstErgebnis->setCurrentRow(0);
}

bool Konjugationshilfe::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        runGuarded([this] {
            fillFileList();
            updateButtons();
        });
    return Form::event(event);
}

void Konjugationshilfe::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        runGuarded([this] { Forms::unload(name()); });
        return;
    }
    Form::keyPressEvent(event);
}
