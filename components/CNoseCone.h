#pragma once

#include "foundation/GPoint.h"
#include "model/CRocketPartOf.h"

#include <QList>

#include <array>

// The component at the tip of a stage: a solid or hollow body of revolution whose side follows one
// of the eight nose shapes (NoseShapeProfiles.h), with an optional cylindrical base extension behind
// the base, an optional shoulder sliding into the next tube and, when solid, an optional core bored
// in from the rear end of the shoulder. Positions run from the tip: body 0..Len, base extension,
// then shoulder. The secant ogive's shape parameter is its ogive radius in mm.
class CNoseCone : public CRocketPartOf<CNoseCone>
{
public:
    static const char *const kXmlName; // "NoseCone"
    static constexpr const char *kClassName = "CNoseCone";
    static const QzanElementSpecTable &specTable();

    CNoseCone();
    explicit CNoseCone(CRocket *rocket);
    ~CNoseCone() override;

    void nameSuffix(QString &text) const override;
    bool validate() override;
    // The side view of body, base extension and shoulder with the axis line.
    std::unique_ptr<QzanSvg> createTemplateSvg() override;
    // Also every length and diameter; not the shape parameter or the points.
    bool scaleBy(double factor) override;

    bool elementTextAt(int index, QString &text) const override;
    int32_t setElementTextAt(int index, const QString &text) override;
    void *elementAddress(int index) override;

    void resetToDefaults(bool includeBase = true) override;
    CRocketPart *clone(CRocketPart *target = nullptr) const override;
    bool isEqual(const CRocketPart &other) const override;

    // 11, the nose cones.
    int partsDatabaseKind() const override;
    // Record fields from 3 on: length unit, Len, BaseDia, shape parameter, shoulder length and OD,
    // wall, shape and construction keywords, material, known CG, mass unit, known mass, base extension.
    bool readDatabaseRecord(CPartsDatabase &database, bool useCurrentRecord) override;
    // Writes the record fields and stores the record in the database.
    bool writeDatabaseRecord(CPartsDatabase &database) const override;
    void databaseFileName(QString &text) const override;
    // Side-profile area (unit²) of body and base extension, and its centroid from the tip.
    void lateralArea(double &centroid, double &area, int unit) override;
    // The Barrowman values.
    void orvexCP(double &xn, double &cna, double angle, int unit) override;
    // CNa 2 at 0.666 Len (cone), 0.5 Len (parabolic) or Len − volume/base area, plus the station.
    void barrowmanCP(double &xn, double &cna, int unit) override;
    // While Recalculate is set: mass, CG from the tip, surfaces and, when asked, radii of gyration.
    bool calculateMass(bool alsoInertia) override;
    // Len + BaseExtensionLen; the shoulder is inside the next tube.
    double axialLength(int unit) const override;
    // "Nose shape: ...", lengths, wall and body insert lines.
    int appendDescription(QString &text) const override;
    int finishCode() const override;
    // profileRadius at the distance from the tip.
    double radiusAt(double distance, int unit) const override;
    // BaseDia; the front is the tip.
    double rearDiameter(int unit = LengthUnit::Millimeter) const override;
    // To the rear end of the shoulder.
    void extendToOutline(double &frontMm, double &rearMm) const override;

    double len(int unit = LengthUnit::Millimeter) const override;
    void setLen(double value, int unit = LengthUnit::Millimeter);
    double baseDia(int unit = LengthUnit::Millimeter) const;
    void setBaseDia(double value, int unit = LengthUnit::Millimeter);
    void setFinishCode(int32_t code) { m_finishCode = code; }
    int32_t shapeCode() const override { return m_shapeCode; }
    void setShapeCode(int32_t code) { m_shapeCode = code; markChanged(); }
    // 0 solid, 1 hollow (SolidHollow).
    int32_t constructionType() const { return m_constructionType; }
    void setConstructionType(int32_t type) { m_constructionType = type; markChanged(); }
    double shoulderLen(int unit = LengthUnit::Millimeter) const;
    void setShoulderLen(double value, int unit = LengthUnit::Millimeter);
    double wallThickness(int unit = LengthUnit::Millimeter) const;
    void setWallThickness(double value, int unit = LengthUnit::Millimeter);
    double shapeParameter() const { return m_shapeParameter; }
    void setShapeParameter(double value) { m_shapeParameter = value; markChanged(); }
    double shoulderOD(int unit = LengthUnit::Millimeter) const;
    void setShoulderOD(double value, int unit = LengthUnit::Millimeter);
    // Deletes the points held and takes over the given ones.
    void setPointList(const QList<GPoint *> &points);
    const QList<GPoint *> &pointList() const { return m_pointList; }
    double baseExtensionLen(int unit = LengthUnit::Millimeter) const;
    void setBaseExtensionLen(double value, int unit = LengthUnit::Millimeter);
    double coreDia(int unit = LengthUnit::Millimeter) const;
    void setCoreDia(double value, int unit = LengthUnit::Millimeter);
    double coreLen(int unit = LengthUnit::Millimeter) const;
    void setCoreLen(double value, int unit = LengthUnit::Millimeter);

    // Radii of gyration (m) about the position ref (m from the tip) for the total volume (m³).
    void calculateGyrationRadii(double refM, double volumeM3);
    // The profile body alone in the length unit: its centroid from the tip, volume and side area.
    void integrateBody(double &cg, double &volume, double &surface, int unit) const;
    // Volume of the solid profile body of base diameter D and length L in the unit's cube.
    double solidVolume(double D, double L, int unit = LengthUnit::Millimeter) const;
    // Radius at x from the tip of the nose's shape with base diameter D and length L, all in the
    // length unit: 0 for D <= 0, L <= 0, x < 0 or an unknown shape, D/2 beyond L.
    double profileRadius(double D, double L, double x, int unit = LengthUnit::Millimeter) const;
    // Appends the shape's name; returns the text's length.
    int appendShapeName(QString &text) const;
    // Defaults, the part type and the name "Nose cone".
    virtual void initNew();

    // The profile of a shape (NoseShape) with its parameter, for noses and transitions: radius at x
    // from the tip of a nose of base diameter D and length L, all in the length unit. A secant
    // ogive's parameter is its ogive radius in mm.
    static double shapeRadius(int32_t shapeCode, double shapeParameter, double D, double L, double x, int unit);

private:
    friend ElementTable;
    // The member behind one of the class's own elements; none for the point list.
    QzanElementMember ownMember(int index) const;
    void deletePoints();
    // Every member the volume, centroid, surface and radii of gyration are formed from.
    using Dimensions = std::array<double, 11>;
    // The sums last formed and the dimensions they were formed for (m, m³, m²).
    struct Integrals
    {
        bool formed = false;
        bool withInertia = false;
        Dimensions dimensions{};
        double volumeM3 = 0;
        double cgM = 0;
        double surfaceM2 = 0;
        double transverseGyrationM = 0;
        double axialGyrationM = 0;
    };
    Dimensions dimensions() const;
    // The sums of the present dimensions, formed again only when they differ from the last ones.
    const Integrals &integrals(bool withInertia);
    bool isHollow() const;
    // The wall of the profile body: WallThickness for a hollow nose, 0 (solid) otherwise.
    double bodyWall(int unit) const;
    // The body takes part in mass and inertia: it has a size and, when hollow, a wall.
    bool hasBody() const;

    double m_len = 0;
    double m_baseDia = 0;
    int32_t m_finishCode = 0;
    int32_t m_shapeCode = 0;
    int32_t m_constructionType = 0;
    double m_shoulderLen = 0;
    double m_wallThickness = 0;
    double m_shapeParameter = 0;
    double m_shoulderOD = 0;
    QList<GPoint *> m_pointList;
    double m_baseExtensionLen = 0;
    double m_coreDia = 0;
    double m_coreLen = 0;
    Integrals m_integrals;
};

using CNoseCone_ParseState = CRocketPartOf_ParseState<CNoseCone>;
