#pragma once

#include "foundation/widgets/UIEditValue.h"

#include <limits>

// A count in a line edit: whole numbers from the minimum (1 unless given) up to the maximum (none unless
// given) only. Other text stays in the edit, marked with the refusal, and the part keeps its count;
// OK names it with the refusal.
class CCountEditValue : public UIEditValue
{
    Q_OBJECT
public:
    // refusal is what is said of a text that is not a count within [minimum, maximum].
    CCountEditValue(QWidget *parent, const QString &name, QLineEdit *edit, int *value, const QString &refusal,
                    int minimum = 1, int maximum = std::numeric_limits<int>::max());

    QString refusalOf(const QString &field, const QString &text) const override;

protected:
    bool acceptsText(const QString &text) const override;

private:
    QString m_refusal;
    int m_minimum;
    int m_maximum;
};
