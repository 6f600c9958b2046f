#pragma once

#include "foundation/widgets/UIEditValue.h"

#include <limits>

// A count in a line edit: whole numbers from the minimum (1 unless given) up to the maximum (none unless
// given) only. Other text is refused with a message and the edit shows the count it had, which stays
// in the part.
class CCountEditValue : public UIEditValue
{
    Q_OBJECT
public:
    // refusal is the message shown for text that is not a count within [minimum, maximum].
    CCountEditValue(QWidget *parent, const QString &name, QLineEdit *edit, int *value, const QString &refusal,
                    int minimum = 1, int maximum = std::numeric_limits<int>::max());

    bool GUI_to_Value() override;

public slots:
    void countEdited();

private:
    // False, after the message and with the count shown again, for text that is not a count.
    bool acceptText();

    QPointer<QLineEdit> m_countEdit;
    QString m_refusal;
    int m_minimum;
    int m_maximum;
};
