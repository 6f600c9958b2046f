#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>

class CBodyTube;
class CRender;
class CRocket;
class CRocketPart;
class cEjectionChargeCalculatorDlg;
class NumberTextValidator;
class QzanView;

// The ejection charge calculator: sizes the black-powder charge that brings a section of a body tube
// to a wanted pressure, against nylon shear pins, and the force on the bulkhead. The user clicks a
// tube in the side view, drags the ends of the region drawn over it, sets the pressure and the pins
// and reads the results in units of their choice. It changes no part of the design, only the stage
// count of the editor views and the option that shows its instructions. Never shown itself; it holds
// the dialog and its drawing while the calculator runs.
class cEjectionChargeCalculatorDlgController : public QWidget
{
    Q_OBJECT
public:
    // Shear force of one pin (lbf), by pin type.
    static constexpr double PinForceLbf[] = {21.413, 39.733};
    // The pressure selector's psi entry, which the calculator's own conversions handle.
    static constexpr int Psi = 5;

    cEjectionChargeCalculatorDlgController();
    ~cEjectionChargeCalculatorDlgController() override;

    // Runs the calculator for the rocket when every stage holds a body tube; the shared calculator
    // mode is on while it runs and off on every way out. Returns the dialog's result, 0 when it did
    // not open.
    int OpenDialogue(CRocket *pRocket);
    // True when every stage of the rocket holds a body tube; otherwise says why and answers false.
    bool checkRocket();

    // Converts a pressure between the selector's units (5 psi); with showRange the unit becomes the
    // current one and its valid range, 8 to 15 psi in that unit, is shown.
    double convertPressureWithRange(int from, int to, double value, bool showRange);
    // A length between the result selectors' codes: 0 in, 1 mm, 2 ft, 3 or 6 cm; 4 and 5 stay.
    static double convertComboLength(int from, int to, double value);
    // The pressure typed, converted to psi.
    void setPressureFromText(const QString &text);

    cEjectionChargeCalculatorDlg *dialog() const { return m_dialog; }
    CRender *drawing() const { return m_drawing.get(); }
    double rangeMin() const { return m_rangeMin; }
    double rangeMax() const { return m_rangeMax; }
    int pressureUnit() const { return m_pressureUnit; }
    // The last results before display rounding: grams, newtons, and the tube in display units.
    double blackPowderGrams() const { return m_blackPowderGrams; }
    double bulkheadForce() const { return m_bulkheadForce; }
    double diameter() const { return m_diameter; }
    double length() const { return m_length; }
    double volume() const { return m_volume; }
    QString instruction() const { return m_instruction; }

public slots:
    void viewStages1();
    void viewStages2();
    void viewStages3();
    void partLostFocus();
    void isMouseTrackingOn(bool on);
    void handle2DZoom();
    void partSelected(CRocketPart *pPart, bool fEditWindow);
    void updatePressureTextOnSliderChange(int value);
    void updatePressureSliderOnTextChange(const QString &text);
    void updateVolumeOfBP(int value);
    void desIntPressureChanged(const QString &text);
    double getDesiredInternalPressure() const { return m_desiredPressure; }
    void pressureUnitChanged(int index);
    void selectedBodyTubeLengthUnitChanged(int index);
    void selectedBodyTubeDiaUnitChanged(int index);
    void volumeUnitChanged(int index);
    void BlackPowderUnitChanged(int index);
    void shearPinDiameterChanged(int index);
    void numberOfShearPinsChanged(int value);
    void showHideTextToggle(bool on);
    void enablePANZOOM(bool on);

protected:
    // Runs the dialog modally.
    virtual int runDialog();

private:
    void buildDialog();
    void connectControls();
    void setupSideView();
    void recalculate();
    void redrawSideView();
    void updateStageSelector();
    void selectViewStages(int stages);
    // The body tube the drawing has chosen, null when none.
    CBodyTube *selectedTube() const;
    // The charge in the chosen mass unit as shown; "0.0" without one.
    QString chargeText() const;
    void showResults(const QString &blackPowder, const QString &force, const QString &diameter,
                     const QString &length, const QString &volume);
    // The pressure label, red with its range hint when invalid.
    void showPressureValid(bool valid);
    void convertResultLength(int index, int &unit, int powers, QWidget *edit);
    void markParts(const CRocketPart *selected);

    cEjectionChargeCalculatorDlg *m_dialog = nullptr; // owned while the calculator runs
    std::unique_ptr<CRender> m_drawing;
    QzanView *m_view = nullptr; // the dialog's
    CRocket *m_rocket = nullptr; // not owned
    NumberTextValidator *m_pressureValidator = nullptr; // owned by the dialog
    NumberTextValidator *m_valueValidator = nullptr; // owned by the dialog

    int m_pressureUnit = Psi;
    int m_lengthUnit = 0;
    int m_diameterUnit = 0;
    int m_volumeUnit = 0;
    int m_massUnit = 2;
    double m_rangeMin = 8;
    double m_rangeMax = 15;
    double m_desiredPressure = 0; // psi
    // The pressure edit's text while it stands for m_desiredPressure; none while it holds a refused one.
    std::optional<QString> m_pressureShown;
    double m_blackPowderGrams = 0;
    double m_bulkheadForce = 0; // N
    double m_volume = 0;
    double m_length = 0;
    double m_diameter = 0;
    double m_area = 0; // in²
    double m_pinForce = PinForceLbf[0];
    int m_pinCount = 0;
    int m_pinType = 0;
    bool m_panEnabled = false;
    QString m_instruction;
};
