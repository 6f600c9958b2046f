#pragma once

#include "foundation/QzanColor.h"
#include "foundation/QzanElementTableOf.h"
#include "foundation/QzanKeywordAttributes.h"

#include <QList>
#include <QString>

#include <cstdint>

class vtkLight;
class vtkRenderer;

// Whether a light is positional (a spot light with a cone): "off" 0, "on" 1.
class QzanLight_positional : public QzanKeywordAttribute
{
public:
    enum : int32_t { Off = 0, On = 1 };
    QzanLight_positional();
};

// The frame of a light: "head" 1, "camera" 2, "scene" 3.
class QzanLight_type : public QzanKeywordAttribute
{
public:
    enum : int32_t { Head = 1, Camera = 2, Scene = 3 };
    QzanLight_type();
};

// One standard light of a light set: each value either its own or, with its use-parent flag set,
// the value of the light above it. A control point gives no light itself; it carries values and a
// switch for the lights below it. Lengths are kept in millimetres, the cone angle in radians.
// A light owns its children and its VTK light.
class QzanLight : public QzanElementTableOf<QzanLight>
{
public:
    static constexpr const char *kXmlName = "Light";
    static const QzanElementSpecTable &specTable();

    // Element indices of the table.
    enum Element : int {
        ElementId,
        ElementFx, ElementFy, ElementFz,
        ElementUseParentFx, ElementUseParentFy, ElementUseParentFz,
        ElementPx, ElementPy, ElementPz,
        ElementUseParentPx, ElementUseParentPy, ElementUseParentPz,
        ElementIntensity, ElementUseParentIntensity,
        ElementColor, ElementUseParentColor,
        ElementSwitch, ElementUseParentSwitch,
        ElementPositional, ElementUseParentPositional,
        ElementConeAngle, ElementUseParentConeAngle,
        ElementType, ElementUseParentType,
        ElementControlPoint,
        ElementName,
        ElementChildren,
        ElementParentLight,
        ElementNoDropZone,
        ElementCountOfLight
    };

    QzanLight();
    ~QzanLight() override;

    QzanLight(const QzanLight &) = delete;
    QzanLight &operator=(const QzanLight &) = delete;

    // The VTK light with the effective values, added to the renderer when one is given; null for a
    // control point, a dark or a switched-off light. The VTK light is made once and reused.
    virtual vtkLight *addToRenderer(vtkRenderer *renderer);
    virtual void removeFromRenderer(vtkRenderer *renderer);
    // The VTK light of the last addToRenderer; null before or after removeFromRenderer.
    vtkLight *vtkLightObject() const { return m_vtkLight; }

    bool elementTextAt(int index, QString &text) const override;
    int32_t setElementTextAt(int index, const QString &text) override;
    void *elementAddress(int index) override;
    int32_t writeChildren(QzanXmlFile &file) const override;
    int32_t writeChildrenB(QzanXmlStream &stream) const override;

    virtual void resetToDefaults();
    // Copies every value into target (a new light when null) and clones the children into it;
    // the copies keep the parent links of what they were copied from.
    virtual QzanLight *clone(QzanLight *target = nullptr) const;
    // Values, children and the presence of a parent equal.
    virtual bool isEqual(const QzanLight &other) const;

    int32_t id() const { return m_id; }
    void setId(int32_t id) { m_id = id; }

    // Lengths in the given length unit (1 millimetres).
    double fx(int unit) const;
    void setFx(double value, int unit);
    double fy(int unit) const;
    void setFy(double value, int unit);
    double fz(int unit) const;
    void setFz(double value, int unit);
    bool useParentFx() const { return m_useParentFx; }
    void setUseParentFx(bool on) { m_useParentFx = on; }
    bool useParentFy() const { return m_useParentFy; }
    void setUseParentFy(bool on) { m_useParentFy = on; }
    bool useParentFz() const { return m_useParentFz; }
    void setUseParentFz(bool on) { m_useParentFz = on; }

    double px(int unit) const;
    void setPx(double value, int unit);
    double py(int unit) const;
    void setPy(double value, int unit);
    double pz(int unit) const;
    void setPz(double value, int unit);
    bool useParentPx() const { return m_useParentPx; }
    void setUseParentPx(bool on) { m_useParentPx = on; }
    bool useParentPy() const { return m_useParentPy; }
    void setUseParentPy(bool on) { m_useParentPy = on; }
    bool useParentPz() const { return m_useParentPz; }
    void setUseParentPz(bool on) { m_useParentPz = on; }

    double intensity() const { return m_intensity; }
    void setIntensity(double value) { m_intensity = value; }
    bool useParentIntensity() const { return m_useParentIntensity; }
    void setUseParentIntensity(bool on) { m_useParentIntensity = on; }

    const QzanColor &color() const { return m_color; }
    QzanColor &color() { return m_color; }
    void setColorRgb(double red, double green, double blue) { m_color.setRgbF(red, green, blue); }
    void setColor(const QzanColor &color) { m_color = color; }
    bool useParentColor() const { return m_useParentColor; }
    void setUseParentColor(bool on) { m_useParentColor = on; }

    bool isSwitchedOn() const { return m_switch; }
    void setSwitch(bool on) { m_switch = on; }
    bool useParentSwitch() const { return m_useParentSwitch; }
    void setUseParentSwitch(bool on) { m_useParentSwitch = on; }

    int32_t positional() const { return m_positional.enumValue(); }
    // A keyword ("on", "off"); anything else changes nothing.
    void setPositionalText(const char *keyword);
    // 1032, changing nothing, for a value that is no keyword value.
    int32_t setPositionalValue(int32_t value);
    void setPositionalAttribute(const QzanLight_positional &attribute) { m_positional = attribute; }
    const QzanLight_positional &positionalAttribute() const { return m_positional; }
    bool useParentPositional() const { return m_useParentPositional; }
    void setUseParentPositional(bool on) { m_useParentPositional = on; }

    // The angle in the given angle unit (0 degrees, 1 radians).
    double coneAngle(int unit) const;
    void setConeAngle(double value, int unit);
    bool useParentConeAngle() const { return m_useParentConeAngle; }
    void setUseParentConeAngle(bool on) { m_useParentConeAngle = on; }

    int32_t type() const { return m_type.enumValue(); }
    void setTypeText(const char *keyword);
    int32_t setTypeValue(int32_t value);
    void setTypeAttribute(const QzanLight_type &attribute) { m_type = attribute; }
    const QzanLight_type &typeAttribute() const { return m_type; }
    bool useParentType() const { return m_useParentType; }
    void setUseParentType(bool on) { m_useParentType = on; }

    bool isControlPoint() const { return m_controlPoint; }
    void setControlPoint(bool on) { m_controlPoint = on; }

    QString name() const { return m_name; }
    void setName(const char *name) { m_name = QString::fromUtf8(name); }
    void setName(const QString &name) { m_name = name; }

    // Deletes the current children, then takes the given lights in order.
    void setChildren(const QList<QzanLight *> &children);
    QList<QzanLight *> &children() { return m_children; }
    const QList<QzanLight *> &children() const { return m_children; }
    void deleteChildren();

    // 1 for a light without a parent, one more per light above it.
    int nestingLevel() const;
    // The levels of the light and its subtree: 1 for a light without children.
    int subtreeLevels() const;

    QzanLight *parentLight() const { return m_parentLight; }
    // Sets the pointer only.
    void assignParentLight(QzanLight *parent) { m_parentLight = parent; }
    // Sets the pointer and relinks the whole subtree below this light.
    void setParentLight(QzanLight *parent);

    bool isNoDropZone() const { return m_noDropZone; }
    void setNoDropZone(bool on) { m_noDropZone = on; }

    // Effective values: the value of the nearest light at or above this one whose use-parent flag
    // is clear; the fixed fallback when there is none.
    double effectiveFx() const;
    double effectiveFy() const;
    double effectiveFz() const;
    double effectivePx() const;
    double effectivePy() const;
    double effectivePz() const;
    double effectiveIntensity() const;
    void effectiveColor(double &red, double &green, double &blue) const;
    bool effectiveSwitch() const;
    bool effectivePositional() const;
    double effectiveConeAngleRadians() const;
    int32_t effectiveType() const;

    // The light whose own switch governs this one (this light or the nearest above it without
    // use-parent-switch) switched on or off and returned; null, changing nothing, when none owns it.
    QzanLight *switchOnOwner();
    QzanLight *switchOffOwner();
    // The governing switch: "-" (translated) and true when no light owns it; else that switch, with
    // "-" for a control point and the translated "On" or "Off" otherwise.
    bool statusText(QString *text) const;

private:
    friend ElementTable;
    QzanElementMember ownMember(int index) const;
    // The nearest light at or above this one whose flag is clear; null when the walk leaves the top.
    const QzanLight *owner(bool QzanLight::*useParent) const;
    QzanLight *switchOwner();

    int32_t m_id = 0;
    double m_fx = 0, m_fy = 0, m_fz = 0;
    bool m_useParentFx = false, m_useParentFy = false, m_useParentFz = false;
    double m_px = 0, m_py = 0, m_pz = 1;
    bool m_useParentPx = false, m_useParentPy = false, m_useParentPz = false;
    double m_intensity = 1;
    bool m_useParentIntensity = false;
    QzanColor m_color;
    bool m_useParentColor = false;
    bool m_switch = true;
    bool m_useParentSwitch = false;
    QzanLight_positional m_positional;
    bool m_useParentPositional = false;
    double m_coneAngle = 0.52; // radians
    bool m_useParentConeAngle = false;
    QzanLight_type m_type;
    bool m_useParentType = false;
    bool m_controlPoint = false;
    QString m_name;
    QList<QzanLight *> m_children; // owned
    QzanLight *m_parentLight = nullptr;
    bool m_noDropZone = false;

    vtkLight *m_vtkLight = nullptr; // owned (one reference)
};
