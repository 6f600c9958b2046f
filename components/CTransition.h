#pragma once

#include "model/CRocketPartOf.h"

// A tapered body of revolution joining two body sections of different diameters, solid or hollow,
// with a shoulder at either end and, when solid, a core through its whole length. Its side is a
// section of one of the nose shapes: the rear part, of length Len, of an equivalent nose whose
// base diameter is the larger diameter. Positions x run from the front end of the body (0) to its
// rear end (Len); the front shoulder lies ahead of the body. The station, the CG and the CP are
// measured from the front end of the body.
class CTransition : public CRocketPartOf<CTransition>
{
public:
    static const char *const kXmlName; // "Transition"
    static constexpr const char *kClassName = "CTransition";
    static const QzanElementSpecTable &specTable();

    CTransition();
    explicit CTransition(CRocket *rocket);

    void nameSuffix(QString &text) const override;
    bool validate() override;
    // The shroud pattern of a hollow conical transition without shoulders, else the side view.
    std::unique_ptr<QzanSvg> createTemplateSvg() override;
    // Also every diameter and length; not the shape parameter or the equivalent nose.
    bool scaleBy(double factor) override;

    void resetToDefaults(bool includeBase = true) override;

    // 14, the transitions.
    int partsDatabaseKind() const override;
    // Record fields from 3 on: length unit, front shoulder, front diameter, Len, rear diameter, core,
    // rear shoulder, wall, construction, material, known CG, mass unit, known mass, shape, parameter.
    bool readDatabaseRecord(CPartsDatabase &database, bool useCurrentRecord) override;
    // Writes the record fields and stores the record in the database.
    bool writeDatabaseRecord(CPartsDatabase &database) const override;
    void databaseFileName(QString &text) const override;
    // The side trapezoid of the body (unit²) and its centroid from the body's front; no shoulders.
    void lateralArea(double &centroid, double &area, int unit) override;
    // The Barrowman values.
    void orvexCP(double &xn, double &cna, double angle, int unit) override;
    // The body's slices as conical frustums against the rocket's front diameter; a narrowing
    // transition has a negative CNa. No reference diameter gives no contribution.
    void barrowmanCP(double &xn, double &cna, int unit) override;
    // While Recalculate is set: the equivalent nose, mass, CG, surfaces and, when asked, radii of gyration.
    bool calculateMass(bool alsoInertia) override;
    // Len; the shoulders are inside the neighbouring tubes.
    double axialLength(int unit) const override;
    // "Solid transition: ..." or "Hollow transition: ...", then the two body insert lines.
    int appendDescription(QString &text) const override;
    int finishCode() const override;
    // The profile radius at the distance from the body's front.
    double radiusAt(double distance, int unit) const override;
    // FrontDia and RearDia.
    double frontDiameter(int unit = LengthUnit::Millimeter) const override;
    double rearDiameter(int unit = LengthUnit::Millimeter) const override;
    // To the rear end of the rear shoulder.
    void extendToOutline(double &frontMm, double &rearMm) const override;

    // The developed flat pattern of the conical shroud; null when the diameters are equal (no cone).
    virtual std::unique_ptr<QzanSvg> createShroudTemplateSvg();

    double frontDia(int unit = LengthUnit::Millimeter) const;
    void setFrontDia(double value, int unit = LengthUnit::Millimeter);
    double rearDia(int unit = LengthUnit::Millimeter) const;
    void setRearDia(double value, int unit = LengthUnit::Millimeter);
    double len(int unit = LengthUnit::Millimeter) const override;
    void setLen(double value, int unit = LengthUnit::Millimeter);
    void setFinishCode(int32_t code) { m_finishCode = code; }
    double frontShoulderLen(int unit = LengthUnit::Millimeter) const;
    void setFrontShoulderLen(double value, int unit = LengthUnit::Millimeter);
    double rearShoulderLen(int unit = LengthUnit::Millimeter) const;
    void setRearShoulderLen(double value, int unit = LengthUnit::Millimeter);
    // 0 solid, 1 hollow (SolidHollow).
    int32_t constructionType() const { return m_constructionType; }
    void setConstructionType(int32_t type) { m_constructionType = type; markChanged(); }
    double wallThickness(int unit = LengthUnit::Millimeter) const;
    void setWallThickness(double value, int unit = LengthUnit::Millimeter);
    double frontShoulderDia(int unit = LengthUnit::Millimeter) const;
    void setFrontShoulderDia(double value, int unit = LengthUnit::Millimeter);
    double rearShoulderDia(int unit = LengthUnit::Millimeter) const;
    void setRearShoulderDia(double value, int unit = LengthUnit::Millimeter);
    double coreDia(int unit = LengthUnit::Millimeter) const;
    void setCoreDia(double value, int unit = LengthUnit::Millimeter);
    int32_t shapeCode() const override { return m_shapeCode; }
    void setShapeCode(int32_t code) { m_shapeCode = code; markChanged(); }
    double shapeParameter() const { return m_shapeParameter; }
    void setShapeParameter(double value) { m_shapeParameter = value; markChanged(); }
    double equivNoseLen(int unit = LengthUnit::Millimeter) const;
    void setEquivNoseLen(double value, int unit = LengthUnit::Millimeter);
    double equivNoseOffset(int unit = LengthUnit::Millimeter) const;
    void setEquivNoseOffset(double value, int unit = LengthUnit::Millimeter);

    // Finds the equivalent nose (EquivNoseLen, EquivNoseOffset) whose radius at the small end
    // matches the small diameter within 0.001 mm. Nothing changes for a transition without length,
    // or when the shape cannot reach that diameter (validate reports it); returns false then.
    bool findEquivalentNose();
    // The tapered body alone in the length unit: its centroid from the body's front, volume and side area.
    void integrateBody(double &cg, double &volume, double &surface, int unit) const;
    // Body, shoulders and core in the length unit; the centroid from the front of the front shoulder.
    void massProperties(double &cg, double &volume, double &surface, int unit) const;
    // Radius at x from the body's front of a transition of front and rear diameters F and R, length
    // L and equivalent nose of length N and offset O, all in the length unit.
    double profileRadius(double F, double R, double L, double N, double O, double x,
                         int unit = LengthUnit::Millimeter) const;
    // Radii of gyration (m) about cg (m from the front of the front shoulder) for the volume (m³).
    void calculateGyrationRadii(double cgM, double volumeM3);
    // 0 or the core for a solid transition; the outer diameter less twice the wall for a hollow one.
    double innerDiameterAt(double distance, int unit) const;
    double outerDiameterAt(double distance, int unit) const;
    // Defaults, the part type and the name "Transition".
    virtual void initNew();

private:
    friend ElementTable;
    // The member behind one of the class's own elements.
    QzanElementMember ownMember(int index) const;
    bool isHollow() const;
    // The search for the equivalent nose from the stored sizes (mm); false when it does not end
    // within its step limit.
    bool searchEquivalentNose(double &noseLenMm, double &offsetMm) const;
    // The shroud is drawn for a hollow conical transition without shoulders whose diameters differ.
    bool printsShroud() const;

    double m_frontDia = 0;
    double m_rearDia = 0;
    double m_len = 0;
    int32_t m_finishCode = 0;
    double m_frontShoulderLen = 0;
    double m_rearShoulderLen = 0;
    int32_t m_constructionType = 0;
    double m_wallThickness = 0;
    double m_frontShoulderDia = 0;
    double m_rearShoulderDia = 0;
    double m_coreDia = 0;
    int32_t m_shapeCode = 0;
    double m_shapeParameter = 0;
    double m_equivNoseLen = 0;
    double m_equivNoseOffset = 0;
};

using CTransition_ParseState = CRocketPartOf_ParseState<CTransition>;
