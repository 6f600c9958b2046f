#pragma once

#include "foundation/QzanColor.h"
#include "foundation/QzanElementTableOf.h"
#include "foundation/UnitConversion.h"
#include "model/CPolynomialData.h"
#include "model/CRocketCPData.h"
#include "model/CRocketDimensionMarker.h"
#include "model/CRocketPart.h"
#include "model/CRocketPartArray.h"
#include "model/StoredUnits.h"
#include "model/CSimulationEvent.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <vector>

// Selection flags of CRocket::partMatches; a part matches when any requested bit matches.
namespace PartSelection {
enum : int {
    MotorMounts = 0x1,
    Rings = 0x2,
    RecoveryDevices = 0x4,
    CenteringRings = 0x8,
    OuterParts = 0x10,
    AerodynamicParts = 0x20,
    StructuralParts = 0x40,
    BodyTubes = 0x80,
    FinSets = 0x100,
    ExcludeRemoved = 0x200,
    ExternalPods = 0x400,
    All = -1,
};
}

// Flags of the mass and CG sums.
namespace MassFlag {
enum : int {
    Sum = 0x1,        // no effect on the sums
    MotorsOnly = 0x2, // only the motors of motor mounts are counted
    BurntOut = 0x4,   // burnt-out motors; for CRocket::massAndCG also one stage alone
};
}

// Steps of CRocket::updatePart, one bit each.
namespace UpdateStep {
enum : int {
    Recalculate = 0x1,       // the part recomputes its mass properties
    WithInertia = 0x2,       // ... with its radii of gyration and station in metres
    UnloadMotors = 0x4,      // motor mounts put their loadout aside
    RestoreMotors = 0x8,     // motor mounts take the loadout put aside back
    ClearDisplayFlags = 0x10, // DisplayFlags 0x8 and 0x10 cleared
    InsideTubes = 0x20,      // body tubes learn whether they are attached to a part
    AssignOwner = 0x40,      // the part's Rocket becomes this rocket
    Scale = 0x80,            // the part scales itself by the rocket's scale factor
    Stations = 0x100,        // the part's Station is computed
};
}

// The centre-of-pressure methods of CPCalcFlags and CPSimFlags.
namespace CPMethod {
enum : int32_t { Barrowman = 1, Cutout = 2, Orvex = 4 };
}

// Indexes of the rocket's element table, in table order (the write order of "RocketDesign").
namespace RocketElement {
enum : int {
    Name = 0,
    CalculateCD = 1,
    ProCalculateCD = 2,
    ProCalculateCN = 3,
    FixedCd = 4,
    FixedCd2 = 5,
    FixedCd3 = 6,
    FixedCd2Alone = 7,
    FixedCd3Alone = 8,
    Cd3 = 9,
    Cd32 = 10,
    Cd321 = 11,
    Cb3 = 12,
    Cb32 = 13,
    Cb321 = 14,
    CNa3 = 15,
    CNa32 = 16,
    CNa321 = 17,
    CP3 = 18,
    CP32 = 19,
    CP321 = 20,
    StageCount = 21,
    Stage3Mass = 22,
    Stage2Mass = 23,
    Stage1Mass = 24,
    Stage321CG = 25,
    Stage32CG = 26,
    Stage3CG = 27,
    Stage2CGAlone = 28,
    Stage1CGAlone = 29,
    CPCalcFlags = 30,
    LaunchGuideLength = 31,
    UseKnownMass = 32,
    DefaultFinish = 33,
    FinishMedium = 34,
    FinishCoatCount = 35,
    GlueType = 36,
    Comments = 37,
    Designer = 38,
    Revisions = 39,
    CPSimFlags = 40,
    LastSerialNumber = 41,
    SimulationEventList = 42,
    DisplayFlags = 43,
    MetricsFlags = 44,
    CameraState = 45,
    Stage3Parts = 46,
    Stage2Parts = 47,
    Stage1Parts = 48,
    BarromanXN = 49,
    BarrowmanCNa = 50,
    OrvexXN = 51,
    OrvexCNa = 52,
    OrvexCNa90 = 53,
    OrvexXN90 = 54,
    ViewType = 55,
    ViewStageCount = 56,
    ViewTypeEdit = 57,
    ViewStageCountEdit = 58,
    ZoomFactor = 59,
    ZoomFactorEdit = 60,
    ScrollPosX = 61,
    ScrollPosY = 62,
    ScrollPosXEdit = 63,
    ScrollPosYEdit = 64,
    ThreeDFlags = 65,
    ThreeDFlagsEdit = 66,
    UseModelSprite = 67,
    SpritePath = 68,
    SpritePrefix = 69,
    StaticMarginRef = 70,
    UserRefDiameter = 71,
    SideMarkerHeight = 72,
    SideDimensionHeight = 73,
    BaseMarkerHeight = 74,
    BaseDimensionHeight = 75,
    ShowGlideCP = 76,
    ShowGridTypeSide = 77,
    ShowGridTypeBase = 78,
    GridSpacing = 79,
    GridOpacity = 80,
    GridColor = 81,
    MaxDiaWithFins = 82,
    MaxDiaWithoutFins = 83,
    MaxLenWithFins = 84,
    MaxLenWithoutFins = 85,
    MinXExtent = 86,
    MaxXExtent = 87,
    CalculatedMaxStageDia = 88,
    CalculatedStageLen = 89,
    SideViewDims = 90,
    BaseViewDims = 91,
    VertViewDims = 92,
    CalculatedMass = 93,
    CalculatedCG = 94,
    CutoutCPLoc = 95,
    CutoutCPForce = 96,
    Recalculate = 97,
    FileName = 98,
};
}

// The whole rocket design: its identity and notes, up to three stages of part trees, the drag and
// mass overrides, twelve aerodynamic override tables, the results computed per stage combination,
// the view settings saved with the design and the dimension markers of the drawings. Stage 3 is
// the sustainer; a stage number counts from the top (1 Stage3Parts, 2 Stage2Parts, 3 Stage1Parts),
// a stage index from the bottom (0 Stage1Parts, 1 Stage2Parts, 2 Stage3Parts). The four-value
// arrays are indexed by stage combination: 1 "3", 2 "32", 3 "321"; entry 0 is not used.
// Lengths are stored in mm, masses in g.
class CBodyTube;
class CEngineSet;

class CRocket : public QzanElementTableOf<CRocket>
{
public:
    static const char *const kXmlName; // "RocketDesign"
    static const QzanElementSpecTable &specTable();
    static constexpr int CombinationCount = 4;

    CRocket();
    ~CRocket() override;

    CRocket(const CRocket &) = delete;
    CRocket &operator=(const CRocket &) = delete;

    bool elementTextAt(int index, QString &text) const override;
    int32_t setElementTextAt(int index, const QString &text) override;
    void *elementAddress(int index) override;
    // The twelve tables, the events, the three stage lists and the three marker lists; the first
    // failing write ends it and is returned.
    int32_t writeChildren(QzanXmlFile &file) const override;
    int32_t writeChildrenB(QzanXmlStream &stream) const override;

    // Every element to its default; events, parts and markers are deleted. The argument is not used.
    virtual void resetToDefaults(int unused = 0);
    // Copies every element into the target, or into a new rocket, replacing the target's events,
    // parts and markers with copies; returns the target. Parts keep the target's rocket unset.
    virtual CRocket *clone(CRocket *target = nullptr) const;
    // Takes the source's elements and moves its events, parts and markers over, deleting this
    // rocket's own; the parts then belong to this rocket, and the source holds no list items.
    void moveFrom(CRocket &source);
    // Every element equal, runtime-only ones included: doubles within 0.000001, texts exactly,
    // tables, events, parts and markers by their own comparison and in order.
    virtual bool isEqual(const CRocket &other) const;

    QString name() const { return m_name; }
    void setName(const char *text) { m_name = QString::fromLocal8Bit(text); }
    void setName(const QString &text) { m_name = text; }

    bool calculateCD() const { return m_calculateCD; }
    void setCalculateCD(bool on) { m_calculateCD = on; }
    bool proCalculateCD() const { return m_proCalculateCD; }
    void setProCalculateCD(bool on) { m_proCalculateCD = on; }
    bool proCalculateCN() const { return m_proCalculateCN; }
    void setProCalculateCN(bool on) { m_proCalculateCN = on; }
    double fixedCd() const { return m_fixedCd; }
    void setFixedCd(double cd) { m_fixedCd = cd; }
    double fixedCd2() const { return m_fixedCd2; }
    void setFixedCd2(double cd) { m_fixedCd2 = cd; }
    double fixedCd3() const { return m_fixedCd3; }
    void setFixedCd3(double cd) { m_fixedCd3 = cd; }
    double fixedCd2Alone() const { return m_fixedCd2Alone; }
    void setFixedCd2Alone(double cd) { m_fixedCd2Alone = cd; }
    double fixedCd3Alone() const { return m_fixedCd3Alone; }
    void setFixedCd3Alone(double cd) { m_fixedCd3Alone = cd; }
    // The fixed drag coefficient of a stack of 1 (FixedCd), 2 (FixedCd2) or any other number
    // (FixedCd3) of stages.
    double fixedCd(int stages) const;
    void setFixedCd(double cd, int stages);

    // The override tables; a setter copies the given table's values into the rocket's own.
    CPolynomialData &cd3() { return m_tables[0]; }
    void setCd3(const CPolynomialData &table) { m_tables[0] = table; }
    CPolynomialData &cd32() { return m_tables[1]; }
    void setCd32(const CPolynomialData &table) { m_tables[1] = table; }
    CPolynomialData &cd321() { return m_tables[2]; }
    void setCd321(const CPolynomialData &table) { m_tables[2] = table; }
    CPolynomialData &cb3() { return m_tables[3]; }
    void setCb3(const CPolynomialData &table) { m_tables[3] = table; }
    CPolynomialData &cb32() { return m_tables[4]; }
    void setCb32(const CPolynomialData &table) { m_tables[4] = table; }
    CPolynomialData &cb321() { return m_tables[5]; }
    void setCb321(const CPolynomialData &table) { m_tables[5] = table; }
    CPolynomialData &cna3() { return m_tables[6]; }
    void setCNa3(const CPolynomialData &table) { m_tables[6] = table; }
    CPolynomialData &cna32() { return m_tables[7]; }
    void setCNa32(const CPolynomialData &table) { m_tables[7] = table; }
    CPolynomialData &cna321() { return m_tables[8]; }
    void setCNa321(const CPolynomialData &table) { m_tables[8] = table; }
    CPolynomialData &cp3() { return m_tables[9]; }
    void setCP3(const CPolynomialData &table) { m_tables[9] = table; }
    CPolynomialData &cp32() { return m_tables[10]; }
    void setCP32(const CPolynomialData &table) { m_tables[10] = table; }
    CPolynomialData &cp321() { return m_tables[11]; }
    void setCP321(const CPolynomialData &table) { m_tables[11] = table; }

    // 1 for a part of Stage3Parts or of a one-stage rocket, 2 for Stage2Parts, 3 for Stage1Parts of
    // a three-stage rocket; 1 otherwise. Attached parts count as in their tree's list.
    int stagePositionOfPart(const CRocketPart *part) const;

    int32_t stageCount() const { return m_stageCount; }
    void setStageCount(int32_t count) { m_stageCount = count; }

    double stage3Mass(int unit = MassUnit::Gram) const { return fromGram(m_stage3Mass, unit); }
    void setStage3Mass(double value, int unit = MassUnit::Gram) { m_stage3Mass = toGram(value, unit); }
    double stage2Mass(int unit = MassUnit::Gram) const { return fromGram(m_stage2Mass, unit); }
    void setStage2Mass(double value, int unit = MassUnit::Gram) { m_stage2Mass = toGram(value, unit); }
    double stage1Mass(int unit = MassUnit::Gram) const { return fromGram(m_stage1Mass, unit); }
    void setStage1Mass(double value, int unit = MassUnit::Gram) { m_stage1Mass = toGram(value, unit); }
    double stage321CG(int unit = LengthUnit::Millimeter) const { return fromMm(m_stage321CG, unit); }
    void setStage321CG(double value, int unit = LengthUnit::Millimeter) { m_stage321CG = toMm(value, unit); }
    double stage32CG(int unit = LengthUnit::Millimeter) const { return fromMm(m_stage32CG, unit); }
    void setStage32CG(double value, int unit = LengthUnit::Millimeter) { m_stage32CG = toMm(value, unit); }
    double stage3CG(int unit = LengthUnit::Millimeter) const { return fromMm(m_stage3CG, unit); }
    void setStage3CG(double value, int unit = LengthUnit::Millimeter) { m_stage3CG = toMm(value, unit); }
    double stage2CGAlone(int unit = LengthUnit::Millimeter) const { return fromMm(m_stage2CGAlone, unit); }
    void setStage2CGAlone(double value, int unit = LengthUnit::Millimeter) { m_stage2CGAlone = toMm(value, unit); }
    double stage1CGAlone(int unit = LengthUnit::Millimeter) const { return fromMm(m_stage1CGAlone, unit); }
    void setStage1CGAlone(double value, int unit = LengthUnit::Millimeter) { m_stage1CGAlone = toMm(value, unit); }

    int32_t cpCalcFlags() const { return m_cpCalcFlags; }
    void setCpCalcFlags(int32_t flags) { m_cpCalcFlags = flags; }
    double launchGuideLength(int unit = LengthUnit::Millimeter) const { return fromMm(m_launchGuideLength, unit); }
    void setLaunchGuideLength(double value, int unit = LengthUnit::Millimeter)
    {
        m_launchGuideLength = toMm(value, unit);
    }
    bool useKnownMass() const { return m_useKnownMass; }
    void setUseKnownMass(bool on) { m_useKnownMass = on; }
    int32_t defaultFinish() const { return m_defaultFinish; }
    void setDefaultFinish(int32_t code) { m_defaultFinish = code; }
    int32_t finishMedium() const { return m_finishMedium; }
    void setFinishMedium(int32_t code) { m_finishMedium = code; }
    int32_t finishCoatCount() const { return m_finishCoatCount; }
    void setFinishCoatCount(int32_t count) { m_finishCoatCount = count; }
    int32_t glueType() const { return m_glueType; }
    void setGlueType(int32_t code) { m_glueType = code; }

    QString comments() const { return m_comments; }
    void setComments(const char *text) { m_comments = QString::fromLocal8Bit(text); }
    void setComments(const QString &text) { m_comments = text; }
    QString designer() const { return m_designer; }
    void setDesigner(const char *text) { m_designer = QString::fromLocal8Bit(text); }
    void setDesigner(const QString &text) { m_designer = text; }
    QString revisions() const { return m_revisions; }
    void setRevisions(const char *text) { m_revisions = QString::fromLocal8Bit(text); }
    void setRevisions(const QString &text) { m_revisions = text; }

    int32_t cpSimFlags() const { return m_cpSimFlags; }
    void setCpSimFlags(int32_t flags) { m_cpSimFlags = flags; }
    int32_t lastSerialNumber() const { return m_lastSerialNumber; }
    void setLastSerialNumber(int32_t number) { m_lastSerialNumber = number; }

    // The list setters delete the objects of the rocket's list that the given list does not hold
    // and take over the given list's objects; the getters return the rocket's own list.
    void setSimulationEventList(const CSimulationEventList &events);
    CSimulationEventList &simulationEventList() { return m_simulationEventList; }
    const CSimulationEventList &simulationEventList() const { return m_simulationEventList; }

    int32_t displayFlags() const { return m_displayFlags; }
    void setDisplayFlags(int32_t flags) { m_displayFlags = flags; }
    int32_t metricsFlags() const { return m_metricsFlags; }
    void setMetricsFlags(int32_t flags) { m_metricsFlags = flags; }

    QString cameraState() const { return m_cameraState; }
    void setCameraState(const char *text) { m_cameraState = QString::fromLocal8Bit(text); }
    void setCameraState(const QString &text) { m_cameraState = text; }

    void setStage3Parts(const CRocketPartList &parts);
    CRocketPartList &stage3Parts() { return m_stage3Parts; }
    const CRocketPartList &stage3Parts() const { return m_stage3Parts; }
    void setStage2Parts(const CRocketPartList &parts);
    CRocketPartList &stage2Parts() { return m_stage2Parts; }
    const CRocketPartList &stage2Parts() const { return m_stage2Parts; }
    void setStage1Parts(const CRocketPartList &parts);
    CRocketPartList &stage1Parts() { return m_stage1Parts; }
    const CRocketPartList &stage1Parts() const { return m_stage1Parts; }

    int32_t viewType() const { return m_viewType; }
    void setViewType(int32_t type) { m_viewType = type; }
    int32_t viewStageCount() const { return m_viewStageCount; }
    void setViewStageCount(int32_t count) { m_viewStageCount = count; }
    int32_t viewTypeEdit() const { return m_viewTypeEdit; }
    void setViewTypeEdit(int32_t type) { m_viewTypeEdit = type; }
    int32_t viewStageCountEdit() const { return m_viewStageCountEdit; }
    void setViewStageCountEdit(int32_t count) { m_viewStageCountEdit = count; }
    double zoomFactor() const { return m_zoomFactor; }
    void setZoomFactor(double zoom) { m_zoomFactor = zoom; }
    double zoomFactorEdit() const { return m_zoomFactorEdit; }
    void setZoomFactorEdit(double zoom) { m_zoomFactorEdit = zoom; }
    int32_t scrollPosX() const { return m_scrollPosX; }
    void setScrollPosX(int32_t position) { m_scrollPosX = position; }
    int32_t scrollPosY() const { return m_scrollPosY; }
    void setScrollPosY(int32_t position) { m_scrollPosY = position; }
    int32_t scrollPosXEdit() const { return m_scrollPosXEdit; }
    void setScrollPosXEdit(int32_t position) { m_scrollPosXEdit = position; }
    int32_t scrollPosYEdit() const { return m_scrollPosYEdit; }
    void setScrollPosYEdit(int32_t position) { m_scrollPosYEdit = position; }
    int32_t threeDFlags() const { return m_threeDFlags; }
    void setThreeDFlags(int32_t flags) { m_threeDFlags = flags; }
    int32_t threeDFlagsEdit() const { return m_threeDFlagsEdit; }
    void setThreeDFlagsEdit(int32_t flags) { m_threeDFlagsEdit = flags; }
    bool useModelSprite() const { return m_useModelSprite; }
    void setUseModelSprite(bool on) { m_useModelSprite = on; }

    QString spritePath() const { return m_spritePath; }
    void setSpritePath(const char *text) { m_spritePath = QString::fromLocal8Bit(text); }
    void setSpritePath(const QString &text) { m_spritePath = text; }
    QString spritePrefix() const { return m_spritePrefix; }
    void setSpritePrefix(const char *text) { m_spritePrefix = QString::fromLocal8Bit(text); }
    void setSpritePrefix(const QString &text) { m_spritePrefix = text; }

    int32_t staticMarginRef() const { return m_staticMarginRef; }
    void setStaticMarginRef(int32_t reference) { m_staticMarginRef = reference; }

    double userRefDiameter(int unit = LengthUnit::Millimeter) const { return fromMm(m_userRefDiameter, unit); }
    void setUserRefDiameter(double value, int unit = LengthUnit::Millimeter) { m_userRefDiameter = toMm(value, unit); }
    double sideMarkerHeight(int unit = LengthUnit::Millimeter) const { return fromMm(m_sideMarkerHeight, unit); }
    void setSideMarkerHeight(double value, int unit = LengthUnit::Millimeter)
    {
        m_sideMarkerHeight = toMm(value, unit);
    }
    double sideDimensionHeight(int unit = LengthUnit::Millimeter) const { return fromMm(m_sideDimensionHeight, unit); }
    void setSideDimensionHeight(double value, int unit = LengthUnit::Millimeter)
    {
        m_sideDimensionHeight = toMm(value, unit);
    }
    double baseMarkerHeight(int unit = LengthUnit::Millimeter) const { return fromMm(m_baseMarkerHeight, unit); }
    void setBaseMarkerHeight(double value, int unit = LengthUnit::Millimeter)
    {
        m_baseMarkerHeight = toMm(value, unit);
    }
    double baseDimensionHeight(int unit = LengthUnit::Millimeter) const { return fromMm(m_baseDimensionHeight, unit); }
    void setBaseDimensionHeight(double value, int unit = LengthUnit::Millimeter)
    {
        m_baseDimensionHeight = toMm(value, unit);
    }

    bool showGlideCP() const { return m_showGlideCP; }
    void setShowGlideCP(bool on) { m_showGlideCP = on; }
    int32_t showGridTypeSide() const { return m_showGridTypeSide; }
    void setShowGridTypeSide(int32_t type) { m_showGridTypeSide = type; }
    int32_t showGridTypeBase() const { return m_showGridTypeBase; }
    void setShowGridTypeBase(int32_t type) { m_showGridTypeBase = type; }
    double gridSpacing(int unit = LengthUnit::Millimeter) const { return fromMm(m_gridSpacing, unit); }
    void setGridSpacing(double value, int unit = LengthUnit::Millimeter) { m_gridSpacing = toMm(value, unit); }
    double gridOpacity() const { return m_gridOpacity; }
    void setGridOpacity(double opacity) { m_gridOpacity = opacity; }

    const QzanColor &gridColor() const { return m_gridColor; }
    // Fractions 0 to 1, each clamped, in the order red, green, blue.
    void setGridColor(double red, double green, double blue) { m_gridColor.setRgbF(red, green, blue); }
    void setGridColor(const QzanColor &color) { m_gridColor = color; }

    double maxDiaWithFins(int unit = LengthUnit::Millimeter) const { return fromMm(m_maxDiaWithFins, unit); }
    void setMaxDiaWithFins(double value, int unit = LengthUnit::Millimeter) { m_maxDiaWithFins = toMm(value, unit); }
    double maxDiaWithoutFins(int unit = LengthUnit::Millimeter) const { return fromMm(m_maxDiaWithoutFins, unit); }
    void setMaxDiaWithoutFins(double value, int unit = LengthUnit::Millimeter)
    {
        m_maxDiaWithoutFins = toMm(value, unit);
    }
    double maxLenWithFins(int unit = LengthUnit::Millimeter) const { return fromMm(m_maxLenWithFins, unit); }
    void setMaxLenWithFins(double value, int unit = LengthUnit::Millimeter) { m_maxLenWithFins = toMm(value, unit); }
    double maxLenWithoutFins(int unit = LengthUnit::Millimeter) const { return fromMm(m_maxLenWithoutFins, unit); }
    void setMaxLenWithoutFins(double value, int unit = LengthUnit::Millimeter)
    {
        m_maxLenWithoutFins = toMm(value, unit);
    }
    double minXExtent(int unit = LengthUnit::Millimeter) const { return fromMm(m_minXExtent, unit); }
    void setMinXExtent(double value, int unit = LengthUnit::Millimeter) { m_minXExtent = toMm(value, unit); }
    double maxXExtent(int unit = LengthUnit::Millimeter) const { return fromMm(m_maxXExtent, unit); }
    void setMaxXExtent(double value, int unit = LengthUnit::Millimeter) { m_maxXExtent = toMm(value, unit); }

    // The marker lists own their markers, like the part lists.
    void setSideViewDims(const CRocketDimensionMarkerList &markers);
    CRocketDimensionMarkerList &sideViewDims() { return m_sideViewDims; }
    const CRocketDimensionMarkerList &sideViewDims() const { return m_sideViewDims; }
    void setBaseViewDims(const CRocketDimensionMarkerList &markers);
    CRocketDimensionMarkerList &baseViewDims() { return m_baseViewDims; }
    const CRocketDimensionMarkerList &baseViewDims() const { return m_baseViewDims; }
    void setVertViewDims(const CRocketDimensionMarkerList &markers);
    CRocketDimensionMarkerList &vertViewDims() { return m_vertViewDims; }
    const CRocketDimensionMarkerList &vertViewDims() const { return m_vertViewDims; }

    bool recalculate() const { return m_recalculate; }
    void setRecalculate(bool on) { m_recalculate = on; }
    // A part changed: the next result asked for recalculates the parts and then the rocket. Ignored
    // while the rocket updates or recalculates its parts itself.
    void partChanged();
    // A part changed since the parts were last recalculated: the rocket's next recalculation computes
    // every part's mass first.
    bool partsChanged() const { return m_partsChanged; }
    // The part masses computed over the rocket's life, one per part and pass.
    qint64 partMassComputations() const { return m_partMassComputations; }
    // The recalculations of the rocket's sums, stations and CP over its life, one per pass.
    qint64 dataRecalculations() const { return m_dataRecalculations; }
    // The parts the selections of parts (collectParts and its kind) visited, over the rocket's life.
    qint64 partsCollected() const { return m_partsCollected; }

    QString fileName() const { return m_fileName; }
    void setFileName(const char *text) { m_fileName = QString::fromLocal8Bit(text); }
    void setFileName(const QString &text) { m_fileName = text; }

    // CalculatedStageLen at the index, in the length unit; 0 for an index outside the array.
    double calculatedStageLength(int index, int unit = LengthUnit::Millimeter) const;
    // CalculatedMaxStageDia of a stage combination, in the length unit; 0 outside the array.
    double calculatedMaxStageDiameter(int combination, int unit = LengthUnit::Millimeter) const;

    // The nose cone of the top stage, looked for also inside sub-assemblies; null when there is none.
    CRocketPart *findNoseCone() const;
    // The first nose cone directly in the list, else the one found in the last sub-assembly of the
    // list that holds one.
    CRocketPart *findNoseConeInList(const CRocketPartList &list) const;
    // Resets to the defaults and releases the per-combination part arrays; called before a design
    // file is read into the rocket.
    void resetForLoad();
    // Brings loaded values into range: StageCount 1 to 3, the two view stage counts 1 to
    // StageCount, and exactly one CP method bit in CPCalcFlags (else the own method, 4).
    // True when something changed.
    bool repairLoadedValues();

    // Second names of view accessors.
    int32_t displayOptions() const { return threeDFlags(); }
    int32_t displayOptionsEdit() const { return threeDFlagsEdit(); }
    void setDisplayOptions(int32_t flags) { setThreeDFlags(flags); }
    void setDisplayOptionsEdit(int32_t flags) { setThreeDFlagsEdit(flags); }
    int32_t currentViewType() const { return viewType(); }
    int32_t currentViewStageCount() const { return viewStageCount(); }
    void setCurrentViewType(int32_t type) { setViewType(type); }
    int32_t currentViewTypeEdit() const { return viewTypeEdit(); }
    int32_t currentViewStageCountEdit() const { return viewStageCountEdit(); }
    void setCurrentViewTypeEdit(int32_t type) { setViewTypeEdit(type); }
    void setCurrentZoom(double zoom) { setZoomFactor(zoom); }
    void setCurrentZoomEdit(double zoom) { setZoomFactorEdit(zoom); }
    double currentZoom() const { return zoomFactor(); }
    double currentZoomEdit() const { return zoomFactorEdit(); }

    // 1 Stage3Parts, 2 Stage2Parts, any other number Stage1Parts.
    CRocketPartList &stagePartsByNumber(int stageNumber);
    // 0 Stage1Parts, 1 Stage2Parts, any other index Stage3Parts.
    CRocketPartList &stagePartsByIndex(int stageIndex);

    bool partMatches(const CRocketPart *part, int flags) const;
    // Adds 1 for every matching part of the list's trees.
    void countParts(const CRocketPartList &list, int &count, int flags) const;
    // The part is in the list or in one of its parts' trees.
    bool listContainsPart(const CRocketPartList &list, const CRocketPart *part) const;
    // The part of the list's trees whose attached parts directly hold the part; null when none.
    CRocketPart *parentInList(const CRocketPartList &list, const CRocketPart *part) const;
    // The parent over the active stage lists; with skipSubAssemblies a sub-assembly parent is
    // passed over for its own parent. During a pass over the parts (see ParentIndexScope) it is
    // looked up, otherwise searched in one walk.
    CRocketPart *parentOf(const CRocketPart *part, bool skipSubAssemblies) const;

    // While one lives, parentOf looks parents up in an index of the active stage lists built in one
    // walk, instead of searching the trees for every part. Scopes nest; the parts must keep their
    // places in the trees meanwhile.
    class ParentIndexScope
    {
    public:
        explicit ParentIndexScope(const CRocket &rocket);
        ~ParentIndexScope();
        ParentIndexScope(const ParentIndexScope &) = delete;
        ParentIndexScope &operator=(const ParentIndexScope &) = delete;

    private:
        const CRocket &m_rocket;
    };

    // While one lives, every part of the active stage lists holds its Station, computed once when
    // the outermost pass began (or anew when asked), and parents are looked up: parts that size
    // themselves from their neighbours read the stations instead of computing each (a ring would
    // otherwise compute every tube's for each ring). Passes nest; the parts must keep their places
    // and the values their stations depend on meanwhile, but for the parts that keepStationsFresh
    // names.
    class StationPass
    {
    public:
        explicit StationPass(CRocket &rocket, bool computeAlways = false);
        ~StationPass();
        StationPass(const StationPass &) = delete;
        StationPass &operator=(const StationPass &) = delete;

    private:
        CRocket &m_rocket;
        ParentIndexScope m_parents;
    };
    // A station pass lives: every part's Station is as computeStation would compute it.
    bool stationsFresh() const { return m_stationPasses > 0; }
    // A part moved the parts it holds (an external pod laying out its contents): during a station
    // pass their trees' stations and tube places are computed again.
    void keepStationsFresh(const CRocketPart &holder);
    // A body tube where the rings look for the tubes that pass through them: its front and back
    // station and its offset in the cross-section plane, in mm.
    struct TubePlace
    {
        const CRocketPart *tube;
        double front;
        double back;
        double x;
        double y;
    };
    // The body tubes of the upper stage's list, then of the second and third as the stage count has
    // them, each list depth first, with their places: found once in a station pass.
    const std::vector<TubePlace> &tubePlaces();
    // The places of tubePlaces whose extent may meet front..back (mm), in their order there: every
    // one that meets it (touching ends meet), and few others. Found from the places ordered by
    // their fronts, so that a ring looks at the tubes near it, not at every tube of the design.
    void tubePlacesNear(double frontMm, double backMm, std::vector<const TubePlace *> &found);

    // The density kind (DensityType) and density of a material of the application's material
    // database, its name compared ignoring case; false for an empty or unknown name.
    bool lookUpMaterial(const QString &material, int32_t &densityType, double &density) const;

    // The part of the file name before its last "/"; text stays as it is without one.
    void designFolder(QString &text) const;
    // Counts the motor mounts of every present stage; true when each has at least one.
    bool everyStageHasMotorMount();
    // The count of the last everyStageHasMotorMount for a stage number 1 to 3; 0 otherwise.
    int motorMountCount(int stageNumber) const;
    // The motor-mount body tubes of a stage (selection 1); the output is emptied first.
    void motorMountsOfStage(int stageNumber, CRocketPartList &mounts);

    // Parts whose Removed element is set are left out of the computations while this is set
    // (true for a new rocket).
    bool skipRemovedParts() const { return m_skipRemovedParts; }
    void setSkipRemovedParts(bool on) { m_skipRemovedParts = on; }
    // The factor of the last whole-design scaling.
    double scaleFactor() const { return m_scaleFactor; }
    // The aerodynamic parts and the fin-angle CP table of a stage combination as the last
    // recalculation left them, and its 360-degree table; null outside the combinations 1 to 3.
    const CRocketPartArray *combinationParts(int combination) const;
    const CRocketCPData *combinationCPData(int combination) const;
    const CRocketCPData *fullCPData(int combination) const;

    // Stage lists and selection. Stage numbers count from the top: 1 Stage3Parts, 2 Stage2Parts,
    // 3 Stage1Parts. Trees are walked depth first: a part, then its attached parts.

    // Appends the matching parts of the list's trees; with skipRemovedParts a removed part's
    // attached parts are not visited.
    void collectParts(const CRocketPartList &list, CRocketPartArray &parts, int flags) const;
    void collectPartsToList(const CRocketPartList &list, CRocketPartList &parts, int flags) const;
    void collectStageParts(int stageNumber, CRocketPartArray &parts, int flags, bool clearFirst) const;
    void collectStagePartsToList(int stageNumber, CRocketPartList &parts, int flags, bool clearFirst) const;
    // The stage's aerodynamic parts (0x20) and all its parts; both outputs are emptied first.
    void collectStagePartLists(int stageNumber, CRocketPartList &aerodynamic, CRocketPartList &all) const;
    void collectRecoveryDevices(const CRocketPartList &list, CRocketPartList &devices) const;
    // The aerodynamic parts attached to the list's own parts of that serial number.
    void collectAttachedOfSerial(const CRocketPartList &list, CRocketPartArray &parts, int32_t serialNo) const;
    // A part of the type (a ring also of the usage, unless it is -1) in the active stage lists.
    bool containsPartType(int32_t type, int32_t ringUsage) const;
    bool listContainsPartType(const CRocketPartList &list, int32_t type, int32_t ringUsage) const;

    // Searches.
    CRocketPart *externalPodOf(const CRocketPart *part, bool skipSubAssemblies) const;
    CRocketPart *findBySerialNoInList(const CRocketPartList &list, int32_t serialNo) const;
    CRocketPart *findBySerialNo(int32_t serialNo) const;
    // The body tube whose attached parts directly hold the part; null when another kind of part
    // holds it or none does.
    CBodyTube *bodyTubeHoldingInList(const CRocketPartList &list, const CRocketPart *part) const;
    CBodyTube *bodyTubeHolding(const CRocketPart *part) const;
    // The list (a stage list or some part's attached parts) that directly holds the part: the
    // given list's trees, or without one the three stage lists whatever StageCount is.
    CRocketPartList *listContaining(const CRocketPart *part, CRocketPartList *list = nullptr);
    // The first part that is no sub-assembly, looking into sub-assemblies in place.
    CRocketPart *firstPartInList(const CRocketPartList &list) const;
    CRocketPart *siblingInList(const CRocketPartList &list, const CRocketPart *part, bool forward) const;
    CRocketPart *siblingOf(const CRocketPart *part, bool forward) const;

    // Creation and numbering.

    // A new part of the type with this rocket as its owner, held by no list yet; null for a
    // type without a component class. With numberIt it gets the next serial number.
    CRocketPart *createPart(int32_t type, bool numberIt);
    // The next serial numbers for the part and its attached parts.
    void assignSerialNumbers(CRocketPart *part);
    // Renumbers a part (with its tree) whose serial number another part of the rocket holds,
    // then its attached parts in turn.
    void renumberIfDuplicate(CRocketPart *part);
    void renumberDuplicates(const CRocketPartList &list);

    // Bulk update steps (UpdateStep bits).
    void updatePart(CRocketPart *part, int flags);
    void updatePartList(const CRocketPartList &list, int flags);
    // Every part of the active stage lists; owners are assigned over all three lists.
    void updateParts(int flags);
    // A clone into the target or a new rocket, updated with the flags.
    CRocket *cloneAndUpdate(int flags, CRocket *target = nullptr) const;
    // Scales every part by a factor above 0 other than 1; the next recalculation (any figure asked
    // for, or a refresh's) computes each part once, from the parts all scaled.
    void scaleDesign(double factor);
    void removeMotorsAndRecalculate();
    void restoreMotorsAndRecalculate();
    // Recomputes the mass of every part matching the selection flags; true when a CalcMass changed.
    bool recalculatePartMasses(int flags);

    // Motors.

    // The mount whose serial number the loadout names takes it; false when that part is no body tube.
    bool applyEngineSet(const CEngineSet &loadout);
    // A motor mount of any of the three stage lists holds a motor.
    bool anyMotorLoaded() const;

    // Small services of the design.

    // The surface finishes "Polished", "Gloss paint", "Matt finish" and "Unfinished", codes 0 to 3.
    bool firstFinish(QString &name, int32_t &code);
    bool nextFinish(QString &name, int32_t &code);
    // Stores the count, limited to StageCount; true when the stored value changed.
    bool setViewStageCountClamped(int32_t count);
    bool setViewStageCountEditClamped(int32_t count);
    void setScrollPosition(int32_t x, int32_t y);
    void scrollPosition(int32_t &x, int32_t &y) const;
    void setScrollPositionEdit(int32_t x, int32_t y);
    void scrollPositionEdit(int32_t &x, int32_t &y) const;
    // The application's option under which parts resolve their texture files.
    bool textureOptionEnabled() const;

    // Recalculation: mass, CG, CP and geometry of every stage combination (1 "3", 2 "32",
    // 3 "321"), done only while Recalculate is set.
    void RecalculateData();
    // Mass (g) and CG (mm from the nose tip) of the list's trees and their motors (MassFlag bits).
    void massAndCGOfList(const CRocketPartList &list, double &cgMm, double &massG, int flags) const;
    void massAndCGOfPart(const CRocketPart *part, double &cgMm, double &massG, int flags) const;
    // Mass and CG of a stage combination, or with MassFlag::BurntOut of one stage alone
    // (1 stage 3, 2 stage 2, 3 stage 1); the entered masses and CGs with UseKnownMass.
    void massAndCG(int combination, double &cgMm, double &massG, int flags) const;
    // What a recovery device carries down: its external pod, else the one stage that holds it,
    // with burnt-out motors.
    void massAndCGCarriedBy(const CRocketPart *part, double &cgMm, double &massG) const;
    double calculatedMass(int combination, int unit = MassUnit::Gram);
    double calculatedCG(int combination, int unit = LengthUnit::Millimeter);

    // Recovery events: one event per parachute and streamer of the design.

    // Keeps a copy of the first event of each device still in the design, bound to it, drops the
    // others, adds an event for each device without one, and brings the events into their test form
    // (ProEvent); true when the list holds any event afterwards.
    bool reconcileRecoveryEvents(CSimulationEventList &events) const;
    // The reconciliation of the design's own SimulationEventList.
    bool reconcileDesignEvents();
    // Sets the event's tests from its simple form (Type); with the application's simplified events
    // a sustainer's Type is first read back from its tests. Tests of an unknown form are left as
    // they are.
    void normaliseRecoveryEvent(CSimulationEvent &event) const;

    // Centre of pressure (CPMethod bits).
    bool hasCPCalcFlag(int32_t mask) const { return (m_cpCalcFlags & mask) != 0; }
    // Nose cones, transitions, fin sets, custom fin sets, tube fin sets and ring tails.
    bool isAerodynamicPart(const CRocketPart *part) const;
    // Every fin set has 3, 4 or 6 fins and all sit at one roll angle.
    bool barrowmanApplicable() const;
    // Switches CPCalcFlags and CPSimFlags to the own method when they ask for Barrowman or the
    // cut-out method and Barrowman does not apply; true when one changed.
    bool enforceApplicableCPMethod();
    // The own method at every angle of the table (mm), giving the forward-most CP; without
    // angles the sum at roll angle 0.
    void computeOrvexCPTable(const CRocketPartArray &parts, CRocketCPData &table, double &cna, double &xn);
    // Side-profile area (mm²) and its centroid (mm); with bodyPartsOnly only nose cones, body
    // tubes and transitions count.
    void computeCutoutCP(const CRocketPartArray &parts, double &area, double &centroid, bool bodyPartsOnly);
    // The own method at every degree of roll for the combinations 1 to StageCount.
    void computeFullCPTables();
    void barrowmanCPOfList(const CRocketPartList &list, double &xn, double &cna);
    void orvexCPOfList(const CRocketPartList &list, double &xn, double &cna, double rollAngle);
    // The aerodynamic parts (and body tubes with their first level of attached parts when
    // withBodyTubes is set).
    void cutoutCPOfList(const CRocketPartList &list, double &centroid, double &area, bool withBodyTubes);
    double barrowmanXN(int combination, int unit = LengthUnit::Millimeter);
    double orvexXN(int combination, int unit = LengthUnit::Millimeter);
    double orvexXN90(int combination, int unit = LengthUnit::Millimeter);
    double cutoutCPLocation(int combination, int unit = LengthUnit::Millimeter);
    // In the square of the length unit.
    double cutoutArea(int combination, int unit = LengthUnit::Millimeter);
    double barrowmanCNa(int combination);
    double orvexCNa(int combination);
    double orvexCNa90(int combination);

    // Geometry. Stations are measured from the nose tip in every stage (mm).

    // The part's Station from its LocationMode and Xb and the parts in front of its tree's root.
    // Top-level parts stand end to end: their own Xb moves neither them nor their trees. During a
    // station pass the part keeps the station the pass gave it.
    void computeStation(CRocketPart *part);
    // Adds the lengths of the nose cones, body tubes and transitions in front of the part
    // (looking into sub-assemblies); true when the part was found.
    bool addStagePositionBefore(const CRocketPartList &list, double &station, const CRocketPart *part,
                                int unit) const;
    // Every part of the active stage lists gets its Station as computeStation gives it, in one walk:
    // top-level parts (those of top-level sub-assemblies too) from the lengths before them, the
    // others from their parent's.
    void computeStations();
    // Front (Station) and rear (front + axial length) of the part; always true.
    bool partExtent(const CRocketPart *part, double &front, double &rear, int unit) const;
    // Widens min and max to the extents of the list's trees, removed parts included; with fins
    // the fins' outlines, nose cone shoulders and transition rear shoulders count.
    void xExtentOfList(const CRocketPartList &list, double &minX, double &maxX, bool withFins) const;
    // The running length plus the span of the list from the nose tip.
    double lengthOfList(const CRocketPartList &list, double runningLength, bool withFins) const;
    void updateXExtents(bool withFins);
    // The overall length of the active stages, stored in MaxLenWithFins or MaxLenWithoutFins.
    double updateMaxLength(bool withFins);
    // The length of a stage combination without fins, stored in CalculatedStageLen.
    double updateStageLength(int combination);
    // The axial offset of the stage holding the part with the serial number.
    double stageOffset(int32_t serialNo, int unit) const;
    double maxDiameterOfList(const CRocketPartList &list, bool withFins) const;
    double updateMaxDiameter(bool withFins);
    double updateStageMaxDiameter(int combination);
    // π (d/2)² with d the combination's largest diameter without fins.
    double referenceArea(int combination, int unit) const;
    // 1e10 when the list holds no nose cone, body tube or transition.
    double minDiameterOfList(const CRocketPartList &list) const;
    double minDiameter() const;
    // Of the list's first nose cone, body tube or transition, looking into the sub-assemblies in place
    // and passing over those that hold none: a nose cone's base, a tube's or transition's front; 0
    // when there is none.
    double frontDiameterOfList(const CRocketPartList &list, bool &isNoseCone, int unit) const;
    double frontDiameter(int unit) const;
    // By StaticMarginRef: 0 the front diameter, 1 MaxDiaWithoutFins, else UserRefDiameter.
    double staticMarginReferenceDiameter(int unit) const;
    double noseLength(int unit) const;
    // Of the sustainer's first part, an empty sub-assembly passed over.
    void noseShape(int32_t &shape, bool &isConical) const;
    // True for a stage ending in a transition (its diameters and length); its last part, an empty
    // sub-assembly passed over.
    bool stageTail(int stageNumber, double &front, double &rear, double &length, int unit) const;
    bool listTail(const CRocketPartList &list, double &front, double &rear, double &length, int unit) const;
    // The part's offset from the body axis, its parents' offsets included.
    void radialOffsetOf(const CRocketPart *part, double &y, double &z, int unit) const;
    void addRadialOffsets(const CRocketPart *part, double &y, double &z, int unit) const;
    // The body part under the part's front: its parent or a preceding sibling of the parent.
    CRocketPart *partUnderFront(const CRocketPart *part) const;
    // Computes the stations that measuring the body under the part reads: the part's own and those
    // of the list that holds its parent (the parent and its siblings).
    void placeBodyAround(CRocketPart *part);
    double bodyRadiusAtPart(const CRocketPart *part, int unit) const;
    // Wetted surface (m²) of the list's outer nose cones, body tubes and transitions.
    double wettedSurfaceOfList(const CRocketPartList &list, int &highestFinish) const;
    // The combination's wetted surface in the square of the length unit.
    double wettedSurface(int combination, int &highestFinish, int unit) const;

private:
    friend ElementTable;
    // The member behind an element of a shared text form (child lists included); monostate for
    // the four-value arrays.
    QzanElementMember ownMember(int index) const;
    // The four values behind an element, or null.
    double *fourValues(int index) const;
    // The stage lists present for StageCount, from the top.
    // Built once per stage count: passes ask for it once per part.
    QList<const CRocketPartList *> activeStageLists() const;
    // The list of a stage number, as stagePartsByNumber.
    const CRocketPartList &stageList(int stageNumber) const;
    // The stages, and stage combinations, present: StageCount limited to 0..3.
    int presentStages() const;
    // The stage lists of a combination from the top, or of one stage alone.
    QList<const CRocketPartList *> combinationLists(int combination, bool stageAlone) const;
    // A removed part while skipRemovedParts is set.
    bool isSkipped(const CRocketPart *part) const;
    template <typename Parts> void collectInto(const CRocketPartList &list, Parts &parts, int flags) const;
    // Adds the mass (g) and moment about the nose tip (g·mm) of a part's tree and motors.
    void addMassAndMoment(const CRocketPart *part, double &massG, double &momentGmm, int flags) const;
    // Front and rear of a part's outline for the extents (mm).
    void outlineExtent(const CRocketPart *part, double &front, double &rear, bool withFins) const;
    // max - min over the extents of the lists' trees, from the nose tip.
    double spanOfLists(const QList<const CRocketPartList *> &lists, bool withFins) const;
    // The largest diameter of one part (mm), attached parts not included.
    double partDiameter(const CRocketPart *part, bool withFins) const;
    // The largest diameter without fins of a combination's stages, not stored.
    double stageMaxDiameter(int combination) const;
    // The CP sums of one combination; the coefficients at 90 degrees with the own method.
    void computeCombinationCP(int combination, bool ownMethod);
    void computeCoefficientsAt90(int combination);
    void deleteListContents();
    template <typename Writer> int32_t writeChildLists(Writer &writer) const;

    QString m_name;
    bool m_calculateCD = true;
    bool m_proCalculateCD = true;
    bool m_proCalculateCN = true;
    double m_fixedCd = 0.75;
    double m_fixedCd2 = 0.8;
    double m_fixedCd3 = 0.81;
    double m_fixedCd2Alone = 0.95;
    double m_fixedCd3Alone = 0.95;
    // Cd3, Cd32, Cd321, Cb3, Cb32, Cb321, CNa3, CNa32, CNa321, CP3, CP32, CP321.
    CPolynomialData m_tables[12];
    int32_t m_stageCount = 1;
    double m_stage3Mass = 0;
    double m_stage2Mass = 0;
    double m_stage1Mass = 0;
    double m_stage321CG = 0;
    double m_stage32CG = 0;
    double m_stage3CG = 0;
    double m_stage2CGAlone = 0;
    double m_stage1CGAlone = 0;
    int32_t m_cpCalcFlags = CPMethod::Orvex;
    double m_launchGuideLength = 914.4;
    bool m_useKnownMass = false;
    int32_t m_defaultFinish = 0;
    int32_t m_finishMedium = 0;
    int32_t m_finishCoatCount = 1;
    int32_t m_glueType = 0;
    QString m_comments;
    QString m_designer;
    QString m_revisions;
    int32_t m_cpSimFlags = CPMethod::Orvex;
    int32_t m_lastSerialNumber = 0;
    CSimulationEventList m_simulationEventList;
    int32_t m_displayFlags = 0;
    int32_t m_metricsFlags = 0;
    QString m_cameraState;
    CRocketPartList m_stage3Parts;
    CRocketPartList m_stage2Parts;
    CRocketPartList m_stage1Parts;
    double m_barromanXN[CombinationCount] = {};
    double m_barrowmanCNa[CombinationCount] = {};
    double m_orvexXN[CombinationCount] = {};
    double m_orvexCNa[CombinationCount] = {};
    double m_orvexCNa90[CombinationCount] = {};
    double m_orvexXN90[CombinationCount] = {};
    int32_t m_viewType = 0;
    int32_t m_viewStageCount = 1;
    int32_t m_viewTypeEdit = 0;
    int32_t m_viewStageCountEdit = 1;
    double m_zoomFactor = 0;
    double m_zoomFactorEdit = 0;
    int32_t m_scrollPosX = 0;
    int32_t m_scrollPosY = 0;
    int32_t m_scrollPosXEdit = 0;
    int32_t m_scrollPosYEdit = 0;
    int32_t m_threeDFlags = 0;
    int32_t m_threeDFlagsEdit = 0;
    bool m_useModelSprite = false;
    QString m_spritePath;
    QString m_spritePrefix;
    int32_t m_staticMarginRef = 0;
    double m_userRefDiameter = 0;
    double m_sideMarkerHeight = 10;
    double m_sideDimensionHeight = 10;
    double m_baseMarkerHeight = 10;
    double m_baseDimensionHeight = 10;
    bool m_showGlideCP = false;
    int32_t m_showGridTypeSide = 0;
    int32_t m_showGridTypeBase = 0;
    double m_gridSpacing = 10;
    double m_gridOpacity = 0.15;
    QzanColor m_gridColor;
    double m_maxDiaWithFins = 0;
    double m_maxDiaWithoutFins = 0;
    double m_maxLenWithFins = 0;
    double m_maxLenWithoutFins = 0;
    double m_minXExtent = 0;
    double m_maxXExtent = 0;
    double m_calculatedMaxStageDia[CombinationCount] = {};
    double m_calculatedStageLen[CombinationCount] = {};
    CRocketDimensionMarkerList m_sideViewDims;
    CRocketDimensionMarkerList m_baseViewDims;
    CRocketDimensionMarkerList m_vertViewDims;
    double m_calculatedMass[CombinationCount] = {};
    double m_calculatedCG[CombinationCount] = {};
    double m_cutoutCPLoc[CombinationCount] = {};
    double m_cutoutCPForce[CombinationCount] = {};
    bool m_recalculate = true;
    QString m_fileName;

    // The aerodynamic parts of each stage combination (not owned), filled by the recalculation.
    CRocketPartArray m_combinationParts[CombinationCount];
    CRocketCPData m_combinationCPData[CombinationCount];
    CRocketCPData m_fullCPData[CombinationCount];
    int m_motorMountCounts[3] = {};
    // While a ParentIndexScope lives, every part of the active stage lists holds its parent (null for a
    // list's own parts) under this stamp, unique to the scope; 0 without a scope.
    mutable quint64 m_parentIndexStamp = 0;
    mutable int m_parentIndexScopes = 0;
    // Station passes alive, and the tube places found in them.
    int m_stationPasses = 0;
    std::vector<TubePlace> m_tubePlaces;
    QHash<const CRocketPart *, int> m_tubePlaceIndex;
    bool m_tubePlacesFound = false;
    // The tube places of finite extent by their fronts, the longest of them, and the others; made
    // again when the places change.
    std::vector<int> m_tubesByFront;
    double m_longestTubeMm = 0;
    std::vector<int> m_tubesWithoutExtent;
    bool m_tubeOrderFresh = false;
    // The station of every part of the list's trees, whose parts stand in parent (parts of a
    // sub-assembly in the part holding it); without a parent, end to end from position on.
    void computeListStations(const CRocketPartList &list, const CRocketPart *parent, double &position);
    // The tube's place in the cross-section and along the rocket.
    TubePlace tubePlaceOf(const CRocketPart *tube) const;
    // A part changed since the parts were last recalculated.
    bool m_partsChanged = false;
    qint64 m_partMassComputations = 0;
    qint64 m_dataRecalculations = 0;
    mutable qint64 m_partsCollected = 0;
    // Depth of the updates and recalculations running; part changes meanwhile are the rocket's own.
    int m_updating = 0;
    mutable QList<const CRocketPartList *> m_activeStageLists;
    mutable int m_activeStageListCount = 0;
    bool m_skipRemovedParts = true;
    double m_scaleFactor = 1.0;
    int32_t m_finishCursor = 0;
};
