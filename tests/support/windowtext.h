#pragma once
#include "platform/form.h"
#include "platform/twips.h"
#include "views/recordview.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QString>
#include <QStringList>
#include <QTest>

// How the window tables of the tests write a window's frame and a control's font:
// "sizable close min max taskbar", "Comic Sans MS 9.75 bold".
inline QString frameText(const Form::Frame &f)
{
    static const char *const borders[] = {"none", "single", "dialog", "sizable"};
    QStringList parts{QString::fromLatin1(borders[int(f.border)])};
    if (f.controlBox)
        parts << QStringLiteral("close");
    if (f.minButton)
        parts << QStringLiteral("min");
    if (f.maxButton)
        parts << QStringLiteral("max");
    if (f.inTaskbar)
        parts << QStringLiteral("taskbar");
    return parts.join(QLatin1Char(' '));
}

// The text a control shows, as the window tables give it: a button's caption, a
// frame's title, a drop-down box's text before a choice, a box's or label's text, a
// navigation bar's caption.
inline QString textOf(QWidget *w)
{
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        return b->text();
    if (auto *g = qobject_cast<QGroupBox *>(w))
        return g->title();
    if (auto *c = qobject_cast<QComboBox *>(w))
        return c->placeholderText();
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->text();
    if (auto *l = qobject_cast<QLabel *>(w))
        return l->text();
    if (auto *e = qobject_cast<QPlainTextEdit *>(w))
        return e->toPlainText();
    if (auto *e = qobject_cast<QTextEdit *>(w))
        return e->toPlainText();
    if (auto *v = qobject_cast<RecordView *>(w))
        return v->caption();
    return {};
}

inline QString fontText(const QFont &f)
{
    return QStringLiteral("%1 %2%3%4")
        .arg(f.family())
        .arg(f.pointSizeF())
        .arg(f.bold() ? QStringLiteral(" bold") : QString())
        .arg(f.underline() ? QStringLiteral(" underlined") : QString());
}

// A control's place in twips within its window, as a window table gives it. A width
// or height of 0 marks a control sized by its text, whose size is not checked there
// (only that it shows at all). An empty control name stands for the window's inside.
inline void checkPlace(Form *form, const QString &control, const QRect &place)
{
    QVERIFY2(form, "the window is not loaded");
    const QRect expected = twips::rect(place.x(), place.y(), place.width(), place.height());
    if (control.isEmpty()) {
        QCOMPARE(form->size(), expected.size());
        return;
    }
    QWidget *w = form->findChild<QWidget *>(control);
    QVERIFY2(w, qPrintable(control));
    QRect actual(w->mapTo(form, QPoint(0, 0)), w->size());
    if (place.width() == 0 && place.height() == 0)
        QVERIFY(!actual.isEmpty());
    if (place.width() == 0)
        actual.setWidth(expected.width());
    if (place.height() == 0)
        actual.setHeight(expected.height());
    QCOMPARE(actual, expected);
}

// One control row of a window table: its place (as for checkPlace; QRect() when the
// table leaves it to a test of its own), its text, tool tip and font as textOf(),
// toolTip() and fontText() give them (null: not checked).
inline void checkControl(Form *form, const QString &control, const QRect &place, const QString &text,
                         const QString &toolTip, const QString &font)
{
    QVERIFY2(form, "the window is not loaded");
    QWidget *w = form->findChild<QWidget *>(control);
    QVERIFY2(w, qPrintable(control));
    if (place != QRect()) {
        checkPlace(form, control, place);
        if (QTest::currentTestFailed())
            return;
    }
    if (!text.isNull())
        QCOMPARE(textOf(w), text);
    if (!toolTip.isNull())
        QCOMPARE(w->toolTip(), toolTip);
    if (!font.isNull())
        QCOMPARE(fontText(w->font()), font);
}
