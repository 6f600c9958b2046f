#pragma once

#include "components/CFinSet.h"

// A ring tail: a short tube around the aft body, held by flat struts from the body surface out to
// the ring. It is a fin set whose fins are the struts: their count, thickness, edge and material
// are the user's, while their planform is derived from the ring at every recalculation
// (rectangular, as long as the ring, unswept, from the body surface to the ring's outer surface).
// Mass and CG combine struts and tube; the normal force comes from an empirical ring-tail model
// over the ratio of ring diameter to reference diameter. The common Material, Density and
// DensityType are the struts'; the Tube* values are the ring's. Lengths are stored in mm.
class CRingTail : public CRocketPartOf<CRingTail, CFinSet>
{
public:
    static const char *const kXmlName; // "RingTail"
    static constexpr const char *kClassName = "CRingTail";
    static const QzanElementSpecTable &specTable();

    CRingTail();
    explicit CRingTail(CRocket *rocket);

    // "RingTail".
    void nameSuffix(QString &text) const override;
    // The fin set's checks on the struts, then a positive OD above the ID and a positive length.
    bool validate() override;
    // The common scaling, then Thickness, OD, ID and Len.
    bool scaleBy(double factor) override;

    void resetToDefaults(bool includeBase = true) override;

    // 7, the tubes.
    int partsDatabaseKind() const override;
    // Record fields from 3 on: length unit, ID, OD, Len, tube material, strut thickness, strut
    // material, strut count, known CG, mass unit, known mass.
    bool readDatabaseRecord(CPartsDatabase &database, bool useCurrentRecord) override;
    // Writes the record fields and stores the record in the database.
    bool writeDatabaseRecord(CPartsDatabase &database) const override;
    void databaseFileName(QString &text) const override;
    // No cut-out contribution.
    void lateralArea(double &centroid, double &area, int unit) override;
    // The Barrowman values.
    void orvexCP(double &xn, double &cna, double angle, int unit) override;
    // The ring-tail model against the rocket's front diameter, its stage length and the nose cone's
    // stored Barrowman values; nothing without a nose cone in the upper stage.
    void barrowmanCP(double &xn, double &cna, int unit) override;
    double axialLength(int unit) const override;
    // "OD: … , ID: … , Len: …", the location on a body tube, "\r\n".
    int appendDescription(QString &text) const override;
    // While Recalculate is set: the struts from the ring, their mass properties as a fin set, then
    // mass, CG, surfaces and, when asked, radii of gyration of struts and tube together.
    bool calculateMass(bool alsoInertia) override;
    // Struts and ring together (CalcMass, CalcCG): a known mass and CG stand for the struts alone,
    // so the ring still weighs.
    double mass(int unit) const override;
    double cg(int unit) const override;
    // Defaults and the part type; the name stays.
    void initialise() override;

    void setTubeMaterial(const char *material) { m_tubeMaterial = QString::fromLocal8Bit(material); markChanged(); }
    void setTubeMaterial(const QString &material) { m_tubeMaterial = material; markChanged(); }
    // Sets TubeMaterial and, when asked and the material is found, its density and density type.
    void changeTubeMaterial(const QString &material, bool lookUp);
    double od(int unit = LengthUnit::Millimeter) const override;
    void setOD(double value, int unit = LengthUnit::Millimeter);
    double id(int unit = LengthUnit::Millimeter) const;
    void setID(double value, int unit = LengthUnit::Millimeter);
    double len(int unit = LengthUnit::Millimeter) const override;
    void setLen(double value, int unit = LengthUnit::Millimeter);
    double tubeDensity() const { return m_tubeDensity; }
    void setTubeDensity(double density) { m_tubeDensity = density; markChanged(); }
    int32_t tubeDensityType() const { return m_tubeDensityType; }
    void setTubeDensityType(int32_t type) { m_tubeDensityType = type; markChanged(); }
    QString tubeMaterial() const { return m_tubeMaterial; }

    // The strut planform from the ring and the body under it: no sweep, root and tip chord Len,
    // semi-span OD/2 less the body radius.
    void deriveStruts();

private:
    friend ElementTable;
    // The member behind one of the class's own elements.
    QzanElementMember ownMember(int index) const;

    double m_od = 0;
    double m_id = 0;
    double m_len = 0;
    double m_tubeDensity = 0;
    int32_t m_tubeDensityType = 0;
    QString m_tubeMaterial;
};

using CRingTail_ParseState = CRocketPartOf_ParseState<CRingTail>;
