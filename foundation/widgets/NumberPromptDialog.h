#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

// The box of the prompt service's number and whole-number inputs: a label and a field whose text is
// read as every number field reads it (parseNumberText), whatever the language setting. OK refuses
// a text that is not such a number, or a number outside the range, naming the field in a message;
// the box then stays open with the text as typed.
class NumberPromptDialog : public QDialog
{
    Q_OBJECT
public:
    // A decimal number within [minimum, maximum] (a whole one when whole is set); the value is shown
    // with the decimals, a number typed is taken as typed.
    NumberPromptDialog(QWidget *parent, const QString &title, const QString &label, double value, double minimum,
                       double maximum, int decimals, bool whole);

    // The number taken by OK.
    double value() const { return m_value; }
    QLineEdit *field() const { return m_numberEdit; }

    void accept() override;

private:
    // What OK says of the text; empty when it is a number inside the range, which is then taken.
    QString refusal();

    QLabel *m_label;
    QLineEdit *m_numberEdit;
    double m_value;
    double m_minimum;
    double m_maximum;
    int m_decimals;
    bool m_whole;
};
