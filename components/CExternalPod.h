#pragma once

#include "model/CRocketPartOf.h"

// An external pod: a strap-on body hanging outside the airframe, used for strap-on boosters and
// pylons. The pod has no size or mass of its own; its attached parts (nose cones, body tubes,
// transitions, fin sets and any others) make up its small airframe. Every mass calculation lays
// them out end to end along the pod's axis and, when asked, seats the pod on the surface of its
// parent (RadialLoc) and, on a fin set, at the fin set's angle (RadialAngle). Turning the pod
// about the rocket axis turns its contents with it. There is no constructor taking a rocket: the
// rocket does not create pods.
class CExternalPod : public CRocketPartOf<CExternalPod>
{
public:
    static const char *const kXmlName; // "ExternalPod"
    static constexpr const char *kClassName = "CExternalPod";
    static const QzanElementSpecTable &specTable();

    CExternalPod();

    // The common scaling; the contents are not scaled.
    bool scaleBy(double factor) override;

    void resetToDefaults(bool includeBase = true) override;

    // Empty: pods have no parts database.
    void databaseFileName(QString &text) const override;
    // The sum of the axial lengths of the pod's own attached parts.
    double axialLength(int unit) const override;
    // Lays the contents out; the pod's own mass and CG are never computed. Returns whether
    // Recalculate was set, and clears it.
    bool calculateMass(bool alsoInertia) override;

    // Defaults, the part type.
    virtual void initExternalPod();
    // The largest diameter among the pod's own nose cones, body tubes and transitions; 0 without.
    virtual double maxContentDiameter(int unit) const;
    // Stands the contents end to end from the pod's front in list order, body parts on the pod's
    // axis, and seats the pod on its parent when AutoCalcRadialDistance or AutoCalcRadialAngle is set.
    virtual void layoutContents();
    // Turns the contents about the rocket axis by the angle (rad); false, nothing changed, for an
    // angle of 0 or when no part was turned.
    virtual bool rotateContents(double angle);
    // Turns the parts of the list by the angle; depth is 1 for the pod's own list, where only fin
    // sets turn while AutoCalcRadialAngle is set. Fin sets recompute their mass properties; other
    // parts turn their own attached parts. True when a part was turned.
    virtual bool rotateParts(const CRocketPartList &parts, double angle, int depth);

    bool detachable() const { return m_detachable; }
    void setDetachable(bool on) { m_detachable = on; markChanged(); }
    bool autoCalcRadialDistance() const { return m_autoCalcRadialDistance; }
    void setAutoCalcRadialDistance(bool on) { m_autoCalcRadialDistance = on; markChanged(); }
    bool autoCalcRadialAngle() const { return m_autoCalcRadialAngle; }
    void setAutoCalcRadialAngle(bool on) { m_autoCalcRadialAngle = on; markChanged(); }

private:
    friend ElementTable;
    // The member behind one of the class's own elements.
    QzanElementMember ownMember(int index) const;
    // The distance (mm) of the pod's axis from the rocket axis on the parent: the parent's outer
    // radius (a fin set's tip) plus half the largest content diameter; 0 on another part or none.
    double seatRadius(const CRocketPart *parent) const;

    bool m_detachable = true;
    bool m_autoCalcRadialDistance = true;
    bool m_autoCalcRadialAngle = true;
};

using CExternalPod_ParseState = CRocketPartOf_ParseState<CExternalPod>;
