#pragma once

#include "foundation/widgets/UIDataMapBase.h"

#include <QComboBox>
#include <QPointer>
#include <QStringList>

#include <vector>

// Binds a combo box to an int, a double or a string. Entry i has value i of the list that matches
// the variable's type; with an empty list the entry index (int) or the entry text (string, double)
// is the value. For an int with bitMask the values are bit masks within the variable. A string that
// is no entry's value becomes the text of entry 0, or the typed text of an editable box.
class UIComboBoxValue : public UIDataMapBase
{
    Q_OBJECT
public:
    UIComboBoxValue(QWidget *parent, const QString &name, QComboBox *box, int *value, bool bitMask = false);
    UIComboBoxValue(QWidget *parent, const QString &name, QComboBox *box, double *value);
    UIComboBoxValue(QWidget *parent, const QString &name, QComboBox *box, QString *value);

    QWidget *widget() const override;
    // True when an entry was selected (or, for a string, a text set).
    bool Value_to_GUI() override;
    bool GUI_to_Value() override;

    // Each appends an entry with the text and its value.
    virtual void addItem(const QString &text, const QString &value);
    virtual void addItem(const QString &text, double value);
    virtual void addItem(const QString &text, int value);
    // Empties the box and every value list.
    virtual void clear();

    void addStringItem(const QString &text, const QString &value) { addItem(text, value); }
    void addDoubleItem(const QString &text, double value) { addItem(text, value); }
    void addIntItem(const QString &text, int value) { addItem(text, value); }
    void clearItems() { clear(); }

    bool isBitMask() const { return m_bitMask; }
    // The last GUI_to_Value took a text that is no entry's value.
    bool isFreeText() const { return m_freeText; }

public slots:
    // GUI_to_Value, then valueChanged.
    void selectionChanged(int entry);

private:
    void init(QComboBox *box, bool withValidator);
    bool selectEntry(int entry);
    // The double of an entry: its value, or its text read as a number.
    bool entryDouble(int entry, double &value) const;
    bool showString();
    bool showDouble();
    bool showInt();
    bool showLong();
    bool takeDouble(int entry, const QString &text);
    void takeInt(int entry);

    QPointer<QComboBox> m_box;
    std::vector<double> m_doubleValues;
    std::vector<int> m_intValues;
    std::vector<int> m_longValues;
    QStringList m_stringValues;
    bool m_bitMask = false;
    bool m_freeText = false;
};
