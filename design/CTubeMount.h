#pragma once

#include "model/CBodyTube.h"

#include <optional>

class CComponentEditor;
class QWidget;
class UICheckBoxValue;
class UIValueWithUnits;

// The motor mount part of the body tube and inside tube editors: the mount check box, the motor
// diameter that fits the tube (shown in millimetres, not typed), loading and unloading motors.
class CTubeMount
{
public:
    // Neither is owned; the editor's dialog holds the widgets.
    CTubeMount(CComponentEditor &editor, CBodyTube *tube);
    ~CTubeMount();

    // Binds "bodyIsMotorMount" and the motor diameter row; appends both binders to the editor's.
    UICheckBoxValue *bindMountBox();
    UIValueWithUnits *bindMotorDiameter();
    // Shows the motor widgets for a mount, hides them otherwise; Unload only while a motor is loaded.
    void showMountWidgets();
    // A ticked box stores the form and fits the motor diameter to the tube.
    void mountStatusChanged();
    // True when the user accepted a motor.
    bool loadEngine(QWidget *parent);
    // Puts the loaded motor aside; false when the mount holds none.
    bool unloadEngine();
    // After a change: the motor diameter shows again when it moved.
    void showChangedDiameter();
    // Keeps the mount's loadout and the loadout it keeps aside as they are now; puts them back.
    void keepLoadout();
    void restoreLoadout();

private:
    CComponentEditor &m_editor;
    CBodyTube *m_tube;
    UIValueWithUnits *m_diameterBinder = nullptr;
    double m_lastMotorDiameter = 0; // mm
    std::optional<CBodyTube::MotorLoadout> m_keptMotors;
};
