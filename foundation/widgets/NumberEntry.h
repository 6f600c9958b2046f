#pragma once

#include <QString>
#include <QDoubleValidator>
#include <QIntValidator>

class QWidget;

// Numbers typed into the fields of both programs: read only in the form number texts are read in
// (parseNumberText: "1250.5", "-3", "1e-05"), whatever the language setting.

// Accept a number of that form (a whole one for the int validator); every other text is Intermediate,
// never Invalid, so no key the user types is dropped: OK refuses such a text, naming its field. With
// a bottom of 0 or more a minus sign cannot be typed.
class NumberTextValidator : public QDoubleValidator
{
    Q_OBJECT
public:
    explicit NumberTextValidator(QObject *parent = nullptr);
    State validate(QString &text, int &position) const override;
    // Leaves the text as typed.
    void fixup(QString &text) const override;
};

class WholeNumberTextValidator : public QIntValidator
{
    Q_OBJECT
public:
    explicit WholeNumberTextValidator(QObject *parent = nullptr);
    State validate(QString &text, int &position) const override;
    // Leaves the text as typed: "1,5" is not made 15.
    void fixup(QString &text) const override;
};

// Whether the text reads as a number of that form (a whole one within the int range where whole is set).
bool isNumberText(const QString &text, bool whole);

// What OK says of a text that is not a number, naming the field.
QString notANumberRefusal(const QString &field, const QString &text);

// What OK says of a number outside the range a field states, naming the field; the number and the
// ends as the field shows them.
QString outsideRangeRefusal(const QString &field, const QString &number, const QString &lowest,
                            const QString &highest);

// The name of a field for a message: its label's text without "&" and the closing ":", else the
// fallback.
QString fieldName(const QWidget *label, const QString &fallback);

// The name of a field for a message: its accessible name, else its label's (fieldName), else, for a
// table's cell, its column's header with its row, else the fallback.
QString nameOfField(const QWidget *field, const QWidget *label, const QString &fallback);

// The label whose buddy the field is, in the field's window; null without one.
const QWidget *labelOf(const QWidget *field);

// Marks a field whose entry is refused, with the reason as its tool tip; an empty reason clears the mark.
void markRefusedField(QWidget *field, const QString &reason);
// Whether the field carries that mark.
bool isMarkedRefused(const QWidget *field);

// Brings the field into sight in its window (the pages holding it become current) and gives it the
// focus with its text selected.
void showField(QWidget *field);

// OK of a dialog whose fields hold entries it refuses: one message naming each field with its reason,
// the first field shown, and true: the dialog stays open. False, saying nothing, without refusals.
bool refuseEntries(QWidget *dialog, const QString &title, const QStringList &refusals, QWidget *firstField);
