#include "foundation/widgets/UIComboBoxValue.h"

#include "foundation/QzanNumberText.h"
#include "foundation/widgets/WholeText.h"

UIComboBoxValue::UIComboBoxValue(QWidget *parent, const QString &name, QComboBox *box, int *value, bool bitMask)
    : UIDataMapBase(parent, name)
    , m_bitMask(bitMask)
{
    bindValue(TypeInt, value);
    init(box, true);
}

UIComboBoxValue::UIComboBoxValue(QWidget *parent, const QString &name, QComboBox *box, double *value)
    : UIDataMapBase(parent, name)
{
    bindValue(TypeDouble, value);
    init(box, true);
}

UIComboBoxValue::UIComboBoxValue(QWidget *parent, const QString &name, QComboBox *box, QString *value)
    : UIDataMapBase(parent, name, value)
{
    init(box, false);
}

void UIComboBoxValue::init(QComboBox *box, bool withValidator)
{
    m_box = box;
    if (!box)
        return;
    connect(box, QOverload<int>::of(&QComboBox::activated), this, &UIComboBoxValue::selectionChanged);
    if (withValidator && box->isEditable())
        box->setValidator(createValidator());
}

QWidget *UIComboBoxValue::widget() const
{
    return m_box;
}

void UIComboBoxValue::addItem(const QString &text, const QString &value)
{
    if (m_box)
        WholeText::addItem(*m_box, text, ShownLength::Line);
    m_stringValues.append(value);
}

void UIComboBoxValue::addItem(const QString &text, double value)
{
    if (m_box)
        WholeText::addItem(*m_box, text, ShownLength::Line);
    m_doubleValues.push_back(value);
}

void UIComboBoxValue::addItem(const QString &text, int value)
{
    if (m_box)
        WholeText::addItem(*m_box, text, ShownLength::Line);
    m_intValues.push_back(value);
}

void UIComboBoxValue::clear()
{
    if (m_box)
        m_box->clear();
    m_doubleValues.clear();
    m_intValues.clear();
    m_longValues.clear();
    m_stringValues.clear();
}

bool UIComboBoxValue::selectEntry(int entry)
{
    if (entry < 0 || entry >= m_box->count())
        return false;
    m_box->setCurrentIndex(entry);
    return true;
}

bool UIComboBoxValue::entryDouble(int entry, double &value) const
{
    if (entry < static_cast<int>(m_doubleValues.size())) {
        value = m_doubleValues[entry];
        return true;
    }
    return parseNumberText(m_box->itemText(entry), value);
}

bool UIComboBoxValue::Value_to_GUI()
{
    if (!m_box || !isBound(type()))
        return false;
    switch (type()) {
    case TypeString:
        return showString();
    case TypeDouble:
        return showDouble();
    case TypeInt:
        return showInt();
    case TypeLong:
        return showLong();
    default:
        return false;
    }
}

bool UIComboBoxValue::showString()
{
    const QString value = bound<QString>();
    const int entry = m_stringValues.indexOf(value);
    if (entry >= 0 && selectEntry(entry))
        return true;
    // An editable box shows the value as typed text, so that it reads back unchanged.
    if (m_box->isEditable()) {
        WholeText::setEditText(*m_box, value, ShownLength::Line);
        return true;
    }
    if (value.isEmpty() || m_box->count() == 0)
        return true;
    WholeText::setItemText(*m_box, 0, value, ShownLength::Line);
    m_box->setCurrentIndex(0);
    return true;
}

bool UIComboBoxValue::showDouble()
{
    const double value = bound<double>();
    for (int entry = 0; entry < m_box->count(); ++entry) {
        double entryValue = 0;
        if (entryDouble(entry, entryValue) && entryValue == value)
            return selectEntry(entry);
    }
    return false;
}

bool UIComboBoxValue::showInt()
{
    const int value = bound<int>();
    const int count = static_cast<int>(m_intValues.size());
    if (count == 0)
        return selectEntry(value);
    if (!m_bitMask) {
        for (int entry = 0; entry < count; ++entry) {
            if (m_intValues[entry] == value)
                return selectEntry(entry);
        }
        return false;
    }
    for (int entry = 0; entry < count; ++entry) {
        if (m_intValues[entry] & value)
            return selectEntry(entry);
    }
    for (int entry = 0; entry < count; ++entry) {
        if (m_intValues[entry] == 0)
            return selectEntry(entry);
    }
    return false;
}

bool UIComboBoxValue::showLong()
{
    const int value = bound<qint32>();
    const int count = static_cast<int>(m_longValues.size());
    if (count == 0)
        return selectEntry(value);
    for (int entry = 0; entry < count; ++entry) {
        if (m_longValues[entry] == value)
            return selectEntry(entry);
    }
    return false;
}

bool UIComboBoxValue::GUI_to_Value()
{
    if (!m_box || !isBound(type()))
        return false;
    m_freeText = false;
    // An entry, or a text shown in an editable box, is taken whole, however it is shown.
    const QString text = WholeText::currentText(*m_box);
    const int entry = WholeText::findText(*m_box, text);
    const int current = m_box->currentIndex();
    switch (type()) {
    case TypeString:
        bound<QString>() = entry >= 0 && entry < m_stringValues.size() ? m_stringValues[entry] : text;
        return true;
    case TypeDouble:
        return takeDouble(entry, text);
    case TypeInt:
        takeInt(current);
        return true;
    case TypeLong:
        if (m_longValues.empty())
            setLong(current);
        else if (current >= 0 && current < static_cast<int>(m_longValues.size()))
            setLong(m_longValues[current]);
        return true;
    default:
        return false;
    }
}

bool UIComboBoxValue::takeDouble(int entry, const QString &text)
{
    double value = 0;
    if (entry == -1) {
        // A number typed into an editable box becomes an entry of its own.
        if (!parseNumberText(text, value))
            return false;
        setDouble(value);
        m_freeText = true;
        m_box->addItem(text);
        return true;
    }
    if (entry < static_cast<int>(m_doubleValues.size())) {
        setDouble(m_doubleValues[entry]);
        return true;
    }
    if (!parseNumberText(m_box->itemText(entry), value))
        return false;
    setDouble(value);
    m_freeText = true;
    return true;
}

void UIComboBoxValue::takeInt(int entry)
{
    const int count = static_cast<int>(m_intValues.size());
    if (count == 0) {
        setInt(entry);
        return;
    }
    if (entry < 0 || entry >= count)
        return;
    if (!m_bitMask) {
        setInt(m_intValues[entry]);
        return;
    }
    int value = bound<int>();
    for (int other = 0; other < count; ++other) {
        if (other != entry)
            value &= ~m_intValues[other];
    }
    setInt(value | m_intValues[entry]);
}

void UIComboBoxValue::selectionChanged(int)
{
    GUI_to_Value();
    emit valueChanged();
}
