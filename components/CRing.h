#pragma once

#include "model/CRocketPartOf.h"

#include <array>

// One hole drilled through a ring: its centre in the cross-section plane and its diameter.
class DrilledHole
{
public:
    DrilledHole() = default;
    DrilledHole(double holeX, double holeY, double holeDiameter) : x(holeX), y(holeY), diameter(holeDiameter) {}
    DrilledHole(const DrilledHole &) = default;
    DrilledHole &operator=(const DrilledHole &) = default;
    virtual ~DrilledHole() = default;

    double x = 0;
    double y = 0;
    double diameter = 0;
};

// The usages of a ring (UsageCode).
namespace RingUsage {
enum : int32_t { CenteringRing = 0, Bulkhead = 1, EngineBlock = 2, Sleeve = 3, TubeCoupler = 4 };
}

// A ring-shaped internal part: centering ring, bulkhead, engine block, sleeve or tube coupler,
// after UsageCode. With AutoSize on, every recalculation fits the ring to its surroundings: its
// outer diameter to the tube around it, a sleeve's bore to the tube it sits on, and a centering
// ring's drilled holes to the inner tubes that pass through it (the first hole's diameter becomes
// its ID). A ring weighs its face area less its holes, times its length; it has no aerodynamic
// contribution. Lengths are stored in mm.
class CRing : public CRocketPartOf<CRing>
{
public:
    static const char *const kXmlName; // "Ring"
    static constexpr const char *kClassName = "CRing";
    static const QzanElementSpecTable &specTable();
    static constexpr int MaxHoles = 128;

    CRing();
    explicit CRing(CRocket *rocket);
    ~CRing() override;

    // "Ring" and the usage's suffix ("Ring-centering").
    void nameSuffix(QString &text) const override;
    bool validate() override;
    // The drilling template: the disc, its holes and a cross mark on every centre.
    std::unique_ptr<QzanSvg> createTemplateSvg() override;
    // Also OD, ID and Len.
    bool scaleBy(double factor) override;

    // The stored values only; holes and caches stay, and a clone does not copy them.
    void resetToDefaults(bool includeBase = true) override;

    // 15 to 19 by usage, -1 for another code.
    int partsDatabaseKind() const override;
    // Record fields from 3 on: length unit, ID, OD, Len, material, known CG, mass unit, known
    // mass, AutoSize.
    bool readDatabaseRecord(CPartsDatabase &database, bool useCurrentRecord) override;
    // Writes the record fields and stores the record in the database.
    bool writeDatabaseRecord(CPartsDatabase &database) const override;
    // The database of the usage; empty for another code.
    void databaseFileName(QString &text) const override;
    double axialLength(int unit) const override;
    // The usage name, OD, the holes or ID, Len and the location.
    int appendDescription(QString &text) const override;
    // While Recalculate is set: the automatic sizing of the usage, then mass, CG and, when
    // asked, the radii of gyration.
    bool calculateMass(bool alsoInertia) override;
    int finishCode() const override;

    double od(int unit = LengthUnit::Millimeter) const override;
    void setOD(double value, int unit = LengthUnit::Millimeter);
    double id(int unit = LengthUnit::Millimeter) const;
    void setID(double value, int unit = LengthUnit::Millimeter);
    double len(int unit = LengthUnit::Millimeter) const override;
    void setLen(double value, int unit = LengthUnit::Millimeter);
    void setFinishCode(int32_t code) { m_finishCode = code; }
    int32_t usageCode() const override { return m_usageCode; }
    void setUsageCode(int32_t code) { m_usageCode = code; markChanged(); }
    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool on) { m_autoSize = on; markChanged(); }

    // The holes in the length unit: a centering ring's holes in the order found (centres in the
    // rocket's cross-section), any other ring's bore once at (0, 0) when it has one. False when
    // there is no further hole.
    virtual bool firstHole(DrilledHole &hole, int unit);
    virtual bool nextHole(DrilledHole &hole, int unit);
    // The number of holes found by the last hole search.
    virtual int holeCount() const;
    // Inner tubes that the last hole search found beyond MaxHoles and left without a hole.
    int refusedHoleCount() const { return m_refusedHoles; }
    // Appends the usage's name (nothing for another code); returns the text's length.
    virtual int appendUsageName(QString &text) const;
    // Defaults, the part type, an empty name, no holes and no neighbour cache.
    virtual void initRing();
    // The hole search over the rocket's body tubes (CRocket::tubePlaces): every one narrower than the ring that overlaps
    // it axially and whose axis lies inside the ring's rim makes a hole; tubes on one axis share
    // one hole of the largest diameter.
    virtual void collectHoles();
    // A new hole search over the rocket's stage lists, with the ring's present OD.
    virtual void computeHoles();
    // Writes the stations of the parent and of the parts of the list holding it into those
    // parts, when forced or not done yet; true when they hold them.
    virtual bool refreshNeighbourExtents(bool force);
    // OD from the part of the parent's list that spans the ring's station: a body tube's ID, a
    // transition's inside diameter there (when it has one); unchanged otherwise.
    virtual void autoSizeOuterDiameter();
    // A sleeve on a body tube takes the tube's OD as its ID.
    virtual void autoSizeSleeve();

private:
    friend ElementTable;
    // The member behind one of the class's own elements.
    QzanElementMember ownMember(int index) const;
    // The area of the holes through the face (mm²): a sized centering ring's holes, else the bore.
    double holesArea() const;
    // The hole at the index of the iteration, in the length unit; false past the last.
    bool holeAt(int index, DrilledHole &hole, int unit) const;
    void addHole(double xMm, double yMm, double diameterMm);

    double m_od = 0;
    double m_id = 0;
    double m_len = 0;
    int32_t m_finishCode = 0;
    int32_t m_usageCode = 0;
    bool m_autoSize = true;

    // Holes in mm, centres in the rocket's cross-section.
    std::array<DrilledHole, MaxHoles> m_holes;
    int32_t m_holeCount = 0;
    int32_t m_holeIndex = 0;
    int32_t m_refusedHoles = 0;

    // The neighbours of the last refresh (not owned).
    bool m_neighboursValid = false;
    CRocketPart *m_neighbourParent = nullptr;
    CRocketPartList *m_neighbourList = nullptr;

    // The figures of the last hole search (mm): the ring's stations, outer radius and centre.
    double m_searchFront = 0;
    double m_searchBack = 0;
    double m_searchRadius = 0;
    double m_offsetX = 0;
    double m_offsetY = 0;
};

using CRing_ParseState = CRocketPartOf_ParseState<CRing>;
