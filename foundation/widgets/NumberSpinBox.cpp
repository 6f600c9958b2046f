#include "foundation/widgets/NumberSpinBox.h"

#include "foundation/NumericHelpers.h"
#include "foundation/QzanNumberText.h"
#include "foundation/widgets/NumberEntry.h"

#include <QKeyEvent>
#include <QLineEdit>

NumberSpinBox::NumberSpinBox(QWidget *parent)
    : QDoubleSpinBox(parent)
{
}

QValidator::State NumberSpinBox::validate(QString &text, int &) const
{
    return refusalOf(text, QString()).isEmpty() ? QValidator::Acceptable : QValidator::Intermediate;
}

double NumberSpinBox::valueFromText(const QString &text) const
{
    double number = value();
    parseNumberText(text, number);
    return roundToDecimals(number, decimals());
}

void NumberSpinBox::fixup(QString &) const
{
    // The spin box's own fixup takes the language's thousands separators out of the text.
}

QString NumberSpinBox::textFromValue(double number) const
{
    return QString::number(number, 'f', decimals());
}

QString NumberSpinBox::refusal(const QString &field) const
{
    return refusalOf(cleanText(), field);
}

QString NumberSpinBox::refusalOf(const QString &text, const QString &field) const
{
    double number = 0;
    if (!parseNumberText(text, number))
        return notANumberRefusal(field, text);
    if (number < minimum() || number > maximum())
        return outsideRangeRefusal(field, text, textFromValue(minimum()), textFromValue(maximum()));
    return QString();
}

void NumberSpinBox::focusOutEvent(QFocusEvent *event)
{
    // The spin box's own handling would put the last value back in place of the refused text.
    if (!hasAcceptableInput()) {
        lineEdit()->event(event);
        QWidget::focusOutEvent(event);
        return;
    }
    QDoubleSpinBox::focusOutEvent(event);
}

void NumberSpinBox::keyPressEvent(QKeyEvent *event)
{
    // Enter goes to the dialog's default button with the text as it is.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !hasAcceptableInput()) {
        event->ignore();
        return;
    }
    QDoubleSpinBox::keyPressEvent(event);
}
