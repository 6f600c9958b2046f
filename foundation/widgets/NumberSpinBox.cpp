#include "foundation/widgets/NumberSpinBox.h"

#include "foundation/NumericHelpers.h"
#include "foundation/QzanNumberText.h"
#include "foundation/widgets/NumberEntry.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {

// What is refused of a spin box's text: not a number of the form (a whole one where whole is set),
// or a number outside [minimum, maximum], which the box shows as minimumText and maximumText.
QString spinBoxRefusal(const QString &text, const QString &field, bool whole, double minimum, double maximum,
                       const QString &minimumText, const QString &maximumText)
{
    double number = 0;
    if (!isNumberText(text, whole) || !parseNumberText(text, number))
        return notANumberRefusal(field, text);
    if (number < minimum || number > maximum)
        return outsideRangeRefusal(field, text, minimumText, maximumText);
    return QString();
}

// Focus leaving a box with a refused text: the box's own handling would put the last value back in
// place of the text, so only its line edit and the widget hear of it. False for a text the box
// takes, which the box's own handling then gets.
bool keepRefusedTextOnLeaving(QAbstractSpinBox &box, QFocusEvent *event)
{
    if (box.hasAcceptableInput())
        return false;
    if (auto *edit = box.findChild<QLineEdit *>())
        edit->event(event);
    return true;
}

// Enter goes to the dialog's default button with a refused text as it is.
bool passEnterWithRefusedText(const QAbstractSpinBox &box, QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !box.hasAcceptableInput()) {
        event->ignore();
        return true;
    }
    return false;
}

} // namespace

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
    return spinBoxRefusal(text, field, false, minimum(), maximum(), textFromValue(minimum()),
                          textFromValue(maximum()));
}

void NumberSpinBox::focusOutEvent(QFocusEvent *event)
{
    if (keepRefusedTextOnLeaving(*this, event))
        QWidget::focusOutEvent(event);
    else
        QDoubleSpinBox::focusOutEvent(event);
}

void NumberSpinBox::keyPressEvent(QKeyEvent *event)
{
    if (!passEnterWithRefusedText(*this, event))
        QDoubleSpinBox::keyPressEvent(event);
}

WholeNumberSpinBox::WholeNumberSpinBox(QWidget *parent)
    : QSpinBox(parent)
{
}

QValidator::State WholeNumberSpinBox::validate(QString &text, int &) const
{
    return refusalOf(text, QString()).isEmpty() ? QValidator::Acceptable : QValidator::Intermediate;
}

int WholeNumberSpinBox::valueFromText(const QString &text) const
{
    bool whole = false;
    const int number = text.trimmed().toInt(&whole, 10);
    return whole ? number : value();
}

QString WholeNumberSpinBox::textFromValue(int number) const
{
    return QString::number(number);
}

void WholeNumberSpinBox::fixup(QString &) const {}

QString WholeNumberSpinBox::refusal(const QString &field) const
{
    return refusalOf(cleanText(), field);
}

QString WholeNumberSpinBox::refusalOf(const QString &text, const QString &field) const
{
    return spinBoxRefusal(text, field, true, minimum(), maximum(), textFromValue(minimum()),
                          textFromValue(maximum()));
}

void WholeNumberSpinBox::focusOutEvent(QFocusEvent *event)
{
    if (keepRefusedTextOnLeaving(*this, event))
        QWidget::focusOutEvent(event);
    else
        QSpinBox::focusOutEvent(event);
}

void WholeNumberSpinBox::keyPressEvent(QKeyEvent *event)
{
    if (!passEnterWithRefusedText(*this, event))
        QSpinBox::keyPressEvent(event);
}
