#pragma once

#include "foundation/QzanColor.h"
#include "foundation/QzanElementTableOf.h"
#include "foundation/QzanElementText.h"
#include "foundation/QzanTexture.h"
#include "foundation/UnitConversion.h"
#include "model/CDataChecker.h"
#include "model/StoredUnits.h"

#include <QList>
#include <QString>

#include <array>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class CPartsDatabase;
class CRocket;
class CRocketPart;
class QzanElementSpecTable;
class QzanGroup;
class QzanSvg;

// A part's attached parts, owned by the part.
using CRocketPartList = QList<CRocketPart *>;

// One bit per component class.
namespace PartType {
enum : int32_t {
    NoseCone = 0x2,
    BodyTube = 0x4,
    Transition = 0x8,
    FinSet = 0x10,
    LaunchLug = 0x20,
    Ring = 0x40,
    Parachute = 0x80,
    Streamer = 0x100,
    MassObject = 0x200,
    CustomFinSet = 0x400,
    SubAssembly = 0x800,
    TubeFinSet = 0x1000,
    RingTail = 0x2000,
    ExternalPod = 0x4000,
};
}

// How Xb is measured.
namespace LocationMode {
enum : int32_t { FromParentFront = 0, FromNoseTip = 1, FromParentBase = 2 };
}

// The unit of Density: bulk kg/m³, surface g/cm², linear g/mm.
namespace DensityType {
enum : int32_t { Bulk = 0, Surface = 1, Linear = 2 };
}

// The fixed dimension of a material.
namespace KnownDimType {
enum : int32_t { None = 0, Thickness = 1, Diameter = 2 };
}

// The base of every rocket component: the 51 values each component stores, its tree of attached
// parts, its validation messages and the common operations through which the rocket, editors,
// views and reports use any component. Lengths are stored in mm, masses in g, angles in rad.
class CRocketPart : public QzanElementTableOf<CRocketPart>
{
public:
    static const char *const kXmlName; // "RocketPart"
    static const QzanElementSpecTable &specTable();

    CRocketPart();
    explicit CRocketPart(CRocket *rocket);
    ~CRocketPart() override;

    CRocketPart(const CRocketPart &) = delete;
    CRocketPart &operator=(const CRocketPart &) = delete;

    int32_t partType() const { return m_partType; }

    // The kind key of the component; empty for the base.
    virtual void nameSuffix(QString &text) const;
    // Runs the value checks into the validation messages; true when there is none.
    virtual bool validate();
    virtual void clearValidationErrors();
    // Adds the message when the condition is false.
    virtual void checkCondition(bool condition, const QString &elementName, const QString &message, int32_t code);
    virtual bool hasValidationErrors() const;
    // "Errors detected:\n" and one line per message; returns the number of messages.
    virtual int validationErrorText(QString &text) const;
    virtual void setMaterial(const char *material);
    virtual void setMaterial(const QString &material);
    // Changes only the mode; the part keeps its Xb.
    virtual void setLocationMode(int32_t mode);
    virtual double cna() const;
    // Scales the part; a scaled part is no catalogue part.
    virtual bool scaleBy(double factor);

    int32_t writeChildren(QzanXmlFile &file) const override;
    int32_t writeChildrenB(QzanXmlStream &stream) const override;
    // A value written by its element name changes the part (markChanged).
    int32_t setElementTextByName(const QByteArray &name, const QString &text) override;

    // Every element to its default; the attached parts are deleted and the rocket reference
    // emptied. A component resets the base values too when includeBase is set.
    virtual void resetToDefaults(bool includeBase = true);
    // Copies every stored value and deep copies of the attached parts into the target, or into a
    // new part when none is given; returns the target. The rocket reference is not copied.
    virtual CRocketPart *clone(CRocketPart *target = nullptr) const;
    // Every element equal: doubles within 0.000001, texts exactly, attached parts in order.
    virtual bool isEqual(const CRocketPart &other) const;

    QString partMfg() const { return m_partMfg; }
    void setPartMfg(const char *text) { m_partMfg = QString::fromLocal8Bit(text); }
    void setPartMfg(const QString &text) { m_partMfg = text; }
    double knownMass(int unit = MassUnit::Gram) const;
    void setKnownMass(double value, int unit = MassUnit::Gram);
    double density() const { return m_density; }
    void setDensity(double value) { m_density = value; markChanged(); }
    QString material() const { return m_material; }
    QString name() const { return m_name; }
    void setName(const char *text) { m_name = QString::fromLocal8Bit(text); }
    void setName(const QString &text) { m_name = text; }
    QString group() const { return m_group; }
    void setGroup(const char *text) { m_group = QString::fromLocal8Bit(text); }
    void setGroup(const QString &text) { m_group = text; }
    double knownCG(int unit = LengthUnit::Millimeter) const;
    void setKnownCG(double value, int unit = LengthUnit::Millimeter);
    bool useKnownCG() const { return m_useKnownCG; }
    void setUseKnownCG(bool on) { m_useKnownCG = on; markChanged(); }
    double xb(int unit = LengthUnit::Millimeter) const;
    void setXb(double value, int unit = LengthUnit::Millimeter);
    double calcMass(int unit = MassUnit::Gram) const;
    void setCalcMass(double value, int unit = MassUnit::Gram);
    // Mass in kg of the part's material after its DensityType: a bulk density (kg/m³) weighs the
    // volume, a surface density (g/cm²) the sheet area, a linear density (g/mm) the length.
    double materialMassKg(double volumeM3, double sheetAreaM2, double lengthM) const;
    // The same for a material of the given density type and density.
    static double materialMassKg(int32_t densityType, double density, double volumeM3, double sheetAreaM2,
                                 double lengthM);
    double calcCG(int unit = LengthUnit::Millimeter) const;
    void setCalcCG(double value, int unit = LengthUnit::Millimeter);
    double wettedSurface() const { return m_wettedSurface; }
    void setWettedSurface(double value) { m_wettedSurface = value; }
    double paintedSurface() const { return m_paintedSurface; }
    void setPaintedSurface(double value) { m_paintedSurface = value; }
    double glueJointLength(int unit = LengthUnit::Millimeter) const;
    void setGlueJointLength(double value, int unit = LengthUnit::Millimeter);
    int32_t densityType() const { return m_densityType; }
    void setDensityType(int32_t type) { m_densityType = type; markChanged(); }
    QString partNo() const { return m_partNo; }
    void setPartNo(const char *text) { m_partNo = QString::fromLocal8Bit(text); }
    void setPartNo(const QString &text) { m_partNo = text; }
    QString partDesc() const { return m_partDesc; }
    void setPartDesc(const char *text) { m_partDesc = QString::fromLocal8Bit(text); }
    void setPartDesc(const QString &text) { m_partDesc = text; }
    double radialLoc(int unit = LengthUnit::Millimeter) const;
    void setRadialLoc(double value, int unit = LengthUnit::Millimeter);
    double radialAngle(int unit = AngleUnit::Radian) const;
    void setRadialAngle(double value, int unit = AngleUnit::Radian);
    const QzanTexture &texture() const { return m_texture; }
    void setTexture(const QzanTexture &texture) { m_texture = texture; }
    double opacity() const { return m_opacity; }
    void setOpacity(double value) { m_opacity = value; }
    double specular() const { return m_specular; }
    void setSpecular(double value) { m_specular = value; }
    double specularPower() const { return m_specularPower; }
    void setSpecularPower(double value) { m_specularPower = value; }
    double ambient() const { return m_ambient; }
    void setAmbient(double value) { m_ambient = value; }
    double diffuse() const { return m_diffuse; }
    void setDiffuse(double value) { m_diffuse = value; }
    // The colour setters from fractions 0..1 take them in the order red, blue, green.
    const QzanColor &ambientColor() const { return m_ambientColor; }
    void setAmbientColor(const QzanColor &color) { m_ambientColor = color; }
    void setAmbientColor(double red, double blue, double green) { m_ambientColor.setRgbF(red, green, blue); }
    const QzanColor &diffuseColor() const { return m_diffuseColor; }
    void setDiffuseColor(const QzanColor &color) { m_diffuseColor = color; }
    void setDiffuseColor(double red, double blue, double green) { m_diffuseColor.setRgbF(red, green, blue); }
    const QzanColor &specularColor() const { return m_specularColor; }
    void setSpecularColor(const QzanColor &color) { m_specularColor = color; }
    void setSpecularColor(double red, double blue, double green) { m_specularColor.setRgbF(red, green, blue); }
    bool useSingleColor() const { return m_useSingleColor; }
    void setUseSingleColor(bool on) { m_useSingleColor = on; }
    int32_t serialNo() const { return m_serialNo; }
    void setSerialNo(int32_t number) { m_serialNo = number; }
    int32_t displayFlags() const { return m_displayFlags; }
    // Sets the mask's bits when on, clears them otherwise.
    void setDisplayFlag(int32_t mask, bool on);
    void setDisplayFlags(int32_t flags) { m_displayFlags = flags; }
    int32_t metricsFlags() const { return m_metricsFlags; }
    void setMetricsFlags(int32_t flags) { m_metricsFlags = flags; }
    int32_t locationMode() const { return m_locationMode; }
    const QzanColor &color() const { return m_color; }
    void setColor(const QzanColor &color) { m_color = color; }
    void setColor(double red, double blue, double green) { m_color.setRgbF(red, green, blue); }
    double barrowmanCNa() const { return m_barrowmanCNa; }
    void setBarrowmanCNa(double value) { m_barrowmanCNa = value; }
    double barrowmanXN() const { return m_barrowmanXN; }
    void setBarrowmanXN(double value) { m_barrowmanXN = value; }
    double orvexCNa() const { return m_orvexCNa; }
    void setOrvexCNa(double value) { m_orvexCNa = value; }
    double orvexXN() const { return m_orvexXN; }
    void setOrvexXN(double value) { m_orvexXN = value; }
    // Deletes the current attached parts and takes over the list's parts.
    void setAttachedParts(const CRocketPartList &parts);
    CRocketPartList &attachedParts() { return m_attachedParts; }
    const CRocketPartList &attachedParts() const { return m_attachedParts; }
    bool simpleColorModel() const { return m_simpleColorModel; }
    void setSimpleColorModel(bool on) { m_simpleColorModel = on; }
    bool produceTemplate() const { return m_produceTemplate; }
    void setProduceTemplate(bool on) { m_produceTemplate = on; }
    // The flag as a variable a form can bind.
    bool *produceTemplateRef() { return &m_produceTemplate; }
    int32_t templateUnits() const { return m_templateUnits; }
    void setTemplateUnits(int32_t unit) { m_templateUnits = unit; }
    bool removed() const { return m_removed; }
    // A removed part leaves the rocket's sums: the rocket recalculates them.
    void setRemoved(bool on);
    double station(int unit = LengthUnit::Millimeter) const;
    void setStation(double value, int unit = LengthUnit::Millimeter);
    CRocket *rocket() const { return m_rocket; }
    void setRocket(CRocket *rocket) { m_rocket = rocket; }
    // Tells the part's rocket that the part changed, so that the rocket's next result comes from a
    // recalculation. The setters of the values the computations read call it.
    void markChanged();
    bool recalculate() const { return m_recalculate; }
    void setRecalculate(bool on) { m_recalculate = on; }
    double templateUnitMultiplier() const { return m_templateUnitMultiplier; }
    void setTemplateUnitMultiplier(double value) { m_templateUnitMultiplier = value; }
    int32_t oxTemplateUnits() const { return m_oxTemplateUnits; }
    void setOXTemplateUnits(int32_t unit) { m_oxTemplateUnits = unit; }
    int32_t knownDimType() const { return m_knownDimType; }
    void setKnownDimType(int32_t type) { m_knownDimType = type; markChanged(); }
    double knownDim(int unit = LengthUnit::Millimeter) const;
    void setKnownDim(double value, int unit = LengthUnit::Millimeter);
    bool dbSelectOnNew() const { return m_dbSelectOnNew; }
    void setDBSelectOnNew(bool on) { m_dbSelectOnNew = on; }

    // Selection state in the 3-D view: 0 none, 1 the selected part, 2 another part while one is selected.
    void setHighlight(int state) { m_highlight = state; }
    int highlight() const { return m_highlight; }

    // Position in the cross-section plane, in the given length unit.
    virtual void radialOffset(double &y, double &z, int unit) const;
    // Density and density type of the material, looked up through the rocket; nothing changes and
    // the result is false when the material is not found or the part has no rocket.
    virtual bool lookUpMaterial();
    // The fixed dimension of the material just looked up into KnownDimType and KnownDim (mm);
    // false, with KnownDim 0, for a material without one.
    virtual bool lookUpMaterialDimension();
    // The record fields of a known CG and mass: the CG in the unit that the length-unit field names,
    // the mass in the unit that the mass-unit field names.
    struct KnownMassFields
    {
        int lengthUnitField;
        int knownCGField;
        int massUnitField;
        int knownMassField;
    };

    // Parts-database kind of the class; -1 for the base.
    virtual int partsDatabaseKind() const;
    // Manufacturer and part number from fields 0 and 1 of the current record, or the record of this
    // part's manufacturer and part number found in the database (false, nothing changed, when there
    // is none); then the description from field 2.
    virtual bool readDatabaseRecord(CPartsDatabase &database, bool useCurrentRecord);
    // Manufacturer, part number and description into fields 0 to 2 of the record being built.
    virtual bool writeDatabaseRecord(CPartsDatabase &database) const;
    void setStationMetres(double value) { m_stationMetres = value; }
    double stationMetres() const { return m_stationMetres; }
    // Radii of gyration in metres: about a transverse axis through the CG, and about the body axis.
    void setTransverseGyrationRadius(double radiusM) { m_transverseGyrationM = radiusM; }
    void setAxialGyrationRadius(double radiusM) { m_axialGyrationM = radiusM; }
    double axialGyrationRadius() const { return m_axialGyrationM; }
    double transverseGyrationRadius() const { return m_transverseGyrationM; }
    // The parts-database file of the class; empty for the base.
    virtual void databaseFileName(QString &text) const;
    // PartMfg empty or "custom" in any case.
    virtual bool isCustom() const;
    // Side-profile centroid and area for the cut-out CP method; zero for the base.
    virtual void lateralArea(double &centroid, double &area, int unit);
    // The part's CP contribution by the program's own method; zero for the base, stored in OrvexXN/OrvexCNa.
    virtual void orvexCP(double &xn, double &cna, double angle, int unit);
    // The Barrowman contribution; zero for the base, stored in BarrowmanXN/BarrowmanCNa.
    virtual void barrowmanCP(double &xn, double &cna, int unit);
    // The part this one is attached to, as the rocket finds it; null without a rocket.
    virtual CRocketPart *parentPart(bool skipSubAssemblies) const;
    // Length along the body axis; 0 for the base.
    virtual double axialLength(int unit) const;
    // Appends the class's description lines; returns the text's length.
    virtual int appendDescription(QString &text) const;
    // Appends CG, mass, radius of gyration and moments of inertia; returns the text's length.
    virtual int massPropertiesText(QString &text) const;
    // Appends the one-line summary; returns the text's length.
    virtual int summaryText(QString &text) const;
    // KnownMass while UseKnownCG is set, else CalcMass, in the mass unit.
    virtual double mass(int unit) const;
    // Recomputes the mass properties; the base clears Recalculate and returns its previous value.
    virtual bool calculateMass(bool alsoInertia);
    // Recomputes every attached part; true when there are any.
    virtual bool recalculateAttached();
    // Appends the location line.
    virtual void locationText(QString &text) const;
    // KnownCG while UseKnownCG is set, else CalcCG, from the part's front in the length unit.
    virtual double cg(int unit) const;
    virtual void massAndCG(double &cgMm, double &massG) const;
    virtual int finishCode() const;
    // Radius of the part's body profile at a distance from its front, both in the length unit;
    // 0 for a part without a profile of its own.
    virtual double radiusAt(double distance, int unit) const;
    // A new cut-out template page, owned by the caller: an SVG root with the part's name as id and
    // the design and part names as description, after settling the template unit (TemplateUnits,
    // TemplateUnitMultiplier, OXTemplateUnits). Components draw their outlines into it.
    virtual std::unique_ptr<QzanSvg> createTemplateSvg();

    // Geometry the rocket and other parts ask of a part, lengths in the given unit; a component
    // without the quantity answers 0 (false).
    // Diameter of the body profile at the part's front and at its rear (a nose cone's front is
    // its tip); a body tube answers its OD at both ends.
    virtual double frontDiameter(int = LengthUnit::Millimeter) const { return 0; }
    virtual double rearDiameter(int = LengthUnit::Millimeter) const { return 0; }
    // The largest cross-section diameter of the body profile: the larger of the two.
    double bodyDiameter(int unit = LengthUnit::Millimeter) const;
    // Outer diameter of a tube-shaped part: body tube, launch lug, ring, ring tail, tube fins.
    virtual double od(int = LengthUnit::Millimeter) const { return 0; }
    // The component's length Len, without shoulders or extensions.
    virtual double len(int = LengthUnit::Millimeter) const { return 0; }
    // Widens the axial extent [front, rear] (mm from the nose tip) that the rocket measured for
    // the part to its drawn outline: fins from XMin to XMax, a nose cone's base extension and
    // shoulder, a transition's rear shoulder. Other parts leave it as it is.
    virtual void extendToOutline(double &frontMm, double &rearMm) const;
    // Profile shape code of a nose cone, transition or fin set.
    virtual int32_t shapeCode() const { return 0; }
    // Fins of a fin set (tubes of a tube-fin set), the fins' semi-span and the span of their outline.
    virtual int32_t finCount() const { return 0; }
    virtual double semiSpan(int = LengthUnit::Millimeter) const { return 0; }
    virtual double effectiveSpan(int = LengthUnit::Millimeter) const { return 0; }
    // Flags of a body tube.
    virtual bool isMotorMount() const { return false; }
    virtual bool isInsideTube() const { return false; }
    // What a ring is used as: 0 centering ring, 1 bulkhead, ...
    virtual int32_t usageCode() const { return 0; }

    // Moves the part to another location mode, converting Xb so that the part stays in place
    // when it has a parent and convert is set.
    void setLocationModeKeepingPosition(int32_t mode, bool convert);
    // Sets Material and, when asked, looks it up.
    void changeMaterial(const QString &material, bool lookUp);
    // The first regular file of the texture's bare name (its folders dropped) in the design's folder,
    // in the program's "textures" and in its "media" folder; the stored path itself is never read.
    // False, path untouched, when none exists or textures are off.
    bool findTextureFile(QString &path) const;
    // Where findTextureFile finds none, the first of those names that leads to something that is no
    // regular file (a pipe, a device, a folder, a link to one): the texture that is not read.
    bool findPassedOverTexture(QString &path) const;
    // The names findTextureFile tries, in order; none when textures are off or the part has none.
    QStringList textureCandidates() const;

    // The part holding this one as the rocket's parent index found it (CRocket::ParentIndexScope), its
    // row in the list holding it, and the stamp of that index; null for a stage list's own part.
    void setIndexedParent(CRocketPart *parent, int row, quint64 stamp)
    {
        m_indexedParent = parent;
        m_indexedRow = row;
        m_indexStamp = stamp;
    }
    CRocketPart *indexedParent() const { return m_indexedParent; }
    int indexedRow() const { return m_indexedRow; }
    quint64 indexStamp() const { return m_indexStamp; }

    // Axial extent last measured by the rocket (mm); kept for the rings' automatic sizing.
    void setCachedStations(double frontMm, double backMm);
    double cachedFrontStation() const { return m_cachedFrontStation; }
    double cachedBackStation() const { return m_cachedBackStation; }

    const CDataChecker &validationErrors() const { return m_validation; }
    // The counts held at their bound (fins, tubes, points), each as its log line names it: a design
    // just read names them to the user.
    const QStringList &boundedCounts() const { return m_boundedCounts; }

protected:
    // Text in the class's translation context; each component has its own (CRocketPartOf).
    static QString tr(const char *text);
    // The units that descriptions show lengths and masses in: the program's, else mm and g.
    static int displayLengthUnit();
    static int displayMassUnit();
    // The parts-database file that the program's settings name under key; empty without them.
    static QString programDatabaseName(const char *key);

    void setPartType(int32_t type) { m_partType = type; }
    // A count of things the part holds (fins, tubes, points), held within [0, most]; a count
    // outside is logged and kept among the bounded counts with the part's name and the noun
    // ("fins"), and comes back at the bound.
    int32_t boundedCount(int32_t count, int32_t most, const char *noun);
    // A count read from its text as boundedCount holds it; a number that is no count (beyond the int
    // range, not whole, NaN) is held the same way (NaN as 0) and logged. A text that is no number
    // gives current.
    int32_t boundedCount(const QString &text, int32_t current, int32_t most, const char *noun);
    // KnownCG (mm, rounded to cgDecimals) and KnownMass (g, rounded to massDecimals) from the
    // current record; UseKnownCG is set when either is not 0.
    void readKnownMass(CPartsDatabase &database, const KnownMassFields &fields, int cgDecimals, int massDecimals);
    // KnownCG (mm) and KnownMass (g) while UseKnownCG is set, else 0, into the record being built.
    void writeKnownMass(CPartsDatabase &database, const KnownMassFields &fields, int decimals) const;
    // The checks of a tube's size in mm: OD above zero and above ID, length above zero.
    void checkTubeSize(double odMm, double idMm, double lenMm);
    // Appends "OD: … , ID: … , Len: …" of a tube's size in mm, shown in the display unit, the
    // location line when a body tube holds the part, and "\r\n"; returns the text's length.
    int appendTubeDescription(QString &text, double odMm, double idMm, double lenMm) const;
    // The own-method contribution of a body of revolution: barrowmanCP's results, also stored in
    // OrvexXN (m) and OrvexCNa.
    void orvexCPFromBarrowman(double &xn, double &cna, int unit);
    // Finishes a template page drawn from points (consecutive x, y in the template length unit):
    // the page takes the points' box as its size in TemplateUnits, the points are scaled to drawing
    // units (TemplateUnitMultiplier), moved to 0 and mirrored vertically, and their box becomes the
    // view box. Returns a new group with the id on the page, in the template outline and fill colours.
    QzanGroup *fitTemplatePage(QzanSvg &page, std::vector<double> &points, const QString &groupId) const;

    // The class whose ownMembers gives its elements' members at once (QzanElementTableOf).
    using OwnMembersClass = CRocketPart;

private:
    friend ElementTable;
    struct Members;
    // The members of the 51 common elements, in table order, and the one behind an index.
    std::array<QzanElementMember, 51> ownMembers() const;
    QzanElementMember ownMember(int index) const;
    void deleteAttachedParts();

    int32_t m_partType = 0;
    QString m_partMfg;
    double m_knownMass = 0;
    double m_density = 0;
    QString m_material;
    QString m_name;
    QString m_group;
    double m_knownCG = 0;
    bool m_useKnownCG = false;
    double m_xb = 0;
    double m_calcMass = 0;
    double m_calcCG = 0;
    double m_wettedSurface = 0;
    double m_paintedSurface = 0;
    double m_glueJointLength = 0;
    int32_t m_densityType = 0;
    QString m_partNo;
    QString m_partDesc;
    double m_radialLoc = 0;
    double m_radialAngle = 0;
    QzanTexture m_texture;
    double m_opacity = 1.0;
    double m_specular = 0;
    double m_specularPower = 1.0;
    double m_ambient = 0;
    double m_diffuse = 1.0;
    QzanColor m_ambientColor;
    QzanColor m_diffuseColor;
    QzanColor m_specularColor;
    bool m_useSingleColor = true;
    int32_t m_serialNo = 0;
    int32_t m_displayFlags = 0;
    int32_t m_metricsFlags = 0;
    int32_t m_locationMode = 0;
    QzanColor m_color;
    double m_barrowmanCNa = 0;
    double m_barrowmanXN = 0;
    double m_orvexCNa = 0;
    double m_orvexXN = 0;
    CRocketPartList m_attachedParts;
    bool m_simpleColorModel = true;
    bool m_produceTemplate = false;
    int32_t m_templateUnits = 8;
    bool m_removed = false;
    double m_station = 0;
    CRocket *m_rocket = nullptr;
    bool m_recalculate = false;
    double m_templateUnitMultiplier = 1.0;
    int32_t m_oxTemplateUnits = 0;
    int32_t m_knownDimType = 0;
    double m_knownDim = 0;
    bool m_dbSelectOnNew = true;

    int m_highlight = 0;
    double m_stationMetres = 0;
    double m_axialGyrationM = 0;
    double m_transverseGyrationM = 0;
    double m_cachedFrontStation = 0;
    double m_cachedBackStation = 0;
    CRocketPart *m_indexedParent = nullptr; // not owned
    int m_indexedRow = -1;
    quint64 m_indexStamp = 0;
    CDataChecker m_validation;
    QStringList m_boundedCounts;
};
