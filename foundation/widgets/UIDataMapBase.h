#pragma once

#include "foundation/QzanColor.h"
#include "foundation/QzanCoordinate.h"
#include "foundation/QzanFontSpec.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>
#include <variant>

class QDialog;
class QValidator;

// Base of the binders that tie one form control to one model variable. A binder is an invisible
// widget that copies the variable into its control (Value_to_GUI), the control into the variable
// (GUI_to_Value), and keeps a copy of the variable for Cancel. The variable is not owned and must
// outlive the binder.
class UIDataMapBase : public QWidget
{
    Q_OBJECT
public:
    // Type of the bound variable.
    enum ValueType : int {
        TypeNone = 0,
        TypeString = 1,
        TypeDouble = 2,
        TypeInt = 3,
        TypeLong = 4, // 32-bit
        TypeBool = 5,
        TypeQColor = 6,
        TypeQFont = 7,
        TypeQzanColor = 8,
        TypeFontSpec = 9,
        TypeCoordinate = 10,
    };

    enum Flag : int {
        BlankWhenZero = 1,
        BlankWhenReadOnly = 2,
        ReadOnly = 4,
        HasOriginalValue = 8, // the saved copy is valid
        IntegerDisplay = 16,
        FixedDecimals = 256,
    };

    // The name is not used; binders keep an empty object name.
    UIDataMapBase(QWidget *parent, const QString &name);
    UIDataMapBase(QWidget *parent, const QString &name, QString *value);
    ~UIDataMapBase() override;

    virtual int flags() const { return m_flags; }
    virtual bool isBlankWhenZero() const { return m_flags & BlankWhenZero; }
    virtual bool isBlankWhenReadOnly() const { return m_flags & BlankWhenReadOnly; }
    virtual bool isReadOnly() const { return m_flags & ReadOnly; }
    virtual bool hasOriginalValue() const { return m_flags & HasOriginalValue; }
    virtual bool isIntegerDisplay() const { return m_flags & IntegerDisplay; }
    virtual bool isFixedDecimals() const { return m_flags & FixedDecimals; }

    virtual void setFlags(int flags) { m_flags = flags; }
    virtual void addFlags(int bits) { m_flags |= bits; }
    virtual void clearFlags(int bits) { m_flags &= ~bits; }

    virtual void setBlankWhenZero(bool on) { setFlag(BlankWhenZero, on); }
    virtual void setBlankWhenReadOnly(bool on) { setFlag(BlankWhenReadOnly, on); }
    virtual void setReadOnly(bool on) { setFlag(ReadOnly, on); }
    virtual void setHasOriginalValue(bool on) { setFlag(HasOriginalValue, on); }
    virtual void setIntegerDisplay(bool on) { setFlag(IntegerDisplay, on); }
    virtual void setFixedDecimals(bool on) { setFlag(FixedDecimals, on); }

    // Shows the variable in the control; the base does nothing and returns false.
    virtual bool Value_to_GUI();
    // Writes the control's state into the variable; the base does nothing and returns false.
    virtual bool GUI_to_Value();
    // The bound control, or null.
    virtual QWidget *widget() const;

    // Puts the saved copy back into the variable; the copy stays, so Cancel can be repeated.
    virtual void restoreOriginalValue();
    // Copies the variable, once per binder: later calls keep the first copy.
    virtual void saveOriginalValue();
    // Whether the variable differs from the saved copy; false without a copy.
    virtual bool isModified() const;

    // Stores the text by type: as it is, as a double, as a base-10 integer, or as a bool (an integer
    // other than 0). A text that is not a number stores 0.
    virtual void setValueFromText(const QString &text);

    // Each writes the variable only when the bound type matches.
    virtual void setDouble(double value); // also the value of a coordinate, keeping its unit
    virtual void setInt(int value);
    virtual void setLong(qint32 value);
    virtual void setBool(bool value);
    virtual void setFont(const QFont &value);
    virtual void setColor(const QColor &value);
    virtual void setQzanColor(const QzanColor &value);
    virtual void setFontSpec(const QzanFontSpec &value);
    virtual void setCoordinate(const QzanCoordinate &value);

    int type() const { return m_type; }
    int decimals() const { return m_decimals; }
    // Sets the decimals of number texts and makes them fixed.
    void setDecimals(int decimals);
    void bindDouble(double *value);

    // The bound value, or the type's default when another type is bound.
    double doubleValue() const; // also a coordinate's value
    int intValue() const;
    QFont fontValue() const;
    QzanColor qzanColorValue() const;
    QzanFontSpec fontSpecValue() const;
    // The value as text: fixed notation with decimals for a double, base 10 for integers, "1" or "0"
    // for a bool, empty for the other types.
    QString valueText() const;

    // A number validator for the bound type (double or integer), owned by the binder; none for
    // other types. Replaces an earlier one. It accepts the numbers of parseNumberText and drops no
    // key typed: every other text is left for OK to refuse.
    QValidator *createValidator();
    QValidator *validator() const { return m_validator.get(); }

    // True while the control holds a text that is not a number (the last GUI_to_Value refused it and
    // left the variable as it was).
    bool holdsRefusedText() const { return m_refusedText.has_value(); }
    // What OK says of that text, naming the field; empty without one.
    QString textRefusal() const;
    // What is said of a refused text of the field: that it is not a number.
    virtual QString refusalOf(const QString &field, const QString &text) const;
    // The field holding that text; null without one.
    QWidget *refusedField() const { return m_refusedText ? m_refusedField.data() : nullptr; }

    // True while the field shows a text typed and not yet taken (as leaving the field takes it).
    virtual bool holdsUntakenText() const { return false; }
    // Takes that text as leaving the field does: a number is written and valueChanged emitted, a
    // text that is not a number is marked.
    virtual void takeUntakenText() {}

signals:
    void valueChanged();

protected:
    void bindValue(int type, void *value);
    // Keeps a refused text of the field and marks the field, or, with no text, clears both.
    void setRefusedText(QWidget *field, const QString &name, const std::optional<QString> &text);
    // fieldLeft runs whenever the field loses the focus, also with a text the field's validator does
    // not accept (which ends no editing).
    void watchLeaving(QWidget *field);
    // Marks the field when it holds a text the binder refuses; nothing here.
    virtual void fieldLeft() {}
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool isBound(int type) const { return m_type == type && m_value; }
    template<class T>
    T &bound() const
    {
        return *static_cast<T *>(m_value);
    }

private:
    using SavedCopy =
        std::variant<std::monostate, QString, double, int, bool, QColor, QFont, QzanColor, QzanFontSpec, QzanCoordinate>;

    void setFlag(int bit, bool on) { on ? addFlags(bit) : clearFlags(bit); }
    SavedCopy copyOfValue() const;
    // The saved copy exists and was taken from a variable of the type now bound.
    bool hasCopyOfBoundValue() const;

    int m_type = TypeNone;
    void *m_value = nullptr;
    SavedCopy m_savedCopy;
    int m_savedType = TypeNone;
    int m_decimals = 2;
    int m_flags = 0;
    std::unique_ptr<QValidator> m_validator;
    std::optional<QString> m_refusedText;
    QString m_refusedFieldName;
    QPointer<QWidget> m_refusedField;
    QPointer<QWidget> m_watchedField;
};

using UIDataMapList = QList<UIDataMapBase *>;

// Operations on a form's binders, in list order. The list is iterated over a copy, so binders may
// be appended during the call.
bool guiToValueAll(const UIDataMapList &binders);
bool valueToGuiAll(const UIDataMapList &binders);
bool saveOriginalValuesAll(const UIDataMapList &binders);
bool restoreOriginalValuesAll(const UIDataMapList &binders);
// True when any binder reports a change; false for an empty list.
bool anyValueModified(const UIDataMapList &binders);
// The refusals of the binders whose fields hold a text that is not a number, in list order.
QStringList textRefusals(const UIDataMapList &binders);
// The first field of the list holding such a text; null without one.
QWidget *firstRefusedField(const UIDataMapList &binders);
// Every field still holding a typed text takes it, as leaving the field would, in list order.
void takeUntakenTexts(const UIDataMapList &binders);
// Whether a field holds a typed text not yet taken.
bool anyUntakenText(const UIDataMapList &binders);
// OK of a dialog, after GUI_to_Value on its binders: while fields hold texts that are not numbers, one
// message names each ("Errors detected:"), the first is shown, and true: the dialog stays open and
// every value keeps what it held.
bool refusesTypedTexts(QWidget *dialog, const QString &title, const UIDataMapList &binders);
// Routes the dialog's OK (its button box's accepted, and every button connected to its accept)
// through refusesTypedTexts over the binders: the dialog is accepted only when none refuses.
void acceptOnlyNumbers(QDialog *dialog, const QString &title, const UIDataMapList &binders);
