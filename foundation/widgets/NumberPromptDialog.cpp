/*
 * Asks for one number and keeps the dialog open until the text is a number inside the range or the
 * user cancels. The validator just guides typing; the decision falls in accept, which calls
 * refusal, marks or clears the field by its result and closes the dialog if there is nothing to
 * refuse. The value passed in stands in m_value until refusal accepts a text and stores its
 * number.
 */
#include "foundation/widgets/NumberPromptDialog.h"

#include "foundation/QzanNumberText.h"
#include "foundation/ShownText.h"
#include "foundation/widgets/NumberEntry.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// The field's name in a message: the label's last paragraph on one line ("Scale factor").
QString nameFromLabel(const QString &label)
{
    // "Enlarges the drawing.\n\nScale factor:" gives "Scale factor". Trimming first keeps blank
    // lines at the end from counting as the last paragraph.
    QString name = label.trimmed().split(QStringLiteral("\n\n")).last().simplified();
    if (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    return name;
}

} // namespace

NumberPromptDialog::NumberPromptDialog(QWidget *parent, const QString &title, const QString &label, double value,
                                       double minimum, double maximum, int decimals, bool whole)
    : QDialog(parent)
    , m_label(new QLabel(shownText(label, TextKind::Written, ShownLength::Line), this))
    , m_numberEdit(new QLineEdit(this))
    , m_value(value)
    , m_minimum(minimum)
    , m_maximum(maximum)
    , m_decimals(whole ? 0 : decimals)
    , m_whole(whole)
{
    setWindowTitle(title);
    m_label->setObjectName(QStringLiteral("numberPromptLabel"));
    // A long label wraps: the dialog stays within the screen.
    m_label->setWordWrap(true);
    m_label->setBuddy(m_numberEdit);
    m_numberEdit->setObjectName(QStringLiteral("numberPromptEdit"));
    // Read again by refusal to name the field in its messages.
    m_numberEdit->setAccessibleName(nameFromLabel(label));
    QValidator *validator = whole ? static_cast<QValidator *>(new WholeNumberTextValidator(m_numberEdit))
                                  : static_cast<QValidator *>(new NumberTextValidator(m_numberEdit));
    // The bottom is set to 0, not to the minimum, because it serves just to bar the minus sign.
    // With a minimum of 5, "3" can be typed and is refused on OK.
    if (minimum >= 0) {
        if (auto *decimal = qobject_cast<QDoubleValidator *>(validator))
            decimal->setBottom(0);
        else if (auto *integer = qobject_cast<QIntValidator *>(validator))
            integer->setBottom(0);
    }
    m_numberEdit->setValidator(validator);
    // The field holds the rounded text, and OK reads the text: 2.345678 with two decimals is shown
    // as 2.35, and OK without typing takes 2.35.
    m_numberEdit->setText(QString::number(value, 'f', m_decimals));
    m_numberEdit->selectAll();
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    layout->addWidget(m_numberEdit);
    layout->addWidget(buttons);
}

void NumberPromptDialog::accept()
{
    const QString refused = refusal();
    // Runs for an accepted text too: the empty reason clears the mark left by an earlier refusal.
    markRefusedField(m_numberEdit, refused);
    if (!refuseEntries(this, windowTitle(), refused.isEmpty() ? QStringList() : QStringList{refused}, m_numberEdit))
        QDialog::accept();
}

QString NumberPromptDialog::refusal()
{
    const QString text = m_numberEdit->text();
    const QString name = m_numberEdit->accessibleName();
    double number = 0;
    // isNumberText checks the form, including that of a whole number; parseNumberText then
    // supplies the value for the range check.
    if (!isNumberText(text, m_whole) || !parseNumberText(text, number))
        return notANumberRefusal(name, text);
    // Both ends belong to the range: with 1 to 10, the numbers 1 and 10 are taken.
    if (number < m_minimum || number > m_maximum)
        return outsideRangeRefusal(name, text.trimmed(), formatNumberText(m_minimum), formatNumberText(m_maximum));
    // Reached after both checks, so a refused text leaves the former value in place.
    m_value = number;
    return QString();
}
