#pragma once
#include <QString>
#include <QTest>
#include <QWidget>

// Types as the pupil does, accents and umlauts included (keyClicks knows ASCII only).
inline void type(QWidget *box, const QString &text)
{
    for (QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(box, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}
