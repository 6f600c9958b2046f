#pragma once

#include "foundation/QzanElementTableOf.h"
#include "foundation/QzanElementText.h"
#include "foundation/UnitConversion.h"
#include "motors/CEngineDataPoint.h"
#include "motors/CEngine_type.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

class QzanElementSpecTable;

// The curve of a motor; the motor owns the points.
using CEngineDataPointList = QList<CEngineDataPoint *>;

// One rocket motor: identity, dimensions and masses, ejection delays, the thrust curve with its
// derived values, and the grid settings of the motor editor's graph. Written as "engine" in the
// motor XML format. Stored units: mm, g, N, N·s, s.
class CEngine : public QzanElementTableOf<CEngine>
{
public:
    static const char *const kXmlName; // "engine"
    static const QzanElementSpecTable &specTable();

    // Indices of the element table.
    enum Element : int {
        Mfg = 0,
        Code,
        Type,
        Dia,
        Len,
        InitWt,
        PropWt,
        Delays,
        AutoCalcMass,
        AutoCalcCG,
        AvgThrust,
        PeakThrust,
        ThroatDia,
        ExitDia,
        Itot,
        BurnTime,
        MassFrac,
        Isp,
        TDiv,
        TStep,
        TFix,
        FDiv,
        FStep,
        FFix,
        MDiv,
        MStep,
        MFix,
        CgDiv,
        CgStep,
        CgFix,
        Data,
        Comments,
        Ignited,
        TempBurnTime,
        TempPeakThrust,
        Ewt,
        FileSpec,
    };

    CEngine();
    CEngine(const CEngine &other);
    CEngine &operator=(const CEngine &other);
    ~CEngine() override;

    // An empty or null text matches a motor without code; otherwise the codes compared in upper case.
    bool codeMatches(const QString &text) const;
    // kg/s: the propellant mass over the burn time while ignited and not burnt out, else 0.
    double massFlowAt(double t) const;
    // Burn time, peak and average thrust, total impulse, the auto masses and CGs, Isp, mass fraction.
    void computeDerivedValues();

    const CEngineDataPointList &points() const { return m_points; }
    bool pointValues(int index, double &t, double &f, double &m, double &cg) const;
    bool pointTimeThrust(int index, double &t, double &f) const;
    CEngineDataPoint *pointAt(int index) const;
    // (0, 0), (tPeak, fPeak), (tEnd, 0) on an empty curve only.
    bool createSimpleCurve(double tPeak, double fPeak, double tEnd);
    // Appends, sorts and recomputes.
    bool addPoint(double t, double f, double m, double cg);
    // Whether a curve point at t (s) may follow one at previous: not before it (NaN never does). A curve
    // starts at ignition, 0, so no time of it is negative.
    static bool timeMayFollow(double previous, double t) { return t >= previous; }
    // The first point whose time may not follow the one before it (the first point's: 0), or -1.
    int firstPointOutOfTime() const;
    // Appends in reading order: no sorting, no recomputing.
    CEngineDataPoint *appendPoint(double t, double f, double m = 0, double cg = 0);
    bool removePoint(int index);
    // Ends the curve at t: the last point moves to t, or the first point after t becomes (t, 0)
    // and the points after it are deleted.
    bool truncate(double t);
    void clearPoints();
    // The type's default flag set, then reset.
    void clear();
    // True for the motor's own diameter, and for 14 mm when the motor is 13 mm.
    bool matchesDiameter(double diameterMm) const;
    bool recompute();
    // Not negative and not NaN.
    bool setPoint(int index, double t, double f);
    // Orders the points by time, exchanging the values of the point objects.
    bool sortPoints(bool recomputeAfter);
    // N·s: the iterated trapezoidal rule over thrustAt.
    double impulseBetween(double t1, double t2) const;
    void extinguish() { m_ignited = false; }
    void ignite() { m_ignited = true; }
    // kg: the initial mass until ignited, the empty mass after burn-out, else empty mass plus the
    // remaining propellant.
    double massAt(double t) const;
    // N, interpolated over the curve; 0 at and after the last point.
    double thrustAt(double t) const;
    // The maker's name for a known manufacturer code (true), else the code itself (false).
    bool manufacturerName(QString &name) const;
    void copyFrom(const CEngine &other);
    // One translated line per failed check into message, and one for the first number out of its
    // bounds (MotorBounds); true, message untouched, when none fails.
    bool validate(QString &message) const;
    // Something a RASP file cannot hold: own masses or CGs, more than 64 points, nozzle sizes, a type.
    bool hasExtendedData() const;
    bool setPointTime(int index, double t);
    bool setPointTimeThrust(int index, double t, double f);
    bool setPointThrust(int index, double f);
    // Switches auto-calc-mass off.
    bool setPointMass(int index, double massG);
    // Switches auto-calc-cg off.
    bool setPointCG(int index, double cgMm);

    bool elementTextAt(int index, QString &text) const override;
    int32_t setElementTextAt(int index, const QString &text) override;
    void *elementAddress(int index) override;
    int32_t writeChildren(QzanXmlFile &file) const override;
    int32_t writeChildrenB(QzanXmlStream &stream) const override;

    // Every value back to its default; the type keeps its value.
    void reset(int unused = 0);
    // Copies into target, or into a new motor when null; returns it.
    CEngine *clone(CEngine *target = nullptr) const;
    // Texts exactly, reals within 0.000001, the type by its value, the points pairwise; runtime
    // values included.
    bool equals(const CEngine &other) const;

    QString manufacturer() const { return m_mfg; }
    void setManufacturer(const QString &text) { m_mfg = text; }
    QString code() const { return m_code; }
    void setCode(const QString &text) { m_code = text; }
    int32_t typeValue() const { return m_type.enumValue(); }
    // Parsed as a keyword; a text the type refuses leaves it unchanged.
    void setType(const QString &keyword);
    void setTypeValue(int32_t value);
    void setType(const CEngine_type &type);
    const CEngine_type &type() const { return m_type; }

    double diameterIn(int unit = LengthUnit::Millimeter) const;
    void setDiameter(double value, int unit = LengthUnit::Millimeter);
    double lengthIn(int unit = LengthUnit::Millimeter) const;
    void setLength(double value, int unit = LengthUnit::Millimeter);
    double initialMassIn(int unit = MassUnit::Gram) const;
    void setInitialMass(double value, int unit = MassUnit::Gram);
    double propellantMassIn(int unit = MassUnit::Gram) const;
    void setPropellantMass(double value, int unit = MassUnit::Gram);
    // A plugged delay (no ejection charge) is the delay 0 to the program; the motor remembers which of
    // its delays are plugged, so that its files hold them as plugged. The "delays" element's text holds a
    // plugged delay as kPluggedDelayText.
    static constexpr int32_t kPluggedDelayText = 1000;
    const QVector<int32_t> &delays() const { return m_delays; }
    // None plugged.
    void setDelays(const QVector<int32_t> &delays);
    // Delays marked plugged (the marks in the delays' order; missing ones are not plugged) become 0.
    void setDelays(const QVector<int32_t> &delays, const QVector<bool> &plugged);
    bool isDelayPlugged(int index) const { return m_pluggedDelays.value(index, false); }
    // Each delay in decimal, a plugged one as pluggedText.
    QStringList delayTexts(const QString &pluggedText) const;
    bool autoCalcMass() const { return m_autoCalcMass; }
    void setAutoCalcMass(bool on) { m_autoCalcMass = on; }
    bool autoCalcCG() const { return m_autoCalcCG; }
    void setAutoCalcCG(bool on) { m_autoCalcCG = on; }

    double averageThrustIn(int unit = ForceUnit::Newton) const;
    void setAverageThrust(double value, int unit = ForceUnit::Newton);
    double peakThrustIn(int unit = ForceUnit::Newton) const;
    void setPeakThrust(double value, int unit = ForceUnit::Newton);
    double throatDiameterIn(int unit = LengthUnit::Millimeter) const;
    void setThroatDiameter(double value, int unit = LengthUnit::Millimeter);
    double exitDiameterIn(int unit = LengthUnit::Millimeter) const;
    void setExitDiameter(double value, int unit = LengthUnit::Millimeter);
    // N·s, or lbf·s for the pound-force unit.
    double totalImpulseIn(int unit = ForceUnit::Newton) const;
    void setTotalImpulse(double value, int unit = ForceUnit::Newton);
    double burnTime() const { return m_burnTime; }
    void setBurnTime(double seconds) { m_burnTime = seconds; }
    // Percent of the initial mass.
    double massFraction() const { return m_massFrac; }
    void setMassFraction(double percent) { m_massFrac = percent; }
    double specificImpulse() const { return m_isp; }
    void setSpecificImpulse(double seconds) { m_isp = seconds; }

    int32_t timeDivisions() const { return m_tDiv; }
    void setTimeDivisions(int32_t count) { m_tDiv = count; }
    double timeStep() const { return m_tStep; }
    void setTimeStep(double step) { m_tStep = step; }
    bool timeFixed() const { return m_tFix; }
    void setTimeFixed(bool fixed) { m_tFix = fixed; }
    int32_t thrustDivisions() const { return m_FDiv; }
    void setThrustDivisions(int32_t count) { m_FDiv = count; }
    double thrustStep() const { return m_FStep; }
    void setThrustStep(double step) { m_FStep = step; }
    bool thrustFixed() const { return m_FFix; }
    void setThrustFixed(bool fixed) { m_FFix = fixed; }
    int32_t massDivisions() const { return m_mDiv; }
    void setMassDivisions(int32_t count) { m_mDiv = count; }
    double massStep() const { return m_mStep; }
    void setMassStep(double step) { m_mStep = step; }
    bool massFixed() const { return m_mFix; }
    void setMassFixed(bool fixed) { m_mFix = fixed; }
    int32_t cgDivisions() const { return m_cgDiv; }
    void setCgDivisions(int32_t count) { m_cgDiv = count; }
    double cgStep() const { return m_cgStep; }
    void setCgStep(double step) { m_cgStep = step; }
    bool cgFixed() const { return m_cgFix; }
    void setCgFixed(bool fixed) { m_cgFix = fixed; }

    // Deletes the own points and takes over the given ones.
    void setPoints(const CEngineDataPointList &points);
    QString comments() const { return m_comments; }
    void setComments(const QString &text) { m_comments = text; }
    bool isIgnited() const { return m_ignited; }
    void setIgnited(bool on) { m_ignited = on; }
    double tempBurnTime() const { return m_tempBurnTime; }
    void setTempBurnTime(double seconds) { m_tempBurnTime = seconds; }
    double tempPeakThrustIn(int unit = ForceUnit::Newton) const;
    void setTempPeakThrust(double value, int unit = ForceUnit::Newton);
    // The burnt-out motor's mass.
    double emptyMassIn(int unit = MassUnit::Gram) const;
    void setEmptyMass(double value, int unit = MassUnit::Gram);
    QString fileSpec() const { return m_fileSpec; }
    void setFileSpec(const QString &text) { m_fileSpec = text; }

    // Stage n of the extended trapezoidal rule of thrustAt over [t1, t2], refining sum.
    void trapezoidStage(double t1, double t2, double &sum, int n) const;

private:
    friend ElementTable;
    // The member behind an element of a plain type; monostate for Type, Delays and Data.
    QzanElementMember ownMember(int index) const;
    // The column value (t, f, m or cg as in the point's element order) interpolated at t.
    double interpolate(double t, int column) const;
    void deletePoints();

    QString m_mfg;
    QString m_code;
    CEngine_type m_type;
    double m_dia = 0;
    double m_len = 0;
    double m_initWt = 0;
    double m_propWt = 0;
    QVector<int32_t> m_delays;
    // One flag per delay.
    QVector<bool> m_pluggedDelays;
    bool m_autoCalcMass = true;
    bool m_autoCalcCG = true;
    double m_avgThrust = 0;
    double m_peakThrust = 0;
    double m_throatDia = 0;
    double m_exitDia = 0;
    double m_itot = 0;
    double m_burnTime = 0;
    double m_massFrac = 0;
    double m_isp = 0;
    int32_t m_tDiv = 10;
    double m_tStep = -1.0;
    bool m_tFix = true;
    int32_t m_FDiv = 10;
    double m_FStep = -1.0;
    bool m_FFix = true;
    int32_t m_mDiv = 10;
    double m_mStep = -1.0;
    bool m_mFix = true;
    int32_t m_cgDiv = 10;
    double m_cgStep = -1.0;
    bool m_cgFix = true;
    CEngineDataPointList m_points;
    QString m_comments;
    bool m_ignited = false;
    double m_tempBurnTime = 0;
    double m_tempPeakThrust = 0;
    double m_ewt = 0;
    QString m_fileSpec;
};
