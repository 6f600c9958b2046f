#pragma once

#include "foundation/widgets/UIEditValue.h"

// A count in a line edit: whole numbers of the minimum (1 unless given) or more only. Other text is refused with a message and
// the edit shows the count it had, which stays in the part.
class CCountEditValue : public UIEditValue
{
    Q_OBJECT
public:
    // refusal is the message shown for text that is not a count.
    CCountEditValue(QWidget *parent, const QString &name, QLineEdit *edit, int *value, const QString &refusal,
                    int minimum = 1);

    bool GUI_to_Value() override;

public slots:
    void countEdited();

private:
    // False, after the message and with the count shown again, for text that is not a count.
    bool acceptText();

    QPointer<QLineEdit> m_countEdit;
    QString m_refusal;
    int m_minimum;
};
