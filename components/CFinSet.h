#pragma once

#include "model/CRocketPartOf.h"

#include <QPointF>
#include <QVector>

// A set of identical flat fins spaced evenly around the body: a trapezoidal or elliptical planform,
// an edge profile (square, rounded or airfoil), an optional tab reaching into the body and a cant
// angle. Fin points use the fin frame: x along the body axis from the root leading edge, aft
// positive; y the distance from the rocket axis, so that the root of a fin on a tube lies at the
// tube's radius. Lengths are stored in mm, angles in rad.
//
// The outline (the planform with its root following the body profile under the fin) and the tab
// polygon are rebuilt by every mass calculation and held in mm; the operations that hand them out
// convert to the unit asked for.
class CFinSet : public CRocketPartOf<CFinSet>
{
public:
    static const char *const kXmlName; // "FinSet"
    static constexpr const char *kClassName = "CFinSet";
    // Fins a set holds at most, read from a design or a catalogue or typed, and drawn in 3-D.
    static constexpr int32_t MaxFinCount = 32;
    static const QzanElementSpecTable &specTable();
    // The outline and the tab polygon hold at most this many points each.
    static constexpr int MaxOutlinePoints = 8192;
    // The largest cant a fin can have either way, just short of 90 degrees where it would stand
    // across the flow (rad, 89.99 degrees).
    static constexpr double MostCantRad = 1.57062183707;

    CFinSet();
    explicit CFinSet(CRocket *rocket);

    void nameSuffix(QString &text) const override;
    // FinCount is read held within [0, MaxFinCount].
    int32_t setElementTextAt(int index, const QString &text) override;
    // The common checks, then a positive root chord, span and thickness and, for airfoil edges, the
    // location of the maximum thickness in (0.1499, 0.5]. Nothing is changed.
    bool validate() override;
    // Also the planform lengths, the thickness and the tab; not the angles or the fin count.
    bool scaleBy(double factor) override;

    void resetToDefaults(bool includeBase = true) override;

    // A material of known thickness sets Thickness.
    bool lookUpMaterialDimension() override;
    // 8, the fin sets.
    int partsDatabaseKind() const override;
    void databaseFileName(QString &text) const override;
    // Record fields from 3 on: length unit, root chord, tip chord, span, sweep, thickness, shape and
    // edge keywords, material, sweep mode, constant thickness, location of maximum thickness, tab.
    bool readDatabaseRecord(CPartsDatabase &database, bool useCurrentRecord) override;
    // Writes the record fields and stores the record in the database.
    bool writeDatabaseRecord(CPartsDatabase &database) const override;
    // RootChord.
    double axialLength(int unit) const override;
    // From XMin to XMax behind the part's front.
    void extendToOutline(double &frontMm, double &rearMm) const override;
    int finishCode() const override;
    // "Planform: ...", the chords, span, sweep and mid-chord, the location and thickness, the profile.
    int appendDescription(QString &text) const override;

    // Two fins' planform area (mm²) and the set's CG from the root leading edge (mm); the unit is
    // not used.
    void lateralArea(double &centroid, double &area, int unit) override;
    // The own method at the angle of attack's roll angle (rad): each fin weighted by the sine of
    // its angle to the plane of the angle of attack.
    void orvexCP(double &xn, double &cna, double angle, int unit) override;
    // The Barrowman fin equations against the rocket's front diameter.
    void barrowmanCP(double &xn, double &cna, int unit) override;
    // While Recalculate is set: the outline, planform area, span and aspect ratio, mass and CG of
    // the set and, when asked, radii of gyration.
    bool calculateMass(bool alsoInertia) override;
    // The outline with its tab, true to size in the template unit.
    std::unique_ptr<QzanSvg> createTemplateSvg() override;

    int32_t finCount() const override { return m_finCount; }
    // Held within [0, MaxFinCount].
    void setFinCount(int32_t count) { m_finCount = boundedCount(count, MaxFinCount, "fins"); markChanged(); }
    double rootChord(int unit = LengthUnit::Millimeter) const { return fromMm(m_rootChord, unit); }
    void setRootChord(double value, int unit = LengthUnit::Millimeter) { m_rootChord = toMm(value, unit); markChanged(); }
    double tipChord(int unit = LengthUnit::Millimeter) const { return fromMm(m_tipChord, unit); }
    void setTipChord(double value, int unit = LengthUnit::Millimeter) { m_tipChord = toMm(value, unit); markChanged(); }
    double semiSpan(int unit = LengthUnit::Millimeter) const override { return fromMm(m_semiSpan, unit); }
    void setSemiSpan(double value, int unit = LengthUnit::Millimeter) { m_semiSpan = toMm(value, unit); markChanged(); }
    double midChordLen(int unit = LengthUnit::Millimeter) const { return fromMm(m_midChordLen, unit); }
    void setMidChordLen(double value, int unit = LengthUnit::Millimeter) { m_midChordLen = toMm(value, unit); }
    double sweepDistance(int unit = LengthUnit::Millimeter) const { return fromMm(m_sweepDistance, unit); }
    void setSweepDistance(double value, int unit = LengthUnit::Millimeter) { m_sweepDistance = toMm(value, unit); markChanged(); }
    double thickness(int unit = LengthUnit::Millimeter) const { return fromMm(m_thickness, unit); }
    void setThickness(double value, int unit = LengthUnit::Millimeter) { m_thickness = toMm(value, unit); markChanged(); }
    // A fraction of the chord, whatever unit the element table names.
    double locMaxThick() const { return m_locMaxThick; }
    void setLocMaxThick(double fraction) { m_locMaxThick = fraction; markChanged(); }
    // FinShape: 0 trapezoidal, 1 elliptical, 2 free-form.
    int32_t shapeCode() const override { return m_shapeCode; }
    void setShapeCode(int32_t code) { m_shapeCode = code; markChanged(); }
    void setFinishCode(int32_t code) { m_finishCode = code; }
    // FinEdge: 0 square, 1 rounded, 2 airfoil.
    int32_t tipShapeCode() const { return m_tipShapeCode; }
    void setTipShapeCode(int32_t code) { m_tipShapeCode = code; markChanged(); }
    double tabLength(int unit = LengthUnit::Millimeter) const { return fromMm(m_tabLength, unit); }
    void setTabLength(double value, int unit = LengthUnit::Millimeter) { m_tabLength = toMm(value, unit); markChanged(); }
    double tabDepth(int unit = LengthUnit::Millimeter) const { return fromMm(m_tabDepth, unit); }
    void setTabDepth(double value, int unit = LengthUnit::Millimeter) { m_tabDepth = toMm(value, unit); markChanged(); }
    double tabOffset(int unit = LengthUnit::Millimeter) const { return fromMm(m_tabOffset, unit); }
    void setTabOffset(double value, int unit = LengthUnit::Millimeter) { m_tabOffset = toMm(value, unit); markChanged(); }
    // MeasureType: 0 the sweep was entered as an angle, 1 as a distance.
    int32_t sweepMode() const { return m_sweepMode; }
    void setSweepMode(int32_t mode) { m_sweepMode = mode; markChanged(); }
    double sweepAngle(int unit = AngleUnit::Radian) const { return fromRad(m_sweepAngle, unit); }
    void setSweepAngle(double value, int unit = AngleUnit::Radian) { m_sweepAngle = toRad(value, unit); markChanged(); }
    double orvexXNPerFin(int unit = LengthUnit::Millimeter) const { return fromMm(m_orvexXNPerFin, unit); }
    void setOrvexXNPerFin(double value, int unit = LengthUnit::Millimeter) { m_orvexXNPerFin = toMm(value, unit); }
    double orvexRadialXNPerFin(int unit = LengthUnit::Millimeter) const { return fromMm(m_orvexRadialXNPerFin, unit); }
    void setOrvexRadialXNPerFin(double value, int unit = LengthUnit::Millimeter)
    {
        m_orvexRadialXNPerFin = toMm(value, unit);
    }
    // The radius (from the axis) at which a fin's roll meets the air as it does over its whole span:
    // the root of the second moment of its chord about the axis over its area, √(∫c·y² dy / ∫c dy).
    double orvexRollRadiusPerFin(int unit = LengthUnit::Millimeter) const;
    double orvexCNaPerFin() const { return m_orvexCNaPerFin; }
    void setOrvexCNaPerFin(double value) { m_orvexCNaPerFin = value; }
    double taperRatio() const { return m_taperRatio; }
    void setTaperRatio(double value) { m_taperRatio = value; }
    double cantAngle(int unit = AngleUnit::Radian) const { return fromRad(m_cantAngle, unit); }
    void setCantAngle(double value, int unit = AngleUnit::Radian) { m_cantAngle = toRad(value, unit); markChanged(); }
    double cantPivotPoint(int unit = LengthUnit::Millimeter) const { return fromMm(m_cantPivotPoint, unit); }
    void setCantPivotPoint(double value, int unit = LengthUnit::Millimeter) { m_cantPivotPoint = toMm(value, unit); markChanged(); }
    double cantError(int unit = AngleUnit::Radian) const { return fromRad(m_cantError, unit); }
    void setCantError(double value, int unit = AngleUnit::Radian) { m_cantError = toRad(value, unit); }
    double quarterChord(int unit = LengthUnit::Millimeter) const { return fromMm(m_quarterChord, unit); }
    void setQuarterChord(double value, int unit = LengthUnit::Millimeter) { m_quarterChord = toMm(value, unit); }
    // AR: EffectiveSpan² / SingleFinArea.
    double aspectRatio() const { return m_aspectRatio; }
    void setAspectRatio(double value) { m_aspectRatio = value; }
    double effectiveSpan(int unit = LengthUnit::Millimeter) const override { return fromMm(m_effectiveSpan, unit); }
    void setEffectiveSpan(double value, int unit = LengthUnit::Millimeter) { m_effectiveSpan = toMm(value, unit); }
    double xExtent(int unit = LengthUnit::Millimeter) const { return fromMm(m_xExtent, unit); }
    void setXExtent(double value, int unit = LengthUnit::Millimeter) { m_xExtent = toMm(value, unit); }
    double xMin(int unit = LengthUnit::Millimeter) const { return fromMm(m_xMin, unit); }
    void setXMin(double value, int unit = LengthUnit::Millimeter) { m_xMin = toMm(value, unit); }
    double xMax(int unit = LengthUnit::Millimeter) const { return fromMm(m_xMax, unit); }
    void setXMax(double value, int unit = LengthUnit::Millimeter) { m_xMax = toMm(value, unit); }
    double yMin(int unit = LengthUnit::Millimeter) const { return fromMm(m_yMin, unit); }
    void setYMin(double value, int unit = LengthUnit::Millimeter) { m_yMin = toMm(value, unit); }
    double yMax(int unit = LengthUnit::Millimeter) const { return fromMm(m_yMax, unit); }
    void setYMax(double value, int unit = LengthUnit::Millimeter) { m_yMax = toMm(value, unit); }
    // Planform area of one fin in mm².
    double singleFinArea() const { return m_singleFinArea; }
    void setSingleFinArea(double areaMm2) { m_singleFinArea = areaMm2; }
    double singleFinCentroidX(int unit = LengthUnit::Millimeter) const { return fromMm(m_singleFinCentroidX, unit); }
    void setSingleFinCentroidX(double value, int unit = LengthUnit::Millimeter)
    {
        m_singleFinCentroidX = toMm(value, unit);
    }
    double singleFinCentroidY(int unit = LengthUnit::Millimeter) const { return fromMm(m_singleFinCentroidY, unit); }
    void setSingleFinCentroidY(double value, int unit = LengthUnit::Millimeter)
    {
        m_singleFinCentroidY = toMm(value, unit);
    }
    bool useConstThickness() const { return m_useConstThickness; }
    // Stores whether the value is not 0 and returns that.
    bool setUseConstThickness(int value)
    {
        m_useConstThickness = value != 0;
        return m_useConstThickness;
    }

    // SweepAngle = atan(SweepDistance / SemiSpan) rounded to 2 decimals; 0 without a span.
    void updateSweepAngle();
    // SweepDistance = tan(SweepAngle) × SemiSpan.
    void updateSweepDistance();

    // Planform geometry.

    // The depth that takes the tab down to the largest inner tube under it (mm): the body radius
    // under the fin less half that tube's OD. False, depth untouched, without such a tube.
    bool computeAutoTabDepth(double &depthMm) const;
    // Stores the automatic depth in TabDepth when there is one; the same result.
    bool applyAutoTabDepth();
    // MidChordLen: SemiSpan for an elliptical planform, else the length of the line joining the
    // mid-points of the root and tip chords.
    void updateMidChordLen();
    // The outline with the tab merged in, in the length unit; returns the point count.
    int outlineWithTab(QVector<QPointF> &points, int unit) const;
    // Rebuilds the tab polygon from the outline; returns its point count (0 without a tab).
    int buildTabOutline();
    // Two points of the trailing edge in the length unit: the tip end and the root end.
    virtual void trailingEdgeLine(QPointF &tipPoint, QPointF &rootPoint, int unit) const;
    // The planform polygon of one fin in the length unit, from the root trailing edge over the tip
    // to the root leading edge, appended to points.
    virtual void buildPlanform(QVector<QPointF> &points, int unit) const;
    // Appends a point (mm) to the outline; false when it is full.
    bool appendOutlinePoint(double x, double y);
    // Rebuilds the outline and the tab polygon; returns the outline's point count.
    int buildOutline();
    // "trapezoidal", "elliptical" or "Undefined shape ?"; returns the text's length.
    virtual int appendShapeName(QString &text) const;
    // "square", "rounded", "airfoil" or "Undefined Tip Shape?"; returns the text's length.
    virtual int appendTipShapeName(QString &text) const;
    // Defaults, the part type, the name "Fin set" and no outline.
    virtual void initialise();
    // Axial length of the planform: the larger of RootChord and SweepDistance + TipChord for a
    // trapezoid, RootChord for other shapes.
    virtual double axialExtent(int unit) const;

    // The outline (mm) as the last mass calculation built it: the root trailing edge on the body,
    // the planform to the root leading edge, then the body profile aft to the trailing edge.
    const QVector<QPointF> &outline() const { return m_outline; }
    // The tab polygon (mm); empty without a tab.
    const QVector<QPointF> &tabOutline() const { return m_tabOutline; }
    // Index of the root leading edge within the outline; -1 without an outline.
    int rootLeadingEdgeIndex() const { return m_rootLeadingEdgeIndex; }

protected:
    // Radius of the body under the fin's front in the length unit; 0 without a rocket.
    double bodyRadius(int unit) const;
    // Radius from the axis at which the fins stand in the length unit: the body's, or a pod's offset.
    double rootRadius(int unit) const;
    // TabLength and TabDepth are both positive.
    bool hasTab() const;
    // Area (mm²), centroid and box of the outline, stored as SingleFinArea, the centroid, EffectiveSpan,
    // AR, XMin, XMax, YMin and YMax. Returns the area.
    double measureOutline(QPointF &centroid);
    // Clears the computed mass, CG, area and centroid before a mass calculation.
    void clearMassResults();
    // Stores the surfaces of one fin of planform area areaMm2, marks the attached parts for
    // recalculation and runs the common mass step.
    bool finishMassCalculation(double areaMm2);
    // The mass (kg) of a piece of fin material: volume, one side's area and length, by DensityType.
    double finMaterialMassKg(double volumeMm3, double areaMm2, double lengthMm) const;
    // Stores the radii of gyration (m): about a transverse axis, of one fin of mass finKg and
    // planform gyration radius finGyrationMm with a tab of mass tabKg and gyration radius
    // tabGyrationMm whose centroid lies tabDistanceMm from the fin's; about the body axis, that of
    // the trapezoid of RootChord, TipChord and SemiSpan.
    void storeGyrationRadii(double finKg, double tabKg, double finGyrationMm, double tabGyrationMm,
                            double tabDistanceMm);
    // The location of the maximum thickness that shapes an airfoil section: LocMaxThick within
    // (0.1499, 0.5], else 0.25.
    double sectionMaxThicknessLocation() const;

private:
    friend ElementTable;
    // The member behind one of the class's own elements.
    QzanElementMember ownMember(int index) const;
    // Mass, CG and, when asked, radii of gyration of fins of the outline's area (mm²) and centroid.
    void computeMassAndCG(const QPointF &centroid, double areaMm2, bool alsoInertia);
    // Volume (mm³) of one fin of planform area areaMm2 and span spanMm by the edge profile; the
    // chordwise shift of an airfoil's centroid and its root section area.
    double finVolume(double areaMm2, double spanMm, double &shiftMm, double &rootSectionMm2) const;
    // The body profile aft of the fin's front (mm, x from the fin's front) that the root follows.
    // Transitions on the way settle their equivalent noses first, so that their radii hold
    // whichever part the rocket recalculated first.
    QVector<QPointF> bodyProfile();
    // The point where the trailing edge meets the profile replaces the root trailing edge; the
    // profile points before it are appended.
    void followBodyProfile(const QVector<QPointF> &profile);

    int32_t m_finCount = 3;
    double m_rootChord = 0;
    double m_tipChord = 0;
    double m_semiSpan = 0;
    double m_midChordLen = 0;
    double m_sweepDistance = 0;
    double m_thickness = 0;
    int32_t m_shapeCode = 0;
    int32_t m_finishCode = 0;
    int32_t m_tipShapeCode = 0;
    double m_tabLength = 0;
    double m_tabDepth = 0;
    double m_tabOffset = 0;
    int32_t m_sweepMode = 1;
    double m_sweepAngle = 0;
    double m_orvexXNPerFin = 0;
    double m_orvexRadialXNPerFin = 0;
    double m_orvexCNaPerFin = 0;
    double m_taperRatio = 0;
    double m_cantAngle = 0;
    double m_cantPivotPoint = 0;
    double m_cantError = 0;
    double m_quarterChord = 0;
    double m_aspectRatio = 0;
    double m_effectiveSpan = 0;
    double m_xExtent = 0;
    double m_xMin = 0;
    double m_xMax = 0;
    double m_yMin = 0;
    double m_yMax = 0;
    double m_singleFinArea = 0;
    double m_singleFinCentroidX = 0;
    double m_singleFinCentroidY = 0;
    bool m_useConstThickness = false;
    double m_locMaxThick = 0.25;

    QVector<QPointF> m_outline;
    QVector<QPointF> m_tabOutline;
    int m_rootLeadingEdgeIndex = -1;
};

using CFinSet_ParseState = CRocketPartOf_ParseState<CFinSet>;
