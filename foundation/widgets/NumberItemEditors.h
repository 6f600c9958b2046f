#pragma once

#include <QLineEdit>
#include <QVariant>

// Numbers in the cells of item views (tables, trees, lists) are edited in the form 1250.5 under every
// language setting. Qt's own editors of a cell's number are spin boxes, which read the language's
// separators ("1,5" is 15 there) and round a decimal number to two places.

// The editor of a cell's number: shows it as formatNumberText writes it and takes a text only as
// parseNumberText reads it (a whole number within the int range where the cell holds one); the number
// keeps the type of the cell's data. A text that is no such number is not taken.
class NumberItemEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(QVariant number READ number WRITE setNumber USER true)
public:
    // The types whose cells it edits: those Qt edits in a spin box (double, int, unsigned int).
    static bool edits(int type);

    NumberItemEdit(int type, QWidget *parent);

    // The number of the text, of the cell's type; the number last set while the text is not one.
    QVariant number() const;
    void setNumber(const QVariant &number);

private:
    int m_type;
    QVariant m_number;
};

// For the life of the application, every item view edits the numbers of its cells in NumberItemEdit
// (its delegate's default editors; other data keeps Qt's). Each program calls it right after making
// its application object.
void editNumbersOfItemViewsAsWritten();
