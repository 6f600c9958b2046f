#pragma once

#include "model/CRocketPartOf.h"

// A streamer: one or more rectangular strips that slow the descent, carried rolled up inside the
// rocket. Its drag coefficient follows from the strip's length-to-width ratio; it computes its
// packed mass and the steady descent rate of what it carries down. It adds nothing to the centre
// of pressure.
class CStreamer : public CRocketPartOf<CStreamer>
{
public:
    static const char *const kXmlName; // "Streamer"
    static constexpr const char *kClassName = "CStreamer";
    static const QzanElementSpecTable &specTable();

    CStreamer();
    explicit CStreamer(CRocket *rocket);

    void nameSuffix(QString &text) const override;
    bool validate() override;
    // Also the length, width and thickness.
    bool scaleBy(double factor) override;

    void resetToDefaults(bool includeBase = true) override;

    // A material of fixed thickness gives the strips their thickness.
    bool lookUpMaterialDimension() override;
    // 13, the streamers.
    int partsDatabaseKind() const override;
    void databaseFileName(QString &text) const override;
    // Record fields from 3 on: length unit, length, width, thickness, count, material, CG, mass
    // unit, mass.
    bool readDatabaseRecord(CPartsDatabase &database, bool useCurrentRecord) override;
    // Writes the record fields and stores the record in the database.
    bool writeDatabaseRecord(CPartsDatabase &database) const override;
    // "<count> streamers: " and the strip's length, width and thickness.
    int appendDescription(QString &text) const override;
    // While Recalculate is set: the mass of the strips, their CG at half the width, the drag
    // coefficient (with AutoCalcCd), the descent rate and, when asked, the radii of gyration of
    // the rolled strips.
    bool calculateMass(bool alsoInertia) override;

    double len(int unit = LengthUnit::Millimeter) const override;
    void setLen(double value, int unit = LengthUnit::Millimeter);
    double width(int unit = LengthUnit::Millimeter) const;
    void setWidth(double value, int unit = LengthUnit::Millimeter);
    double thickness(int unit = LengthUnit::Millimeter) const;
    void setThickness(double value, int unit = LengthUnit::Millimeter);
    int32_t streamerCount() const { return m_streamerCount; }
    void setStreamerCount(int32_t count) { m_streamerCount = count; markChanged(); }
    double dragCoefficient() const { return m_dragCoefficient; }
    void setDragCoefficient(double cd) { m_dragCoefficient = cd; }
    // A folded strip has three times the drag coefficient.
    bool isFolded() const { return m_isFolded; }
    void setIsFolded(bool on) { m_isFolded = on; markChanged(); }
    bool autoCalcCd() const { return m_autoCalcCd; }
    void setAutoCalcCd(bool on) { m_autoCalcCd = on; }
    // The computed steady descent rate, m/s.
    double descentRate() const { return m_descentRate; }
    void setDescentRate(double rateMs) { m_descentRate = rateMs; }
    // The mass carried down at the last descent computation.
    double calcDescentMass(int unit = MassUnit::Gram) const;
    void setCalcDescentMass(double value, int unit = MassUnit::Gram);

    // Len × Width of all strips, m².
    virtual double dragArea() const;
    // The diameter of the rolled strips in the length unit.
    virtual double packedDiameter(int unit) const;
    // Defaults, the part type and the name "Streamer".
    virtual void initialise();

    // The drag coefficient of the strip's proportions, tripled when folded; it becomes
    // DragCoefficient when AutoCalcCd is set.
    double calculateDragCoefficient();
    // DescentRate of the mass carried down (kept in CalcDescentMass), 0.001 to 300 m/s; always true.
    bool calculateDescentRate();

private:
    friend ElementTable;
    // The member behind one of the class's own elements.
    QzanElementMember ownMember(int index) const;

    double m_len = 0;
    double m_width = 0;
    double m_thickness = 0;
    int32_t m_streamerCount = 1;
    double m_dragCoefficient = 0.6;
    bool m_isFolded = false;
    bool m_autoCalcCd = true;
    double m_descentRate = 0;
    double m_calcDescentMass = 0;
};

using CStreamer_ParseState = CRocketPartOf_ParseState<CStreamer>;
