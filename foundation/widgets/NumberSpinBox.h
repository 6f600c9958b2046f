#pragma once

#include <QDoubleSpinBox>
#include <QSpinBox>

// Spin boxes of numbers in the form 1250.5 under every language setting (the spin boxes of Qt read
// the language's separators: "1,5" is 15 there). They drop no key typed: a text that is not such a
// number, or a number outside the range, stays in sight (also when the focus leaves) for its dialog
// to refuse through refusal().

// Decimal numbers.
class NumberSpinBox : public QDoubleSpinBox
{
    Q_OBJECT
public:
    explicit NumberSpinBox(QWidget *parent = nullptr);

    QValidator::State validate(QString &text, int &position) const override;
    double valueFromText(const QString &text) const override;
    QString textFromValue(double value) const override;
    // Leaves the text as typed.
    void fixup(QString &text) const override;

    // What is refused of the text, naming the field; empty when it is a number inside the range.
    QString refusal(const QString &field) const;

protected:
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString refusalOf(const QString &text, const QString &field) const;
};

// Whole numbers ("3", never "1,5" or "1.5").
class WholeNumberSpinBox : public QSpinBox
{
    Q_OBJECT
public:
    explicit WholeNumberSpinBox(QWidget *parent = nullptr);

    QValidator::State validate(QString &text, int &position) const override;
    int valueFromText(const QString &text) const override;
    QString textFromValue(int value) const override;
    // Leaves the text as typed.
    void fixup(QString &text) const override;

    // What is refused of the text, naming the field; empty when it is a whole number inside the range.
    QString refusal(const QString &field) const;

protected:
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString refusalOf(const QString &text, const QString &field) const;
};
