#include "platform/valuelabel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>

namespace {
const char *const CaptionProperty = "sprachwabeValueCaption";

class ValueLabelInterface : public QAccessibleWidget {
public:
    explicit ValueLabelInterface(QLabel *label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override
    {
        const auto *label = static_cast<const QLabel *>(widget());
        switch (t) {
        case QAccessible::Name: return valueCaption(label) + QStringLiteral(": ") + label->text();
        case QAccessible::Value: return label->text();
        default: return QAccessibleWidget::text(t);
        }
    }
};

QAccessibleInterface *valueLabelFactory(const QString &, QObject *object)
{
    auto *label = qobject_cast<QLabel *>(object);
    if (label && label->property(CaptionProperty).isValid())
        return new ValueLabelInterface(label);
    return nullptr;
}
} // namespace

void exposeValue(QLabel *label, const QString &what)
{
    static const bool installed = [] {
        QAccessible::installFactory(valueLabelFactory);
        return true;
    }();
    Q_UNUSED(installed);
    label->setAccessibleName(QString());
    label->setProperty(CaptionProperty, what);
}

QString valueCaption(const QLabel *label) { return label->property(CaptionProperty).toString(); }

QString withoutAccessKey(const QString &caption)
{
    QString plain;
    plain.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&')) {
            if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&'))
                plain += QLatin1Char('&');
            else
                continue;
            ++i;
            continue;
        }
        plain += caption[i];
    }
    return plain;
}
