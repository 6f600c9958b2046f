/*
 * Holds the settings of a camera-relative studio light and the VTK kit made from them. The setters
 * just store values without checking ranges; a change reaches the renderer at the next
 * addToRenderer. Copying, comparing and resetting run over the element table, which leaves the VTK
 * kit out.
 */
#pragma once

#include "foundation/QzanElementTableOf.h"

#include <QString>

#include <cstdint>

class vtkLightKit;
class vtkRenderer;

// A studio light: a key light, a fill light, a head light and two back lights placed by angles
// relative to the camera (a VTK light kit). Angles are degrees. A kit owns its VTK kit.
class QzanLightKit : public QzanElementTableOf<QzanLightKit>
{
public:
    static constexpr const char *kXmlName = "LightKit";
    static const QzanElementSpecTable &specTable();

    QzanLightKit();
    ~QzanLightKit() override;

    // A member-wise copy would share m_vtkKit, and both destructors would release the one
    // reference; clone copies the values instead.
    QzanLightKit(const QzanLightKit &) = delete;
    QzanLightKit &operator=(const QzanLightKit &) = delete;

    // The VTK kit with this kit's values, its lights added to the renderer when one is given; null
    // for a switched-off kit. The VTK kit is made once and reused.
    virtual vtkLightKit *addToRenderer(vtkRenderer *renderer);
    // Needs the renderer the lights were added to, and does nothing for null or without a VTK kit.
    // The VTK kit is released, so pointers obtained earlier must not be used afterwards.
    virtual void removeFromRenderer(vtkRenderer *renderer);
    // Borrowed, not a new reference; null before the first successful addToRenderer and after
    // removal.
    vtkLightKit *vtkKit() const { return m_vtkKit; }

    virtual void resetToDefaults();
    // Fills and returns the given target, or a new kit that the caller must delete.
    virtual QzanLightKit *clone(QzanLightKit *target = nullptr) const;
    // Id and name count as well, so two kits with the same lighting but different ids are unequal.
    virtual bool isEqual(const QzanLightKit &other) const;

    int32_t id() const { return m_id; }
    void setId(int32_t id) { m_id = id; }
    QString name() const { return m_name; }
    void setName(const char *name) { m_name = QString::fromUtf8(name); }
    void setName(const QString &name) { m_name = name; }
    bool isSwitchedOn() const { return m_switch; }
    // Takes no lights out of a renderer; switching off just makes later addToRenderer calls return
    // null.
    void setSwitch(bool on) { m_switch = on; }
    double keyIntensity() const { return m_keyIntensity; }
    void setKeyIntensity(double value) { m_keyIntensity = value; }
    double keyToFillRatio() const { return m_keyToFillRatio; }
    // The ratio divides the key intensity, so a larger value gives a dimmer fill light.
    void setKeyToFillRatio(double value) { m_keyToFillRatio = value; }
    double keyToHeadRatio() const { return m_keyToHeadRatio; }
    void setKeyToHeadRatio(double value) { m_keyToHeadRatio = value; }
    double keyToBackRatio() const { return m_keyToBackRatio; }
    void setKeyToBackRatio(double value) { m_keyToBackRatio = value; }
    double keyWarmth() const { return m_keyWarmth; }
    void setKeyWarmth(double value) { m_keyWarmth = value; }
    double fillWarmth() const { return m_fillWarmth; }
    void setFillWarmth(double value) { m_fillWarmth = value; }
    double backWarmth() const { return m_backWarmth; }
    void setBackWarmth(double value) { m_backWarmth = value; }
    double headWarmth() const { return m_headWarmth; }
    void setHeadWarmth(double value) { m_headWarmth = value; }
    bool maintainLuminance() const { return m_maintainLuminance; }
    void setMaintainLuminance(bool on) { m_maintainLuminance = on; }
    double keyElevation() const { return m_keyElevation; }
    void setKeyElevation(double value) { m_keyElevation = value; }
    double keyAzimuth() const { return m_keyAzimuth; }
    void setKeyAzimuth(double value) { m_keyAzimuth = value; }
    double fillElevation() const { return m_fillElevation; }
    void setFillElevation(double value) { m_fillElevation = value; }
    double fillAzimuth() const { return m_fillAzimuth; }
    void setFillAzimuth(double value) { m_fillAzimuth = value; }
    double backElevation() const { return m_backElevation; }
    void setBackElevation(double value) { m_backElevation = value; }
    double backAzimuth() const { return m_backAzimuth; }
    void setBackAzimuth(double value) { m_backAzimuth = value; }

private:
    friend ElementTable;
    // Must list the members in the order of the spec table.
    QzanElementMember ownMember(int index) const;

    int32_t m_id = 0;
    QString m_name;
    bool m_switch = true;
    double m_keyIntensity = 0.8;
    double m_keyToFillRatio = 3.0;
    double m_keyToHeadRatio = 3.0;
    double m_keyToBackRatio = 3.5;
    // In VTK 0.5 is neutral white, lower is bluer and higher is redder, so by default the key
    // light is slightly warm and the fill light slightly cool.
    double m_keyWarmth = 0.6;
    double m_fillWarmth = 0.4;
    double m_backWarmth = 0.5;
    double m_headWarmth = 0.5;
    bool m_maintainLuminance = false;
    double m_keyElevation = 50;
    double m_keyAzimuth = 10;
    double m_fillElevation = -75;
    double m_fillAzimuth = -10;
    double m_backElevation = 0;
    // One angle pair places both back lights: VTK mirrors the azimuth, giving 110 and -110.
    double m_backAzimuth = 110;

    // Stays null until a switched-on kit is first asked for its lights.
    vtkLightKit *m_vtkKit = nullptr; // owned (one reference)
};
