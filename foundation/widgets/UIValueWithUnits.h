#pragma once

#include "foundation/UnitKind.h"
#include "foundation/widgets/UIDataMapBase.h"

#include <QAbstractSlider>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>

#include <optional>
#include <vector>

// Binds a double (or a coordinate's value) kept in its stored unit to a line edit, a units box and
// optionally a slider or a dial, all showing the value in a display unit. The display unit lives in
// an int owned by the caller, usually shared by every form that shows the quantity.
//
// Use: construct, setWidgets, then one bind operation.
class UIValueWithUnits : public UIDataMapBase
{
    Q_OBJECT
public:
    UIValueWithUnits(QWidget *parent, const QString &name);

    // Each returns false, binding nothing, for a kind that selects no quantity. A null variable binds
    // the binder's own value; a null display-unit variable the binder's own display unit.
    virtual bool bindCoordinateRange(int kind, QzanCoordinate *value, int storedUnit, double minimum,
                                     double maximum, int *displayUnit);
    virtual bool bindCoordinate(int kind, QzanCoordinate *value, int storedUnit, int *displayUnit);
    virtual bool bindDoubleRange(int kind, double *value, int storedUnit, double minimum, double maximum,
                                 int *displayUnit);
    virtual bool bindDouble(int kind, double *value, int storedUnit, int *displayUnit);
    virtual bool bindLength(double *mm, double minimum, double maximum, int *displayUnit);
    virtual bool bindFineLength(double *mm, double minimum, double maximum, int *displayUnit);
    virtual bool bindMass(double *g, double minimum, double maximum, int *displayUnit);
    virtual bool bindForce(double *newtons, double minimum, double maximum, int *displayUnit);
    virtual bool bindVelocity(double *metresPerSecond, double minimum, double maximum, int *displayUnit);
    virtual bool bindAcceleration(double *metresPerSecond2, double minimum, double maximum, int *displayUnit);
    virtual bool bindPressure(double *mmHg, double minimum, double maximum, int *displayUnit);
    virtual bool bindTemperature(double *celsius, double minimum, double maximum, int *displayUnit);
    // The units box offers the SVG length units; the chosen one becomes the coordinate's unit.
    virtual bool bindSvgLength(QzanCoordinate *value);
    // The units box offers the nose shapes; the chosen one is written into shape.
    virtual bool bindShapeParameter(double *value, int *shape);
    virtual bool bindAngle(double *radians, double minimum, double maximum, int *displayUnit);
    virtual bool bindDistance(double *metres, double minimum, double maximum, int *displayUnit);
    virtual bool bindPlainValue(double *value);

    // Attaches the controls; the fourth becomes the slider or the dial by its object name
    // ("slider" or "dial", any case). Returns true.
    virtual bool setWidgets(QWidget *label, QLineEdit *edit, QComboBox *unitsBox, QWidget *sliderOrDial);

    bool Value_to_GUI() override;
    // Writes the edit's number in the stored unit; false, writing nothing, for a text that is not a
    // number. A text still as the binder showed it leaves the variable, so a rounded number is never
    // written back.
    bool GUI_to_Value() override;
    bool holdsUntakenText() const override;
    void takeUntakenText() override;
    void saveOriginalValue() override;
    void restoreOriginalValue() override;

    // The display unit used while no display-unit variable is bound.
    void setDisplayUnits(int unit) { m_ownDisplayUnit = unit; }
    // Clamp the value to the range (wrap an angle on a dial) instead of widening the range.
    void setWrapAround(bool on) { m_keepInRange = on; }
    // Text appended to every unit name of the units box (for a total impulse: "-S").
    void setUnitSuffix(const QString &text);
    QString unitSuffix() const { return m_unitSuffix; }
    // Selects every units-box entry of the unit, as if the user chose it.
    void selectUnits(int unit);

    // A number entered outside the range given to the range bind operations is refused: the range
    // a form states for the field, not the slider's, which grows to show any value.
    void setRefusesOutsideRange(bool on) { m_refusesOutsideRange = on; }
    bool refusesOutsideRange() const { return m_refusesOutsideRange; }
    // True when the user typed or slid the value the variable holds and it lies outside that range.
    bool enteredOutsideRange() const;
    // What is refused, naming the field (its label) and the value, with the range, in the display unit.
    QString rangeRefusal() const;

    int kind() const { return m_kind; }
    int storedUnit() const { return m_storedUnit; }
    int displayUnit() const;
    double displayValue() const { return m_displayValue; }
    double minimum() const { return m_minimum; }
    double maximum() const { return m_maximum; }
    double displayMinimum() const { return m_displayMinimum; }
    double displayMaximum() const { return m_displayMaximum; }
    const std::vector<int> &offeredUnits() const { return m_offeredUnits; }
    // Decimals shown: the fixed decimals, else those of the display unit (4 without a record).
    int displayDecimals() const;
    QWidget *label() const { return m_label; }
    QAbstractSlider *slider() const { return m_slider; }
    QAbstractSlider *dial() const { return m_dial; }

signals:
    void unitsChanged();

public slots:
    void editValueChanged(const QString &text);
    void unitsComboBoxChanged(int entry);
    void sliderChanged(int position);
    void sliderMoved(int position);
    void editLostFocus();
    void editReturnPressed();
    void updateDisplay();

protected:
    void fieldLeft() override;

private:
    bool setUnitKind(int kind);
    // Marks the edit while its text is neither the value shown nor a number, else clears the mark;
    // true when the text may be taken.
    bool checkText();
    void setStatedRange(double minimum, double maximum);
    // The user wrote this stored value into the variable.
    void noteEntered();
    QString shownWithUnit(double stored) const;
    void setDisplayUnit(int unit);
    const UnitDisplaySpec *displayRow() const;
    double convert(double value, int from, int to) const;
    double toStored(double shown) const;
    void convertRangeToDisplay();
    void fillUnitsBox();
    void selectDisplayUnitEntry();
    // Value change per slider position, and the value at position 0.
    double sliderStep() const;
    double sliderOrigin() const;
    void setSliderRange();
    void setSliderPosition();
    double keptInRange(double shown) const;
    bool wrapsAngle() const;
    void showInEdit(double shown);
    QAbstractSlider *positionControl() const { return m_slider ? m_slider.data() : m_dial.data(); }

    int m_kind = UnitKind::None;
    double m_minimum = 0;
    double m_displayMinimum = 0;
    double m_maximum = 1000;
    double m_displayMaximum = 1000;
    int m_rangeUnit = 0; // the display unit of the display range
    int m_storedUnit = 0;
    double m_displayValue = 0;
    int *m_displayUnit = nullptr;
    QPointer<QWidget> m_label;
    QPointer<QLineEdit> m_edit;
    QPointer<QComboBox> m_unitsBox;
    std::vector<int> m_offeredUnits;
    QPointer<QAbstractSlider> m_slider;
    QPointer<QAbstractSlider> m_dial;
    UnitConvertFunction m_conversion = nullptr;
    UnitNameFunction m_unitName = nullptr;
    const UnitDisplayTable *m_displayTable = nullptr;
    int m_lastSliderPosition = -1;
    int m_ownDisplayUnit = 0;
    double m_ownValue = 0;
    int m_savedDisplayUnit = 0;
    bool m_keepInRange = false;
    bool m_changingUnits = false;
    QString m_unitSuffix;
    QString m_name;
    double m_statedMinimum = 0;
    double m_statedMaximum = 0;
    bool m_hasStatedRange = false;
    bool m_refusesOutsideRange = false;
    std::optional<double> m_entered;
    // The edit text that shows the variable's current value.
    std::optional<QString> m_syncedText;
};

// The refusals of the binders of the list that hold a number entered outside their range, in order.
QStringList rangeRefusals(const UIDataMapList &binders);
