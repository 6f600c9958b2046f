/*
 * Replaces the editors that item views open for double, int and unsigned int data with a line
 * edit. The factory installed at the end hands out NumberItemEdit for these types and passes the
 * others to the factory it wraps. The view's delegate then fills the editor and reads it back
 * through the property named by valuePropertyName, which ends in setNumber and number.
 */
#include "foundation/widgets/NumberItemEditors.h"

#include "foundation/QzanNumberText.h"
#include "foundation/widgets/NumberEntry.h"

#include <QItemEditorFactory>

namespace {

// Qt's default editors but for the numbers NumberItemEdit edits.
class NumberItemEditorFactory : public QItemEditorFactory
{
public:
    explicit NumberItemEditorFactory(const QItemEditorFactory *qtFactory)
        : m_qtFactory(qtFactory)
    {
    }

    QWidget *createEditor(int userType, QWidget *parent) const override
    {
        if (NumberItemEdit::edits(userType))
            return new NumberItemEdit(userType, parent);
        return m_qtFactory->createEditor(userType, parent);
    }

    QByteArray valuePropertyName(int userType) const override
    {
        // Must match the Q_PROPERTY name in NumberItemEdit, by which the delegate finds the value.
        if (NumberItemEdit::edits(userType))
            return QByteArrayLiteral("number");
        return m_qtFactory->valuePropertyName(userType);
    }

private:
    const QItemEditorFactory *m_qtFactory;
};

bool isWhole(int type)
{
    return type == QMetaType::Int || type == QMetaType::UInt;
}

} // namespace

bool NumberItemEdit::edits(int type)
{
    return type == QMetaType::Double || isWhole(type);
}

NumberItemEdit::NumberItemEdit(int type, QWidget *parent)
    : QLineEdit(parent)
    , m_type(type)
    , m_number(type, nullptr)
{
    setFrame(false);
    if (isWhole(type)) {
        auto *validator = new WholeNumberTextValidator(this);
        // Bars the minus sign, as an unsigned cell cannot hold a negative number.
        if (type == QMetaType::UInt)
            validator->setBottom(0);
        setValidator(validator);
    } else {
        setValidator(new NumberTextValidator(this));
    }
}

QVariant NumberItemEdit::number() const
{
    // An unsigned cell holding 3000000000 shows that text, which is beyond the int range and so
    // not acceptable; leaving the editor then returns the number last set, unchanged.
    if (!hasAcceptableInput())
        return m_number;
    const QString typed = text().trimmed();
    if (m_type == QMetaType::Int)
        return typed.toInt();
    if (m_type == QMetaType::UInt)
        return typed.toUInt();
    double value = 0;
    parseNumberText(typed, value);
    return value;
}

void NumberItemEdit::setNumber(const QVariant &number)
{
    m_number = number;
    m_number.convert(m_type);
    setText(isWhole(m_type) ? m_number.toString() : formatNumberText(m_number.toDouble()));
}

void editNumbersOfItemViewsAsWritten()
{
    // Once: the factory set before is deleted when another is set.
    static bool installed = false;
    // A second run would wrap the factory of the first and then have it deleted, leaving
    // m_qtFactory pointing at nothing.
    if (installed)
        return;
    installed = true;
    QItemEditorFactory::setDefaultFactory(new NumberItemEditorFactory(QItemEditorFactory::defaultFactory()));
}
