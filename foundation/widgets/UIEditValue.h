#pragma once

#include "foundation/widgets/UIDataMapBase.h"
#include "foundation/widgets/UIUnitKindBinding.h"

#include <QLineEdit>
#include <QPointer>

#include <optional>
#include <utility>

// Binds a line edit to an int, a double or a string. The unit kind is recorded for the form; this
// binder shows and reads the value as stored.
class UIEditValue : public UIDataMapBase
{
    Q_OBJECT
public:
    // The int and double forms install a number validator in the edit.
    UIEditValue(QWidget *parent, const QString &name, QLineEdit *edit, int *value);
    UIEditValue(QWidget *parent, const QString &name, QLineEdit *edit, double *value);
    UIEditValue(QWidget *parent, const QString &name, QLineEdit *edit, QString *value);

    QWidget *widget() const override;
    bool Value_to_GUI() override;
    // Writes the edit's text; a text still as Value_to_GUI showed it leaves the variable, so a
    // rounded number is never written back. A number field refuses a text that is not a number, and
    // an empty text unless it shows 0 as blank, keeping its value.
    bool GUI_to_Value() override;
    bool holdsUntakenText() const override;
    void takeUntakenText() override;

    // A number outside [lowest, highest] is refused as a text that is not a number is: it stays in
    // the field, marked, and OK names it with the range.
    void setAcceptedRange(double lowest, double highest);
    // The range of every opacity a user types: 0 (clear) to 1 (opaque).
    void acceptOpacities() { setAcceptedRange(0, 1); }
    QString refusalOf(const QString &field, const QString &text) const override;

    virtual void setUnitKind(int kind, int storedUnit, int displayUnit);
    const UIUnitKindBinding &units() const { return m_units; }
    QString lastText() const { return m_lastText; }

public slots:
    // Connected to editingFinished: takes the text and emits valueChanged; a refused text is marked.
    void editLostFocus();
    // For the form to connect to returnPressed: takes a changed text.
    void editReturnPressed();
    // For the form to connect to textChanged: takes a changed text the validator accepts.
    void editValueChanged(const QString &text);

protected:
    void fieldLeft() override;
    // Marks the field while it holds a text the binder refuses, else clears the mark; true when the
    // text may be taken.
    bool checkText();
    // Whether a number field takes a text other than the one showing its value: a number, or an
    // empty text where 0 shows as blank.
    virtual bool acceptsText(const QString &text) const;

private:
    void init(QLineEdit *edit, bool withValidator);
    void takeText(const QString &text);
    bool refusesText(const QString &text) const;

    QPointer<QLineEdit> m_edit;
    QString m_lastText;
    UIUnitKindBinding m_units;
    // The edit text that shows the variable's current value.
    std::optional<QString> m_syncedText;
    std::optional<std::pair<double, double>> m_acceptedRange;
};
