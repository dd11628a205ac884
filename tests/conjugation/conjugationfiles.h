#pragma once
// Conjugation files for the tests of the conjugation windows.
#include "support/fixture.h"

#include <QList>
#include <QStringList>
#include <QTest>

// One group in the order of the table's columns: Infinitiv, Uebers, Je, Tu, Il/Elle,
// Nous, Vous, Ils/Elles.
using Group = QStringList;

inline void makeConjugationFile(const Fixture &fx, const QString &name, const QList<Group> &groups)
{
    fx.exec(QStringLiteral("CREATE TABLE \"%1\" ([Infinitiv] Text(50), [Uebers] Text(50), [Je] Text(50), "
                           "[Tu] Text(50), [Il/Elle] Text(50), [Nous] Text(50), [Vous] Text(50), "
                           "[Ils/Elles] Text(50))")
                .arg(name));
    fx.exec(QStringLiteral("INSERT INTO \"TabName2\" VALUES (?)"), {name});
    for (const Group &g : groups) {
        QVariantList values;
        for (const QString &v : g)
            values.append(v);
        fx.exec(QStringLiteral("INSERT INTO \"%1\" VALUES (?, ?, ?, ?, ?, ?, ?, ?)").arg(name), values);
    }
}

// Real verbs with the accents a pupil needs.
inline const QList<Group> &frenchVerbs()
{
    static const QList<Group> verbs{
        {QStringLiteral("préférer"), QStringLiteral("bevorzugen"), QStringLiteral("préfère"), QStringLiteral("préfères"),
         QStringLiteral("préfère"), QStringLiteral("préférons"), QStringLiteral("préférez"), QStringLiteral("préfèrent")},
        {QStringLiteral("être"), QStringLiteral("sein"), QStringLiteral("suis"), QStringLiteral("es"), QStringLiteral("est"),
         QStringLiteral("sommes"), QStringLiteral("êtes"), QStringLiteral("sont")},
        {QStringLiteral("commencer"), QStringLiteral("anfangen"), QStringLiteral("commence"), QStringLiteral("commences"),
         QStringLiteral("commence"), QStringLiteral("commençons"), QStringLiteral("commencez"), QStringLiteral("commencent")},
        {QStringLiteral("connaître"), QStringLiteral("kennen"), QStringLiteral("connais"), QStringLiteral("connais"),
         QStringLiteral("connaît"), QStringLiteral("connaissons"), QStringLiteral("connaissez"), QStringLiteral("connaissent")},
    };
    return verbs;
}

// Types text key by key, accented letters too, as a keyboard with French letters does.
inline void typeText(QWidget *widget, const QString &text)
{
    for (QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}
