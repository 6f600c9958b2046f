#include "foundation/widgets/NumberEntry.h"

#include "foundation/QzanNumberText.h"

#include <QCoreApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QVariant>

namespace {

constexpr char kRefusedProperty[] = "refusedEntry";
// The field's own style sheet and tool tip while the mark stands in their place.
constexpr char kStyleProperty[] = "refusedEntryStyle";
constexpr char kToolTipProperty[] = "refusedEntryToolTip";

} // namespace

namespace {

QValidator::State numberTextState(const QString &text, bool whole, bool nonNegative)
{
    if (nonNegative && text.trimmed().startsWith(QLatin1Char('-')))
        return QValidator::Invalid;
    return isNumberText(text, whole) ? QValidator::Acceptable : QValidator::Intermediate;
}

} // namespace

NumberTextValidator::NumberTextValidator(QObject *parent)
    : QDoubleValidator(parent)
{
}

QValidator::State NumberTextValidator::validate(QString &text, int &) const
{
    return numberTextState(text, false, bottom() >= 0);
}

WholeNumberTextValidator::WholeNumberTextValidator(QObject *parent)
    : QIntValidator(parent)
{
}

QValidator::State WholeNumberTextValidator::validate(QString &text, int &) const
{
    return numberTextState(text, true, bottom() >= 0);
}

bool isNumberText(const QString &text, bool whole)
{
    if (!whole) {
        double value = 0;
        return parseNumberText(text, value);
    }
    static const QRegularExpression grammar(QStringLiteral("^\\s*[+-]?[0-9]+\\s*$"));
    bool inRange = false;
    text.trimmed().toInt(&inRange, 10);
    return inRange && grammar.match(text).hasMatch();
}

QString notANumberRefusal(const QString &field, const QString &text)
{
    return QCoreApplication::translate("NumberEntry", "%1: \"%2\" is not a number (numbers are written as 1250.5, "
                                                      "with a point and without thousands separators).")
        .arg(field, text);
}

QString outsideRangeRefusal(const QString &field, const QString &number, const QString &lowest,
                            const QString &highest)
{
    return QCoreApplication::translate("NumberEntry", "%1: %2 is outside its range (%3 to %4).")
        .arg(field, number, lowest, highest);
}

QString fieldName(const QWidget *label, const QString &fallback)
{
    QString field;
    if (const auto *text = qobject_cast<const QLabel *>(label))
        field = text->text();
    field.remove(QLatin1Char('&'));
    field = field.trimmed();
    if (field.endsWith(QLatin1Char(':')))
        field.chop(1);
    return field.isEmpty() ? fallback : field;
}

const QWidget *labelOf(const QWidget *field)
{
    if (!field)
        return nullptr;
    const QList<QLabel *> labels = field->window()->findChildren<QLabel *>();
    for (const QLabel *label : labels) {
        if (label->buddy() == field)
            return label;
    }
    return nullptr;
}

void markRefusedField(QWidget *field, const QString &reason)
{
    if (!field)
        return;
    const bool wasMarked = isMarkedRefused(field);
    if (reason.isEmpty()) {
        if (!wasMarked)
            return;
        field->setProperty(kRefusedProperty, false);
        field->setStyleSheet(field->property(kStyleProperty).toString());
        field->setToolTip(field->property(kToolTipProperty).toString());
        return;
    }
    if (!wasMarked) {
        field->setProperty(kStyleProperty, field->styleSheet());
        field->setProperty(kToolTipProperty, field->toolTip());
        field->setProperty(kRefusedProperty, true);
        field->setStyleSheet(QStringLiteral("background-color: #ffc8c8;"));
    }
    field->setToolTip(reason);
}

bool isMarkedRefused(const QWidget *field)
{
    return field && field->property(kRefusedProperty).toBool();
}
