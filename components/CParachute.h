#pragma once

#include "model/CRocketPartOf.h"

// A recovery parachute: one or more identical canopies, round or regular polygons with an
// optional spill hole, on shroud lines, carried packed inside the rocket. It computes its packed
// mass and size, its drag area, the steady descent rate of what it carries down and the canopy
// diameter for a wanted descent rate. It adds nothing to the centre of pressure.
class CParachute : public CRocketPartOf<CParachute>
{
public:
    static const char *const kXmlName; // "Parachute"
    static constexpr const char *kClassName = "CParachute";
    static const QzanElementSpecTable &specTable();

    CParachute();
    explicit CParachute(CRocket *rocket);

    void nameSuffix(QString &text) const override;
    bool validate() override;
    // Also the spill hole, canopy diameter, shroud line length and thickness.
    bool scaleBy(double factor) override;

    void resetToDefaults(bool includeBase = true) override;

    // A material of fixed thickness gives the canopy its thickness.
    bool lookUpMaterialDimension() override;
    // 12, the parachutes.
    int partsDatabaseKind() const override;
    void databaseFileName(QString &text) const override;
    // Record fields from 3 on: length unit, sides, diameter, spill hole, shroud line count and
    // length, shroud line material, thickness, canopy material, mass unit, mass, CG, Cd.
    bool readDatabaseRecord(CPartsDatabase &database, bool useCurrentRecord) override;
    // Writes the record fields and stores the record in the database.
    bool writeDatabaseRecord(CPartsDatabase &database) const override;
    // "<count> parachute(s), Shape: <sides> sided" (or "Round") and the diameters.
    int appendDescription(QString &text) const override;
    // While Recalculate is set: the packed mass of canopies and shroud lines, its CG at half the
    // packed length and, when asked, the radii of gyration of the packed cylinder.
    bool calculateMass(bool alsoInertia) override;

    double dia(int unit = LengthUnit::Millimeter) const;
    void setDia(double value, int unit = LengthUnit::Millimeter);
    double spillHoleDia(int unit = LengthUnit::Millimeter) const;
    void setSpillHoleDia(double value, int unit = LengthUnit::Millimeter);
    // 0 for a round canopy.
    int32_t sideCount() const { return m_sideCount; }
    void setSideCount(int32_t count) { m_sideCount = count; markChanged(); }
    int32_t shroudLineCount() const { return m_shroudLineCount; }
    void setShroudLineCount(int32_t count) { m_shroudLineCount = count; markChanged(); }
    double thickness(int unit = LengthUnit::Millimeter) const;
    void setThickness(double value, int unit = LengthUnit::Millimeter);
    double shroudLineLen(int unit = LengthUnit::Millimeter) const;
    void setShroudLineLen(double value, int unit = LengthUnit::Millimeter);
    int32_t chuteCount() const { return m_chuteCount; }
    void setChuteCount(int32_t count) { m_chuteCount = count; markChanged(); }
    // g/mm.
    double shroudLineMassPerMM() const { return m_shroudLineMassPerMM; }
    void setShroudLineMassPerMM(double gPerMm) { m_shroudLineMassPerMM = gPerMm; markChanged(); }
    QString shroudLineMaterial() const { return m_shroudLineMaterial; }
    void setShroudLineMaterial(const char *text) { m_shroudLineMaterial = QString::fromLocal8Bit(text); }
    void setShroudLineMaterial(const QString &text) { m_shroudLineMaterial = text; }
    double dragCoefficient() const { return m_dragCoefficient; }
    void setDragCoefficient(double cd) { m_dragCoefficient = cd; }
    // The wanted or computed steady descent rate, m/s.
    double descentRate() const { return m_descentRate; }
    void setDescentRate(double rateMs) { m_descentRate = rateMs; }
    // The mass carried down at the last descent computation.
    double calcDescentMass(int unit = MassUnit::Gram) const;
    void setCalcDescentMass(double value, int unit = MassUnit::Gram);

    // Effective drag area (m²): the canopies less their spill holes, or the upper stage's frontal
    // area when that is larger.
    virtual double dragArea() const;
    // ShroudLineMassPerMM from the line density of the material named ShroudLineMaterial; false,
    // nothing changed, when the material database has no such material.
    virtual bool lookUpShroudLineMaterial();
    // Defaults, the part type and the name "Parachute".
    virtual void initialise();
    // Dia / 6 in the length unit.
    virtual double packedLength(int unit) const;
    // The packed canopy's diameter in the length unit, at most 0.8 of the OD of a holding body tube.
    virtual double packedDiameter(int unit) const;

    // The mass the parachute carries down, kept in CalcDescentMass; in kg. 0 without a rocket.
    double calculateDescentMass();
    // DescentRate of the carried mass, 0.01 to 300 m/s; always true.
    bool calculateDescentRate();
    // Dia of the canopies that bring the carried mass down at DescentRate, at least 1 mm. False,
    // with Dia unchanged and the user told why through the prompt service, when no canopy up to
    // 60 in reaches that rate or the rate, Cd, canopy count or side count rule every canopy out.
    bool calculateDiameterForDescentRate();

private:
    friend ElementTable;
    // The member behind one of the class's own elements.
    QzanElementMember ownMember(int index) const;
    // Area of one canopy of diameter d, in the square of d's unit (spill hole not removed).
    double canopyArea(double d) const;
    // Why no diameter can be computed for DescentRate; empty when one can.
    QString diameterRefusal() const;
    // The inside diameter of what holds the packed parachute: a body tube's ID, the smaller end of
    // a transition, else the rocket's front diameter; 0 without a rocket.
    double holderDiameter(int unit) const;

    double m_dia = 0;
    double m_spillHoleDia = 0;
    int32_t m_sideCount = 6;
    int32_t m_shroudLineCount = 6;
    double m_thickness = 0;
    double m_shroudLineLen = 0;
    int32_t m_chuteCount = 1;
    double m_shroudLineMassPerMM = 0;
    QString m_shroudLineMaterial;
    double m_dragCoefficient = 0.75;
    double m_descentRate = 0;
    double m_calcDescentMass = 0;
};

using CParachute_ParseState = CRocketPartOf_ParseState<CParachute>;
