#pragma once

#include "components/CFinSet.h"
#include "foundation/GPoint.h"

#include <QList>

// A fin set whose planform is a free polygon of points drawn on graph paper. The points are held
// in mm: x along the body axis from the root leading edge, y from the root (the body surface). The
// first point is the root trailing edge (root chord, 0), the points run over the trailing edge,
// tip and leading edge, and the last is the root leading edge (0, 0). From the points the set
// derives an equivalent trapezoid (root chord, tip chord, span, sweep), an average chord and the
// average quarter-chord line, so that the fin set's aerodynamics apply. It also keeps the graph
// paper's grid settings per length unit for the fin editor.
class CCustomFinSet : public CRocketPartOf<CCustomFinSet, CFinSet>
{
public:
    static const char *const kXmlName; // "CustomFinSet"
    static constexpr const char *kClassName = "CCustomFinSet";
    static const QzanElementSpecTable &specTable();
    // A valid plan has at most this many points; a design, a catalogue record or a text gives at
    // most its first this many.
    static constexpr int MaxPlanPoints = 128;
    // The length units of the grid settings: in, mm, ft, m, mi, km, cm.
    static constexpr int GridUnitCount = 7;
    enum GridAxis : int { AxisX = 0, AxisY = 1 };

    // The graph paper's grid along one axis in one length unit (sizes in that unit).
    struct GridSettings
    {
        bool autoStep = false;
        int32_t stepCount = 10;
        bool absoluteSteps = false;
        double stepSize = 0;
        double snapSize = 0;
    };

    CCustomFinSet();
    explicit CCustomFinSet(CRocket *rocket);
    ~CCustomFinSet() override;

    void nameSuffix(QString &text) const override;
    void databaseFileName(QString &text) const override;
    // The fin set's checks, then a root edge, 3 to 128 points and no crossed edges.
    bool validate() override;
    // Also every point.
    bool scaleBy(double factor) override;

    bool elementTextAt(int index, QString &text) const override;
    int32_t setElementTextAt(int index, const QString &text) override;
    void *elementAddress(int index) override;

    // The fin set's defaults (with includeBase), no points, and automatic absolute grid steps of
    // size 0 in every unit; the shape code, name and part type stay.
    void resetToDefaults(bool includeBase = true) override;
    CRocketPart *clone(CRocketPart *target = nullptr) const override;
    bool isEqual(const CRocketPart &other) const override;

    // Record fields from 3 on: length unit, root chord, tip chord, span, sweep, thickness, the
    // edge keyword in 10, material, point count and one point per field from 13.
    bool readDatabaseRecord(CPartsDatabase &database, bool useCurrentRecord) override;
    bool writeDatabaseRecord(CPartsDatabase &database) const override;
    // x of the first point; 0 without points.
    double axialLength(int unit) const override;
    // Appends nothing.
    int appendDescription(QString &text) const override;
    // While Recalculate is set and the fins have a thickness: the outline, area, span, mass, CG
    // and the equivalent trapezoid.
    bool calculateMass(bool alsoInertia) override;

    // Every point as (x, y + R), R the body radius under the fin's front.
    void buildPlanform(QVector<QPointF> &points, int unit) const override;
    // From the first point (root) to the second; vertical through a single point; with no points
    // the vertical line at RootChord.
    void trailingEdgeLine(QPointF &tipPoint, QPointF &rootPoint, int unit) const override;
    int appendShapeName(QString &text) const override;
    int appendTipShapeName(QString &text) const override;
    // Defaults, the part type, the name "Custom Fin set", three fins, the free-form shape code and
    // fixed grid steps (10 mm, snap 5 mm, and the like in the other units).
    void initialise() override;
    // maxPointX in the unit.
    double axialExtent(int unit) const override;

    // No two edges of the closed polygon that are not neighbours cross; true for 3 points or fewer.
    bool hasNoCrossedEdges() const;
    double averageChord(int unit = LengthUnit::Millimeter) const { return fromMm(m_averageChord, unit); }
    void setAverageChord(double value, int unit = LengthUnit::Millimeter) { m_averageChord = toMm(value, unit); }
    double effectiveTipChord(int unit = LengthUnit::Millimeter) const { return fromMm(m_effectiveTipChord, unit); }
    void setEffectiveTipChord(double value, int unit = LengthUnit::Millimeter)
    {
        m_effectiveTipChord = toMm(value, unit);
    }
    // Deletes the own points and takes over the given ones.
    void adoptPoints(const QList<GPoint *> &points);
    const QList<GPoint *> &pointList() const { return m_points; }
    // The grid of the display length unit: the step, the start (XMin) and end (XMax, or start +
    // count × step for absolute steps) in that unit. An automatic step is a round step over XExtent.
    double gridStepX(double &start, double &end) const;
    // The same along y over YMin, YMax and EffectiveSpan.
    double gridStepY(double &start, double &end) const;
    double snapSizeX() const;
    double snapSizeY() const;
    bool useAbsoluteGridStepX() const;
    bool useAbsoluteGridStepY() const;
    // The largest point x in mm, at least 0.
    double maxPointX() const;
    // RootChord, TipChord (and EffectiveTipChord), SemiSpan and SweepDistance of the trapezoid
    // equivalent to the first 128 points, from their centroid and average chord; false when no
    // average chord exists.
    bool computeEquivalentTrapezoid();
    // AverageChord and QuarterChord over lines across the first count points every span / 100 from
    // the first point up; false when no line crosses two edges.
    bool computeAverageChord(const QList<GPoint *> &points, int count, double spanMm);
    // The largest point y, at least 0, in the unit.
    double maxPointY(int unit) const;
    // Replaces the points of to with copies of those of from.
    static void copyPoints(const QList<GPoint *> &from, QList<GPoint *> &to);
    // Replaces the points of the list with copies of the own points in the unit; returns the count.
    int pointsInUnits(QList<GPoint *> &points, int unit) const;
    // Appends a point (mm); returns the new count.
    int appendPoint(double xMm, double yMm);
    static void deletePoints(QList<GPoint *> &points);
    // "x,y|x,y|..." (mm): a non-empty text replaces the points; a piece starting with a comma is
    // skipped and a piece without a comma gives the point (n, n) of its number n.
    void setPointsFromText(const QString &text);
    // Copies the points, given in the unit, as the own points in mm; true.
    bool setPointsInUnits(const QList<GPoint *> &points, int unit);

    // The grid of an axis in a length unit (0 to 6); a default grid outside them.
    GridSettings gridSettings(int axis, int unit) const;
    void setGridSettings(int axis, int unit, const GridSettings &settings);

private:
    friend ElementTable;
    // The element behind an own index, or -1.
    int ownIndex(int index) const;
    // The member behind one of the chords; none for the point list and the grid settings.
    QzanElementMember ownMember(int index) const;
    // The display length unit, limited to the grid units.
    static int gridUnit();
    double gridStep(const GridSettings &grid, double minMm, double maxMm, double extentMm, double &start,
                    double &end) const;
    // The first point x minus the last point x, as a length.
    double rootEdge() const;
    // Mass and CG of fins of the outline's area and centroid; radii of gyration when asked.
    void computeMassAndCG(const QPointF &centroid, double areaMm2, bool alsoInertia);
    // Volume (mm³) of one fin of the planform area by the edge profile.
    double finVolume(double areaMm2) const;

    double m_averageChord = 0;
    double m_effectiveTipChord = 0;
    QList<GPoint *> m_points;
    GridSettings m_grid[2][GridUnitCount];
};

using CCustomFinSet_ParseState = CRocketPartOf_ParseState<CCustomFinSet>;
