/*
 * Builds the small "Lernmodus" chooser with three buttons: German to French, French to German, and
 * the Lernkartei. Each button shows the next window first and then unloads this one. A third
 * button row was added below the two directions, so everything below them is moved down by a fixed
 * offset.
 */
#include "vocabulary/frmlernausw.h"
#include "vocabulary/frmNamenAb.h"
#include "vocabulary/frmNamenAb2.h"
#include "views/controls.h"
#include "platform/fonts.h"
#include "platform/guard.h"
#include "platform/picture.h"
#include "platform/twips.h"

#include <QFrame>
#include <QPushButton>

namespace {
// Draws a 2-pixel horizontal rule from x1 to x2 with its top one pixel above y, so it straddles y.
// Each end is converted by twips::px on its own, and the width is the difference of the two
// results.
QFrame *line(QWidget *parent, const char *name, int x1, int x2, int y)
{
    auto *l = new QFrame(parent);
    l->setObjectName(QString::fromUtf8(name));
    l->setFrameShape(QFrame::HLine);
    l->setFrameShadow(QFrame::Plain);
    l->setLineWidth(2);
    l->setGeometry(twips::px(x1), twips::px(y) - 1, twips::px(x2) - twips::px(x1), 2);
    return l;
}
} // namespace

frmlernausw::frmlernausw() : Form(QString::fromUtf8(Name))
{
    using namespace controls;
    setCaption(QStringLiteral("Lernmodus"));
    announceAsDialog(this);
    setFrame({Border::FixedSingle, true, false, false, false});
    // One row more than the two directions: the Lernkartei below them, the lower
    // corners and line moved down with it.
    constexpr int Added = 960;
    // The height grows by one button row: 2460 + 960 = 3420.
    setClientSize(3015, 2460 + Added);

    Image1 = picture(this, "Image1", QStringLiteral(":/pictures/toolbar/vokabfr.svg"), {0, 0, 480, 480});
    Image2 = picture(this, "Image2", QStringLiteral(":/pictures/toolbar/vokabfr2.svg"), {2535, 0, 480, 480});
    Line2 = line(this, "Line2", 720, 2280, 240);
    // The captions as designed, with their blanks.
    Command1 = button(this, "Command1", QStringLiteral(" Deutsch - Französich"), {840, 360, 1335, 615}, comicFont(9.75));
    Command2 = button(this, "Command2", QStringLiteral("Französich -   Deutsch"), {840, 1320, 1335, 615}, comicFont(9.75));
    // Auto-default, so Enter on a focused choice presses that choice.
    Command1->setAutoDefault(true);
    Command2->setAutoDefault(true);
    Command3 = button(this, "Command3", QStringLiteral("Lernkartei"), {840, 2280, 1335, 615}, comicFont(9.75));
    Command3->setAutoDefault(true);
    Command3->setToolTip(QStringLiteral("Fragt, was heute fällig ist, und merkt sich, was du schon kannst"));
    // The lower line and corner pictures sit one row lower: the line at 2040 + 960 = 3000 and the
    // pictures at 1980 + 960 = 2940.
    Line1 = line(this, "Line1", 720, 2280, 2040 + Added);
    Image3 = picture(this, "Image3", QStringLiteral(":/pictures/feedback_star.svg"), {0, 1980 + Added, 480, 480});
    Image4 = picture(this, "Image4", QStringLiteral(":/pictures/feedback_bulb.svg"), {2535, 1980 + Added, 480, 480});

    // The target window is shown before this one unloads, and the result of unload is not checked.
    onClick(Command1, [this] {
        Forms::show<frmNamenAb>();
        Forms::unload(name());
    });
    onClick(Command2, [this] {
        Forms::show<frmNamenAb2>();
        Forms::unload(name());
    });
    onClick(Command3, [this] {
        // The Lernkartei chooser is opened by its registered name rather than by a window type.
        Forms::show(QString::fromUtf8(LernkarteiChooser));
        Forms::unload(name());
    });
}
