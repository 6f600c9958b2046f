#pragma once

#include "design/CComponentEditor.h"
#include "design/CTubeMount.h"

class CBodyTube;
class QPushButton;

// What the body tube and inside tube editors share: the tube's diameters and length, and its motor
// mount with the Load and Unload buttons.
class CTubeEditor : public CComponentEditor
{
    Q_OBJECT
public:
    CTubeEditor(CBodyTube *tube, const QString &className);

    // The mount's loadouts are kept with the bound values and put back with them.
    void saveOriginalValues() override;
    void restoreOriginalValues() override;

public slots:
    void setUIFeedback() override;
    virtual void mountStatusChanged();
    virtual void loadEngine();
    virtual void unloadEngine();

protected:
    // Binds "bodyOD", "bodyID" and "bodyLen".
    void bindTubeSizes();
    // Binds the mount box and the motor diameter and connects the two motor buttons.
    void bindMount(QPushButton *load, QPushButton *unload);
    // Recalculates the tube, refreshes with the mask and shows a motor diameter that moved.
    void tubeChanged(int refreshMask);

    CBodyTube *m_tube;
    CTubeMount m_mount;
};
