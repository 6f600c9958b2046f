/*
 * Checks the data folder of the source tree: motors, vendors, materials, parts catalogues, launch
 * sites and version stamp, and the copies beside the built program. The files are read through the
 * program's own database classes, and the results are held against formulas, bounds and tables
 * written here. Two tables drive the catalogue tests: kPartsFiles for reading records into
 * components, and kCatalogues for comparing a component with the editable grid. Tests that use the
 * grid work on copies in a temporary folder, because one of them saves. Each test starts with a
 * new COrvexGlobal that names the shipped material file.
 */
#include "BuiltProgram.h"
#include "app/QzanVersionStamp.h"
#include "app/QzanVersionStamp_File.h"
#include "appstate/COrvexGlobal.h"
#include "appstate/CVersionInfo.h"
#include "common/OutsideTools.h"
#include "common/ScriptedPrompts.h"
#include "common/TestMain.h"
#include "components/CFinSet.h"
#include "components/CLaunchLug.h"
#include "components/CMassObject.h"
#include "components/CNoseCone.h"
#include "components/CParachute.h"
#include "components/CRing.h"
#include "components/CStreamer.h"
#include "components/CTransition.h"
#include "dbtools/COXDatabaseTable.h"
#include "dbtools/COXDatabaseLayouts.h"
#include "dbtools/DatabaseFileCheck.h"
#include "foundation/KeywordNames.h"
#include "model/CBodyTube.h"
#include "model/COrvexDoc.h"
#include "motors/CEngine.h"
#include "motors/CEngineDatabase.h"
#include "motors/CEngineVendorDatabase.h"
#include "motors/CMaterialDatabase.h"
#include "motors/CPartsDatabase.h"
#include "motors/COXDatabaseColumn.h"
#include "motors/CPresetsDatabase.h"
#include "simulation/SimulationDefinition.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <cmath>
#include <functional>
#include <memory>

namespace {

// ORVEX_TEST_SOURCE has to be a string literal, since it is joined to the relative path at compile
// time. The closing slash lets callers append a file name directly.
QString sourceData()
{
    return QStringLiteral(ORVEX_TEST_SOURCE "/../../data/");
}

// The folder the built program finds its data in.
QString programData()
{
    return builtProgramFolder() + QStringLiteral("data/");
}

// Gives bare names in name order, so two folders can be compared as lists and the caller has to
// put the folder in front again. A folder that does not exist gives an empty list.
QStringList filesOf(const QString &folder, const QString &pattern)
{
    return QDir(folder).entryList({pattern}, QDir::Files, QDir::Name);
}

// The finite test is there for infinity, which would pass the comparison with zero. NaN fails
// both.
bool positiveNumber(double value)
{
    return std::isfinite(value) && value > 0;
}

// The class label of a total impulse: 1/4A up to 0.625 N·s, 1/2A up to 1.25, A up to 2.5, and
// every further letter doubling the upper bound.
QString impulseClass(double impulseNs)
{
    if (impulseNs <= 0.625)
        return QStringLiteral("1/4A");
    if (impulseNs <= 1.25)
        return QStringLiteral("1/2A");
    // For 9 N·s the bound goes 2.5, 5, 10 and the loop stops at the third letter, C. A bound
    // belongs to the lower class, so exactly 10 is still C. An impulse beyond Z, or NaN, falls
    // through to the empty string, which no motor code should match.
    double upper = 2.5;
    for (char letter = 'A'; letter <= 'Z'; ++letter, upper *= 2)
        if (impulseNs <= upper)
            return QString(QLatin1Char(letter));
    return QString();
}

// The class a motor's code names: the text between the maker's prefix and the average thrust.
QString codeClass(const QString &code)
{
    // The class ends at the first digit that directly follows a letter. "OX-C5" is cut to "C5" and
    // gives "C". In "1/4A3" the 1 has nothing before it and the 4 follows a slash, so the scan
    // runs on to the 3 and gives "1/4A". A code without a hyphen is scanned from its start,
    // because indexOf() then gives -1 and mid() begins at 0.
    QString rest = code.mid(code.indexOf(QLatin1Char('-')) + 1);
    int end = 0;
    while (end < rest.size() && !(rest.at(end).isDigit() && end > 0 && rest.at(end - 1).isLetter()))
        ++end;
    return rest.left(end);
}

// The trapezoid integral of the curve from (0, 0), with no help from the motor's own sums.
double trapezoidImpulse(const CEngine &engine)
{
    double impulse = 0;
    double t0 = 0;
    double f0 = 0;
    // The loop has no bound of its own and ends when pointTimeThrust() has no point i. With points
    // (0.1, 10) and (0.5, 4) the sum is 10 * 0.1 / 2 = 0.5, then 14 * 0.4 / 2 = 2.8, together 3.3
    // N·s. The first term is the rise from the origin, which the curve need not list.
    for (int i = 0;; ++i) {
        double t = 0;
        double f = 0;
        if (!engine.pointTimeThrust(i, t, f))
            break;
        impulse += (f0 + f) * (t - t0) / 2;
        t0 = t;
        f0 = f;
    }
    return impulse;
}

// Every parts database and the component that reads it.
struct PartsFile
{
    const char *name;
    int32_t type;
    // The usage a CRing is given before it reads its record, as one part type serves four ring
    // catalogues. It is -1 for the other kinds, where it is not used.
    int32_t ringUsage;
};

const PartsFile kPartsFiles[] = {
    {"BTDATA.CSV", PartType::BodyTube, -1},   {"MMDATA.CSV", PartType::BodyTube, -1},
    {"NCDATA.CSV", PartType::NoseCone, -1},   {"TRDATA.CSV", PartType::Transition, -1},
    {"LLDATA.CSV", PartType::LaunchLug, -1},  {"CRDATA.CSV", PartType::Ring, RingUsage::CenteringRing},
    {"BHDATA.CSV", PartType::Ring, RingUsage::Bulkhead}, {"EBDATA.CSV", PartType::Ring, RingUsage::EngineBlock},
    {"TCDATA.CSV", PartType::Ring, RingUsage::TubeCoupler}, {"PCDATA.CSV", PartType::Parachute, -1},
    {"STDATA.CSV", PartType::Streamer, -1},   {"FSDATA.CSV", PartType::FinSet, -1},
    {"MODATA.CSV", PartType::MassObject, -1},
};

// The sizes a record gives its part, by kind; each must be a positive number.
QList<QPair<const char *, double>> sizesOf(const CRocketPart &part)
{
    // The first cast that fits decides, so a class derived from one of those tested earlier would
    // be taken by the earlier branch. Differences are listed as sizes too: an OD of 24.8 and an ID
    // of 24.1 give a wall of 0.7, while swapped diameters give a negative wall and fail the
    // positive check.
    if (const auto *tube = dynamic_cast<const CBodyTube *>(&part))
        return {{"OD", tube->od()}, {"ID", tube->id()}, {"length", tube->len()}, {"wall", tube->od() - tube->id()}};
    // The inner diameter is not listed by itself, so a ring with an ID of 0 passes as long as its
    // OD is larger.
    if (const auto *ring = dynamic_cast<const CRing *>(&part))
        return {{"OD", ring->od()}, {"length", ring->len()}, {"width", ring->od() - ring->id()}};
    // The shoulder step makes sure that the shoulder is narrower than the base.
    if (const auto *nose = dynamic_cast<const CNoseCone *>(&part))
        return {{"length", nose->len()}, {"diameter", nose->baseDia()}, {"shoulder", nose->shoulderOD()},
                {"shoulder step", nose->baseDia() - nose->shoulderOD()}};
    if (const auto *chute = dynamic_cast<const CParachute *>(&part))
        return {{"diameter", chute->dia()}, {"canopy", chute->thickness()}, {"lines", chute->shroudLineLen()}};
    if (const auto *fins = dynamic_cast<const CFinSet *>(&part))
        return {{"root", fins->rootChord()}, {"span", fins->semiSpan()}, {"thickness", fins->thickness()}};
    if (const auto *streamer = dynamic_cast<const CStreamer *>(&part))
        return {{"length", streamer->len()}, {"width", streamer->width()}, {"thickness", streamer->thickness()}};
    if (const auto *transition = dynamic_cast<const CTransition *>(&part))
        return {{"length", transition->axialLength(LengthUnit::Millimeter)}, {"front", transition->frontDia()},
                {"rear", transition->rearDia()}};
    if (dynamic_cast<const CMassObject *>(&part))
        return {{"mass", part.knownMass()}};
    // A part that none of the casts above fits is checked by its length alone.
    return {{"length", part.axialLength(LengthUnit::Millimeter)}};
}


// What a part read from a catalogue record holds for a column of the catalogue's editable grid:
// a number (a length in mm, a mass in g, a count), a text, a choice code (int), a flag (bool), or
// nothing the part reads (an invalid value: the cell must then be a number or a choice the grid
// knows).
struct CellReading
{
    // Must equal the title of the grid's column to the letter, with its capitals, spaces and line
    // breaks. The grid test compares the titles of both sides and then finds the reading for a
    // column by its title.
    const char *title;
    // The type inside the QVariant selects the comparison in disagreement(). A measured value or a
    // count must therefore be a double, and an enum must be cast to int: a count returned as int
    // would be looked up among the column's choices instead of being compared as a number.
    std::function<QVariant(const CRocketPart &)> value;
};
using CellReadings = QList<CellReading>;

// Wraps a getter for one component class so that it can stand in a list for parts of different
// classes. The cast is to a reference, so a reading used with a part of another class throws
// std::bad_cast and does not pass unnoticed.
template <typename Part> std::function<QVariant(const CRocketPart &)> of(std::function<QVariant(const Part &)> get)
{
    return [get](const CRocketPart &part) { return get(dynamic_cast<const Part &>(part)); };
}

// The catalogues are made in millimetres and grams.
const CellReadings kHeadReadings = {
    {"Manufacturer\nname", [](const CRocketPart &p) { return QVariant(p.partMfg()); }},
    {"Part\nNumber", [](const CRocketPart &p) { return QVariant(p.partNo()); }},
    {"Part\nDescription", [](const CRocketPart &p) { return QVariant(p.partDesc()); }},
    {"Dimension\nunits", [](const CRocketPart &) { return QVariant(QString("mm")); }},
};

// Added at the end of the readings of those kinds whose grid has all three columns. Tubes, fins
// and mass objects list their own columns instead. The tubes' units title is written with a small
// u, so the two spellings cannot be merged.
CellReadings massGroup()
{
    return {
        {"Mass\nUnits", [](const CRocketPart &) { return QVariant(QString("g")); }},
        {"Mass", [](const CRocketPart &p) { return QVariant(p.knownMass()); }},
        {"CG", [](const CRocketPart &p) { return QVariant(p.knownCG()); }},
    };
}

// Has the signature of CellReading::value itself, so it is put into the lists without of<>(). The
// material is returned as text and must match the cell exactly.
QVariant materialOf(const CRocketPart &part)
{
    return part.material();
}

CellReadings tubeReadings()
{
    return {
        {"ID", of<CBodyTube>([](const CBodyTube &t) { return t.id(); })},
        {"OD", of<CBodyTube>([](const CBodyTube &t) { return t.od(); })},
        {"Length", of<CBodyTube>([](const CBodyTube &t) { return t.len(); })},
        {"Material\nname", materialOf},
        {"Mass\nunits", [](const CRocketPart &) { return QVariant(QString("g")); }},
        // A tube record's mass is not read by the tube.
        {"Mass", [](const CRocketPart &) { return QVariant(); }},
    };
}

// The four ring catalogues share this list, but their grids title the length column differently:
// "Thickness" for centering rings and bulkheads, "Length" for engine blocks and tube couplers.
CellReadings ringReadings(const char *lengthTitle)
{
    return CellReadings{
               {"Inner\nDia.", of<CRing>([](const CRing &r) { return r.id(); })},
               {"Outer\nDia.", of<CRing>([](const CRing &r) { return r.od(); })},
               {lengthTitle, of<CRing>([](const CRing &r) { return r.len(); })},
               {"Material\nname", materialOf},
               {"Auto\nsize", of<CRing>([](const CRing &r) { return QVariant(r.autoSize()); })},
           }
        + massGroup();
}

CellReadings noseReadings()
{
    return CellReadings{
               {"Len", of<CNoseCone>([](const CNoseCone &n) { return n.len(); })},
               {"Dia", of<CNoseCone>([](const CNoseCone &n) { return n.baseDia(); })},
               {"Base Ext.\nLength", of<CNoseCone>([](const CNoseCone &n) { return n.baseExtensionLen(); })},
               {"Shoulder\nlength", of<CNoseCone>([](const CNoseCone &n) { return n.shoulderLen(); })},
               {"Shoulder\ndiameter", of<CNoseCone>([](const CNoseCone &n) { return n.shoulderOD(); })},
               {"Shape\ncode", of<CNoseCone>([](const CNoseCone &n) { return QVariant(int(n.shapeCode())); })},
               {"Shape\nparam", of<CNoseCone>([](const CNoseCone &n) { return n.shapeParameter(); })},
               {"Construction\ntype", of<CNoseCone>([](const CNoseCone &n) { return QVariant(int(n.constructionType())); })},
               {"Wall\nthickness", of<CNoseCone>([](const CNoseCone &n) { return n.wallThickness(); })},
               {"Material\nname", materialOf},
           }
        + massGroup();
}

// "Read\nDia." is the title under which the grid shows the rear diameter. It has to stay as it is
// here for as long as the grid uses it.
CellReadings transitionReadings()
{
    return CellReadings{
               {"Front\nDia.", of<CTransition>([](const CTransition &t) { return t.frontDia(); })},
               {"Length", of<CTransition>([](const CTransition &t) { return t.len(); })},
               {"Read\nDia.", of<CTransition>([](const CTransition &t) { return t.rearDia(); })},
               {"Front\nShoulder Len.", of<CTransition>([](const CTransition &t) { return t.frontShoulderLen(); })},
               {"Front\nShoulder Dia.", of<CTransition>([](const CTransition &t) { return t.frontShoulderDia(); })},
               {"Rear\nShoulder Len.", of<CTransition>([](const CTransition &t) { return t.rearShoulderLen(); })},
               {"Rear\nShoulder Dia.", of<CTransition>([](const CTransition &t) { return t.rearShoulderDia(); })},
               {"Shape\ncode", of<CTransition>([](const CTransition &t) { return QVariant(int(t.shapeCode())); })},
               {"Shape\nparam", of<CTransition>([](const CTransition &t) { return t.shapeParameter(); })},
               {"Material\nname", materialOf},
               {"Construction\ntype",
                of<CTransition>([](const CTransition &t) { return QVariant(int(t.constructionType())); })},
               {"Wall\nthickness", of<CTransition>([](const CTransition &t) { return t.wallThickness(); })},
               {"Core\ndiameter", of<CTransition>([](const CTransition &t) { return t.coreDia(); })},
           }
        + massGroup();
}

CellReadings lugReadings()
{
    return CellReadings{
               {"Inner Dia.", of<CLaunchLug>([](const CLaunchLug &l) { return l.id(); })},
               {"Outer Dia.", of<CLaunchLug>([](const CLaunchLug &l) { return l.od(); })},
               {"Length", of<CLaunchLug>([](const CLaunchLug &l) { return l.len(); })},
               {"Material", materialOf},
           }
        + massGroup();
}

CellReadings finReadings()
{
    return {
        {"Root cord\nCr ", of<CFinSet>([](const CFinSet &f) { return f.rootChord(); })},
        {"Top cord\nCt", of<CFinSet>([](const CFinSet &f) { return f.tipChord(); })},
        {"Semi span\nS", of<CFinSet>([](const CFinSet &f) { return f.semiSpan(); })},
        {"Sweep Len.\nXr", of<CFinSet>([](const CFinSet &f) {
             // One column holds either a length or an angle, and the record's sweep mode says
             // which. The getter has to follow the mode: a cell with a 45 degree sweep would not
             // agree with the same sweep expressed in millimetres.
             return f.sweepMode() == MeasureType::Distance ? f.sweepDistance() : f.sweepAngle(AngleUnit::Degree);
         })},
        {"Thickness", of<CFinSet>([](const CFinSet &f) { return f.thickness(); })},
        {"Plan\nshape", of<CFinSet>([](const CFinSet &f) { return QVariant(int(f.shapeCode())); })},
        {"Tip\nshape", of<CFinSet>([](const CFinSet &f) { return QVariant(int(f.tipShapeCode())); })},
        {"Material\nname", materialOf},
        {"Sweep\nmode", of<CFinSet>([](const CFinSet &f) { return QVariant(int(f.sweepMode())); })},
    };
}

CellReadings massObjectReadings()
{
    return {
        {"Name", [](const CRocketPart &p) { return QVariant(p.name()); }},
        {"Mass\ntype", of<CMassObject>([](const CMassObject &m) { return QVariant(int(m.typeCode())); })},
        {"Length", of<CMassObject>([](const CMassObject &m) { return m.len(); })},
        {"Material\nname", materialOf},
        {"Mass\nUnits", [](const CRocketPart &) { return QVariant(QString("g")); }},
        {"Mass", [](const CRocketPart &p) { return QVariant(p.knownMass()); }},
    };
}

// The number of sides is handed over as text and so is compared letter for letter with the cell.
// The shroud line count goes over as a double and is compared as a number, so "8" and "8.0" would
// both do for it.
CellReadings chuteReadings()
{
    return CellReadings{
               {"Number of\nsides", of<CParachute>([](const CParachute &c) { return QVariant(QString::number(c.sideCount())); })},
               {"Canopy\nDia.", of<CParachute>([](const CParachute &c) { return c.dia(); })},
               {"Spill hole\nDia.", of<CParachute>([](const CParachute &c) { return c.spillHoleDia(); })},
               {"Shroud line\ncount", of<CParachute>([](const CParachute &c) { return double(c.shroudLineCount()); })},
               {"Shroud line\nlength", of<CParachute>([](const CParachute &c) { return c.shroudLineLen(); })},
               {"Shroud line\nMaterial", of<CParachute>([](const CParachute &c) { return QVariant(c.shroudLineMaterial()); })},
               {"Canopy\nthickness", of<CParachute>([](const CParachute &c) { return c.thickness(); })},
               {"Canopy\nMaterial", materialOf},
               {"Cd", of<CParachute>([](const CParachute &c) { return c.dragCoefficient(); })},
           }
        + massGroup();
}

CellReadings streamerReadings()
{
    return CellReadings{
               {"Length", of<CStreamer>([](const CStreamer &s) { return s.len(); })},
               {"Width", of<CStreamer>([](const CStreamer &s) { return s.width(); })},
               {"Thickness", of<CStreamer>([](const CStreamer &s) { return s.thickness(); })},
               {"Streamer\ncount", of<CStreamer>([](const CStreamer &s) { return double(s.streamerCount()); })},
               {"Material", materialOf},
           }
        + massGroup();
}

// A shipped catalogue: its setting key (whose grid layout it takes), the part that reads it, the
// readings of its columns.
struct Catalogue
{
    const char *file;
    // Not unique: BTDATA.CSV and MMDATA.CSV share a key. A test therefore first enters the file's
    // name under the key in databaseNames, so that the grid takes its layout for the file at hand.
    const char *settingKey;
    int32_t type;
    int32_t ringUsage;
    // Called when a test needs the list. The ring entries use a lambda to fix the title that
    // ringReadings() takes, since the stored function has no parameters.
    std::function<CellReadings()> readings;
};

const Catalogue kCatalogues[] = {
    // Motor mount tubes are body tube records.
    {"BTDATA.CSV", "BodyTubeDatabase", PartType::BodyTube, -1, tubeReadings},
    {"MMDATA.CSV", "BodyTubeDatabase", PartType::BodyTube, -1, tubeReadings},
    {"NCDATA.CSV", "NoseConeDatabase", PartType::NoseCone, -1, noseReadings},
    {"TRDATA.CSV", "TransitionDatabase", PartType::Transition, -1, transitionReadings},
    {"LLDATA.CSV", "LaunchLugDatabase", PartType::LaunchLug, -1, lugReadings},
    {"CRDATA.CSV", "CRingDatabase", PartType::Ring, RingUsage::CenteringRing, [] { return ringReadings("Thickness"); }},
    {"BHDATA.CSV", "BulkheadDatabase", PartType::Ring, RingUsage::Bulkhead, [] { return ringReadings("Thickness"); }},
    {"EBDATA.CSV", "EngineBlockDatabase", PartType::Ring, RingUsage::EngineBlock, [] { return ringReadings("Length"); }},
    {"TCDATA.CSV", "TubeCouplerDatabase", PartType::Ring, RingUsage::TubeCoupler, [] { return ringReadings("Length"); }},
    {"PCDATA.CSV", "ParachuteDatabase", PartType::Parachute, -1, chuteReadings},
    {"STDATA.CSV", "StreamerDatabase", PartType::Streamer, -1, streamerReadings},
    {"FSDATA.CSV", "FinSetDatabase", PartType::FinSet, -1, finReadings},
    {"MODATA.CSV", "MassObjectDatabase", PartType::MassObject, -1, massObjectReadings},
};

// A user data folder holding copies of the shipped databases, the grid's layouts found by their
// names.
struct ShippedCopies
{
    // The folder is deleted together with this object. Tests declare it ahead of the databases and
    // grids that open its files, so those are destroyed first.
    QTemporaryDir home;
    bool made = false;

    explicit ShippedCopies(COrvexGlobal &global)
    {
        global.userDataFolder = home.path() + "/";
        // Success is gathered in made because QVERIFY cannot fail a test from inside a
        // constructor: it would only return from it. After a first failure the && skips the
        // remaining copies, so each test has to check made before it uses the folder.
        made = QDir().mkpath(home.path() + "/Data");
        for (const QString &name : filesOf(sourceData(), "*.CSV"))
            made = made && QFile::copy(sourceData() + name, path(name));
        // Points the materials at the copy too, so that this test's grid and parts look them up in
        // the same folder as the catalogues.
        global.materialDatabase.setFileName(path("MATERIAL.CSV"));
    }
    QString path(const QString &name) const { return home.path() + "/Data/" + name; }
};

// The text a number cell gives as a number, or NaN.
double numberIn(const QString &text)
{
    // NaN is the answer for text that is no number because it fails the tolerance comparison in
    // disagreement(). An answer of 0 would let an unreadable cell agree with a part whose value is
    // 0.
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? value : std::nan("");
}

// What a cell holds against what the part read; empty when they agree.
QString disagreement(const COXDatabaseTable &grid, const COXDatabaseColumn &column, const QString &cell,
                     const QVariant &partValue)
{
    const auto mismatch = [&](const QString &expected) {
        return QStringLiteral("\"%1\": the grid shows \"%2\", the part read %3").arg(column.title, cell, expected);
    };
    // Nothing to compare with, but the cell is still held to its column: a choice must be one the
    // grid knows, and other cells must contain a number. An empty cell is no number and is
    // reported.
    if (!partValue.isValid()) {
        const bool readable = column.cellKind == COXDatabaseColumn::ChoiceCell ? grid.choiceCode(column, cell) >= 0
                                                                                : !std::isnan(numberIn(cell));
        return readable ? QString() : mismatch("nothing");
    }
    switch (partValue.userType()) {
    case QMetaType::Double: {
        const double shown = numberIn(cell);
        // The margin takes up rounding between the text and the stored double. A shown 24.8 agrees
        // with 24.8000001, but not with 24.81. The comparison is written so that a NaN from
        // numberIn() ends in a mismatch.
        return std::fabs(shown - partValue.toDouble()) <= 1e-6 ? QString() : mismatch(partValue.toString());
    }
    case QMetaType::Int:
        // The cell shows the name of a choice while the part keeps its code, so the grid
        // translates the text before the two are compared.
        return grid.choiceCode(column, cell) == partValue.toInt() ? QString() : mismatch(partValue.toString());
    case QMetaType::Bool: {
        // "Y" or "y" counts as yes, and so does a whole number other than 0. toInt() gives 0 for
        // text, so "N" and an empty cell both count as no.
        const bool yes = cell.compare("Y", Qt::CaseInsensitive) == 0 || cell.toInt() != 0;
        return yes == partValue.toBool() ? QString() : mismatch(partValue.toString());
    }
    default:
        return cell == partValue.toString() ? QString() : mismatch("\"" + partValue.toString() + "\"");
    }
}
} // namespace

// The data an installation brings, read by the program's own readers and checked against physics
// computed here.
class TestShippedData : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before every test function and again for every data row, so a changed
    // setting such as databaseNames or userDataFolder does not reach the next row.
    void init()
    {
        m_global = std::make_unique<COrvexGlobal>();
        m_global->materialDatabase.setFileName(sourceData() + "MATERIAL.CSV");
    }
    void cleanup() { m_global.reset(); }

    void everyMotorFileReadsAndItsCurvesGiveTheStatedImpulse()
    {
        CEngineVendorDatabase vendors;
        vendors.setFileName(sourceData() + "EngineVendors.dat");
        QSet<QString> classes;
        QSet<QString> codes;
        int count = 0;
        const QStringList files = filesOf(sourceData(), "*.oxe");
        QVERIFY(files.size() >= 2);
        for (const QString &name : files) {
            CEngineDatabase engines;
            engines.setFileName(sourceData() + name);
            QVERIFY2(engines.load(false), qPrintable(name + ": " + engines.lastError()));
            QVERIFY2(engines.lastError().isEmpty(), qPrintable(engines.lastError()));
            for (const CEngine *engine : engines.engines()) {
                ++count;
                const QString what = name + " " + engine->code();
                // Maker and code together identify a motor across the files, since both sets are
                // declared outside the file loop. Two makers may use the same code.
                QVERIFY2(!codes.contains(engine->manufacturer() + engine->code()), qPrintable(what + " twice"));
                codes.insert(engine->manufacturer() + engine->code());
                const double stated = engine->totalImpulseIn(0);
                const double integral = trapezoidImpulse(*engine);
                // The margin is 1 % of the area under the curve: for an area of 10 N·s, a stated
                // 9.95 passes and 9.8 does not.
                QVERIFY2(std::fabs(stated - integral) <= 0.01 * integral,
                         qPrintable(QString("%1: stated %2, curve %3").arg(what).arg(stated).arg(integral)));
                // Compares the letter in the code with the class worked out from the stated
                // impulse. A motor coded as C but stated at 10.2 N·s fails, because D begins just
                // above 10.
                QCOMPARE(codeClass(engine->code()), impulseClass(stated));
                classes.insert(impulseClass(stated));
                // The average thrust is the impulse over the burn time of the curve's last point.
                QVERIFY(std::fabs(engine->averageThrustIn(0) - stated / engine->burnTime()) <= 0.01 * stated);

                const double diaMm = engine->diameterIn(LengthUnit::Millimeter);
                const double lenMm = engine->lengthIn(LengthUnit::Millimeter);
                const double loadedG = engine->initialMassIn(MassUnit::Gram);
                const double propellantG = engine->propellantMassIn(MassUnit::Gram);
                QVERIFY2(QList<double>({13, 18, 24, 29, 38, 54, 75, 98}).contains(diaMm), qPrintable(what));
                // The length must be from 2.5 to 20 calibres, so an 18 mm motor may be 45 to 360
                // mm long.
                QVERIFY2(lenMm >= 2.5 * diaMm && lenMm <= 20 * diaMm, qPrintable(what));
                QVERIFY2(positiveNumber(propellantG) && propellantG < 0.7 * loadedG, qPrintable(what));
                // Propellant at most 1.9 g/cm³, and it fits the case.
                const double caseCm3 = M_PI / 4 * diaMm * diaMm * lenMm / 1000;
                // For an 18 mm by 70 mm case the volume is about 17.8 cm³, of which less than 60
                // %, about 10.7 cm³, may be propellant. A load of 12 g takes up at least 12 / 1.9
                // = 6.3 cm³ and passes.
                QVERIFY2(propellantG / 1.9 < 0.6 * caseCm3, qPrintable(what));
                // Specific impulse between black powder's and a good composite's.
                const double ispS = stated / (propellantG / 1000 * 9.80665);
                // The mass is turned into kilograms and then into newtons of weight, which leaves
                // seconds. 10 N·s from 12 g give 10 / (0.012 * 9.80665), or about 85 s.
                QVERIFY2(ispS > 60 && ispS < 260, qPrintable(QString("%1: Isp %2 s").arg(what).arg(ispS)));
                QVERIFY2(!engine->delays().isEmpty(), qPrintable(what));
                QVERIFY2(vendors.vendorsMatch(engine->manufacturer(), engine->manufacturer(), false),
                         qPrintable(what + ": maker not in the vendor list"));
            }
        }
        QVERIFY2(count >= 60, qPrintable(QString::number(count)));
        for (const char *label : {"1/4A", "1/2A", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M"})
            QVERIFY2(classes.contains(QLatin1String(label)), label);
    }

    // A user reads a motor's comments in the motor chooser and in tarvel: they say the motor is
    // invented, and nothing of the tree the files were made in.
    void motorCommentsSpeakToTheUser()
    {
        const QStringList files = filesOf(sourceData(), "*.oxe") + filesOf(sourceData(), "*.eng");
        QVERIFY(!files.isEmpty());
        // These are looked for inside words and in either case. A motor comment with the word
        // "description" therefore fails too, because it contains "script".
        const QStringList treeWords{"tools/", ".py", "datagen", "make-data", "source tree", "script"};
        for (const QString &name : files) {
            CEngineDatabase engines;
            engines.setFileName(sourceData() + name);
            QVERIFY2(engines.load(false), qPrintable(name + ": " + engines.lastError()));
            for (const CEngine *engine : engines.engines()) {
                const QString what = name + " " + engine->code() + ": " + engine->comments();
                QVERIFY2(engine->comments().contains("invented motor", Qt::CaseInsensitive), qPrintable(what));
                for (const QString &word : treeWords)
                    QVERIFY2(!engine->comments().contains(word, Qt::CaseInsensitive), qPrintable(what));
            }
        }
    }

    void theVendorListNamesEveryMakerByItsFullName()
    {
        CEngineVendorDatabase vendors;
        vendors.setFileName(sourceData() + "EngineVendors.dat");
        // A maker's code and its name must count as the same maker, also when only "Emberhollow"
        // is given. The last line is the counter-check: without it, a comparison that says yes to
        // everything would pass.
        QVERIFY(vendors.vendorsMatch("TLW", "Tallowmere Propulsion", false));
        QVERIFY(vendors.vendorsMatch("EHW", "Emberhollow", false));
        QVERIFY(vendors.vendorsMatch("QFA", "Quillfeather Aerospace", false));
        QVERIFY(!vendors.vendorsMatch("QFA", "Tallowmere", false));
    }

    void everyMaterialHasAPlausibleDensity()
    {
        CMaterialDatabase &materials = m_global->materialDatabase;
        QVERIFY(materials.open(true));
        QSet<QString> names;
        // Record 0 holds the field names, so the data begin at 1. The other record loops here
        // start at 1 for the same reason.
        for (int record = 1; record < materials.recordCount(); ++record) {
            QVERIFY(materials.ReadRecord(record, true));
            QString name;
            QVERIFY(materials.fieldText(0, name));
            // Names are gathered in small letters, so two materials that differ only in their
            // capitals count as duplicates.
            QVERIFY2(!name.isEmpty() && !names.contains(name.toLower()), qPrintable(name));
            names.insert(name.toLower());
            int kind = -1;
            double density = 0;
            QVERIFY2(materials.density(kind, density), qPrintable(name));
            // Bulk kg/m³ from foam to lead; surface g/cm² of films and cloths; linear g/mm of cords.
            const double low[] = {10, 0.001, 0.0001};
            const double high[] = {12000, 0.05, 0.05};
            // Must stand before the densities are checked, because kind is the index into low and
            // high. A failed QVERIFY2 leaves the function, so a kind of 3 or the initial -1 does
            // not get as far as the arrays.
            QVERIFY2(kind >= 0 && kind <= 2, qPrintable(name));
            QVERIFY2(positiveNumber(density) && density >= low[kind] && density <= high[kind],
                     qPrintable(QString("%1: %2").arg(name).arg(density)));
            int fixedKind = 0;
            double fixedMm = 0;
            // Surface and linear densities, kinds 1 and 2, need a thickness or diameter to go with
            // them. Bulk materials, kind 0, have no such dimension to ask for.
            if (kind != 0) {
                QVERIFY2(materials.fixedDimension(fixedKind, fixedMm, LengthUnit::Millimeter), qPrintable(name));
                QVERIFY2(positiveNumber(fixedMm) && fixedMm < 10, qPrintable(name));
            }
        }
        QVERIFY2(names.size() >= 40, qPrintable(QString::number(names.size())));
        for (const char *generic : {"balsa", "birch plywood", "cardboard", "fibreglass", "rip-stop nylon"})
            QVERIFY2(names.contains(QLatin1String(generic)), generic);
    }

    // Each shipped record database would merge into itself as a delivered file, and into a user's file
    // without its records: its records have their header's fields, every field their kind needs, and
    // numbers and units the grid's columns take.
    void everyShippedDatabaseFitsAsADeliveredFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("settingKey");
        const char *const files[][2] = {
            {"MATERIAL.CSV", "MaterialsDatabase"}, {"BTDATA.CSV", "BodyTubeDatabase"},
            {"NCDATA.CSV", "NoseConeDatabase"},    {"TRDATA.CSV", "TransitionDatabase"},
            {"LLDATA.CSV", "LaunchLugDatabase"},   {"CRDATA.CSV", "CRingDatabase"},
            {"BHDATA.CSV", "BulkheadDatabase"},    {"EBDATA.CSV", "EngineBlockDatabase"},
            {"PCDATA.CSV", "ParachuteDatabase"},   {"STDATA.CSV", "StreamerDatabase"},
            {"FSDATA.CSV", "FinSetDatabase"},      {"MODATA.CSV", "MassObjectDatabase"},
            {"TCDATA.CSV", "TubeCouplerDatabase"},
        };
        for (const auto &file : files)
            QTest::newRow(file[0]) << file[0] << file[1];
    }
    void everyShippedDatabaseFitsAsADeliveredFile()
    {
        QFETCH(QString, file);
        QFETCH(QString, settingKey);
        COXDatabase database(sourceData() + file);
        QVERIFY(database.open(true));
        QVERIFY(database.ReadRecord(0, true));
        const QStringList header = database.recordFields();
        // The file's own header is passed as the one to fit, which makes this the case of a file
        // merged into itself. An empty text means that no problem was found.
        QCOMPARE(DatabaseFileCheck::deliveredFileProblem(database, &header, settingKey, file == "MATERIAL.CSV"),
                 QString());
        // A catalogue that is not there is made with the header the shipped one has.
        std::size_t count = 0;
        const COXDatabaseLayouts::Layout *layouts = COXDatabaseLayouts::partsLayouts(count);
        // The material header is the starting value because the materials have their own layout
        // outside partsLayouts(). A catalogue replaces it when its key is found in the loop. A key
        // found nowhere keeps the material header, so the comparison below would show it.
        QByteArray newHeader = COXDatabaseLayouts::materialLayout().header;
        for (std::size_t i = 0; i < count; ++i) {
            if (settingKey == QLatin1String(layouts[i].settingKey))
                newHeader = layouts[i].header;
        }
        QCOMPARE(header.join(',').toUtf8(), newHeader);
        // Into a user's file without them, every record would be added whole, its materials shipped too.
        COXDatabase shippedMaterials(sourceData() + "MATERIAL.CSV");
        const DatabaseFileCheck::MaterialNames materials(shippedMaterials);
        for (int record = 1; record < database.recordCount(); ++record) {
            QVERIFY(database.ReadRecord(record, true));
            QCOMPARE(DatabaseFileCheck::materialProblem(database.recordFields(), settingKey,
                                                        {QStringLiteral("line %1").arg(record + 1), header}, materials),
                     QString());
            QCOMPARE(DatabaseFileCheck::recordProblem(database.recordFields(), settingKey,
                                                      {QStringLiteral("line %1").arg(record + 1), header}, true),
                     QString());
        }
    }

    // Every shipped catalogue has the record layout its part reads and its editable grid shows:
    // through both, every record gives the same values, in millimetres and grams.
    void everyCatalogueReadsAlikeThroughItsPartAndItsGrid_data()
    {
        // A row carries the position in kCatalogues and not the entry, since a test data column
        // needs a type known to Qt's meta-type system. The edit test uses the same rows.
        QTest::addColumn<int>("catalogue");
        for (int i = 0; i < int(std::size(kCatalogues)); ++i)
            QTest::newRow(kCatalogues[i].file) << i;
    }
    void everyCatalogueReadsAlikeThroughItsPartAndItsGrid()
    {
        QFETCH(int, catalogue);
        const Catalogue &file = kCatalogues[catalogue];
        ScriptedPrompts prompts;
        ShippedCopies copies(*m_global);
        QVERIFY(copies.made);
        // The grid finds its layout through this entry, by the name of the file it is given. It
        // has to be set before buildEditableColumns().
        m_global->databaseNames[file.settingKey] = file.file;
        CPartsDatabase parts(copies.path(file.file));
        COXDatabaseTable grid;
        grid.setPartsDatabase(&parts);
        grid.buildEditableColumns();
        QVERIFY(grid.rowCount() > 2);
        const CellReadings readings = kHeadReadings + file.readings();
        // Every column of the grid is one the part reads, or says it does not.
        QStringList titles;
        for (const COXDatabaseColumn *column : grid.columns())
            titles << column->title;
        QStringList expectedTitles;
        for (const CellReading &reading : readings)
            expectedTitles << QLatin1String(reading.title);
        // Sorting leaves the order of the columns out of the comparison; only the sets of titles
        // must be equal. This check also guarantees that the find_if() further down has a hit for
        // each column, which is why its result is used without a comparison with end().
        std::sort(titles.begin(), titles.end());
        std::sort(expectedTitles.begin(), expectedTitles.end());
        QCOMPARE(titles, expectedTitles);

        COrvexDoc document;
        // A separate reader on the same file, so that stepping through the records for the part
        // does not move the database the grid works with.
        CPartsDatabase records(copies.path(file.file));
        QVERIFY(records.open(true));
        for (int row = 0; row < grid.rowCount(); ++row) {
            // rowRecord() counts the data records from 0, while ReadRecord() counts the header as
            // record 0. A row with rowRecord() 0 therefore belongs to record 1. The row number
            // itself is not used, as the grid may order its rows in another way.
            const int record = grid.rowRecord(row) + 1;
            QVERIFY(records.ReadRecord(record, true));
            std::unique_ptr<CRocketPart> part(document.rocket().createPart(file.type, false));
            if (auto *ring = dynamic_cast<CRing *>(part.get()))
                ring->setUsageCode(file.ringUsage);
            QVERIFY(part->readDatabaseRecord(records, true));
            for (int column = 0; column < grid.columnCount(); ++column) {
                const COXDatabaseColumn &spec = *grid.columns().at(column);
                // The lookup goes by title, so the readings may be listed in a different order
                // from the grid's columns.
                const auto reading = std::find_if(readings.begin(), readings.end(), [&](const CellReading &r) {
                    return spec.title == QLatin1String(r.title);
                });
                const QString problem = disagreement(grid, spec, grid.item(row, column)->text(), reading->value(*part));
                QVERIFY2(problem.isEmpty(), qPrintable(QString("%1 record %2: %3").arg(file.file).arg(record).arg(problem)));
            }
        }
        // The readers can also report trouble through a message without returning false, so the
        // list of messages shown must be empty.
        QCOMPARE(prompts.texts("message"), QStringList());
    }

    // Editing one record of a shipped catalogue in its grid and saving changes that record's edited
    // field and no byte of any other line.
    void anEditOfOneRecordLeavesTheOthersByteForByte_data() { everyCatalogueReadsAlikeThroughItsPartAndItsGrid_data(); }
    void anEditOfOneRecordLeavesTheOthersByteForByte()
    {
        QFETCH(int, catalogue);
        const Catalogue &file = kCatalogues[catalogue];
        ScriptedPrompts prompts;
        ShippedCopies copies(*m_global);
        QVERIFY(copies.made);
        m_global->databaseNames[file.settingKey] = file.file;
        QFile original(copies.path(file.file));
        QVERIFY(original.open(QIODevice::ReadOnly));
        // Split only at the line feed: a carriage return would stay at the end of its line and be
        // compared as well. A final line feed gives an empty last entry, so a lost or added one
        // changes the number of lines.
        const QList<QByteArray> before = original.readAll().split('\n');
        original.close();
        CPartsDatabase parts(copies.path(file.file));
        COXDatabaseTable grid;
        grid.setPartsDatabase(&parts);
        grid.buildEditableColumns();
        // A row from the middle, so that there are untouched records on both sides of the edited
        // one.
        const int row = grid.rowCount() / 2;
        const int record = grid.rowRecord(row) + 1;
        grid.selectRow(row);
        QVERIFY(grid.editSelectedRows());
        // Column 2 shows field 2, the description.
        QCOMPARE(grid.columns().at(2)->fieldNumber, 2);
        auto *description = qobject_cast<QLineEdit *>(grid.cellWidget(row, 2));
        QVERIFY(description);
        description->setText(description->text() + " edited");
        QVERIFY(grid.commitEdits());
        QVERIFY(grid.saveAll());
        QFile saved(copies.path(file.file));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QList<QByteArray> after = saved.readAll().split('\n');
        QCOMPARE(after.size(), before.size());
        for (int line = 0; line < before.size(); ++line) {
            QByteArray expected = before.at(line);
            if (line == record) {
                // "A,12,Tube,mm" becomes "A,12,Tube edited,mm". Splitting at plain commas works as
                // long as the first three fields contain none; join() puts commas in later fields
                // back as they were.
                QList<QByteArray> fields = expected.split(',');
                fields[2] += " edited";
                expected = fields.join(',');
            }
            QVERIFY2(after.at(line) == expected,
                     qPrintable(QString("line %1:\n%2\n%3").arg(line).arg(QString(after.at(line)), QString(expected))));
        }
        QCOMPARE(prompts.texts("message"), QStringList());
    }

    void everyCataloguePartReadsIntoItsComponent()
    {
        COrvexDoc document;
        CRocket &rocket = document.rocket();
        QSet<QString> makers;
        int count = 0;
        for (const PartsFile &file : kPartsFiles) {
            CPartsDatabase parts;
            parts.setFileName(sourceData() + QLatin1String(file.name));
            QVERIFY2(parts.open(true), file.name);
            QVERIFY2(parts.recordCount() > 2, file.name);
            QString previousKey;
            for (int record = 1; record < parts.recordCount(); ++record) {
                QVERIFY(parts.ReadRecord(record, true));
                std::unique_ptr<CRocketPart> part(rocket.createPart(file.type, false));
                if (auto *ring = dynamic_cast<CRing *>(part.get()))
                    ring->setUsageCode(file.ringUsage);
                QVERIFY(part->readDatabaseRecord(parts, true));
                const QString what = QString("%1 %2").arg(file.name, part->partNo());
                // Kept sorted by maker and part number, as a save into the file expects.
                const QString key = part->partMfg() + QLatin1Char('\n') + part->partNo();
                // The comparison is strict, so a maker and part number that occur twice fail as
                // well as a wrong order. The line feed between the two sorts before any printable
                // character, so maker "AB" with its parts comes before maker "ABC" whatever the
                // part numbers are. The empty starting key lets the first record pass.
                QVERIFY2(key > previousKey, qPrintable(what));
                previousKey = key;
                QVERIFY2(!part->partDesc().isEmpty(), qPrintable(what));
                makers.insert(part->partMfg());
                for (const auto &[label, value] : sizesOf(*part))
                    QVERIFY2(positiveNumber(value), qPrintable(QString("%1: %2 %3").arg(what, label).arg(value)));
                // The material is one of the shipped materials.
                if (!part->material().isEmpty())
                    QVERIFY2(positiveNumber(part->density()), qPrintable(what + ": " + part->material()));
                ++count;
            }
        }
        QVERIFY2(count >= 150, qPrintable(QString::number(count)));
        QVERIFY(makers.size() >= 2 && makers.size() <= 3);
    }

    // Couplers fit the airframes, rings join a motor tube to an airframe, shoulders fit their tube.
    void catalogueSizesFitEachOther()
    {
        // Collects one numeric field from all data records of a file. QVERIFY returns without a
        // value and so cannot be used in a lambda that returns a list; a file that does not open
        // gives an empty list instead.
        const auto column = [](const char *file, int field) {
            CPartsDatabase parts;
            parts.setFileName(sourceData() + QLatin1String(file));
            QList<double> values;
            if (!parts.open(true))
                return values;
            for (int record = 1; record < parts.recordCount(); ++record) {
                double value = 0;
                parts.ReadRecord(record, true);
                parts.fieldDouble(field, value);
                values.append(value);
            }
            return values;
        };
        const QList<double> tubeIDs = column("BTDATA.CSV", 4);
        const QList<double> tubeODs = column("BTDATA.CSV", 5);
        const QList<double> mountODs = column("MMDATA.CSV", 5);
        // contains() compares doubles exactly, so both files must state the same size. 24.1 and
        // 24.10 read as the same number, but 24.05 would not be found. The checks below work in
        // the same way, each time with a size from one catalogue looked up in another.
        for (double od : column("TCDATA.CSV", 5))
            QVERIFY2(tubeIDs.contains(od), qPrintable(QString::number(od)));
        for (double id : column("CRDATA.CSV", 4))
            QVERIFY2(mountODs.contains(id), qPrintable(QString::number(id)));
        for (double od : column("CRDATA.CSV", 5))
            QVERIFY2(tubeIDs.contains(od), qPrintable(QString::number(od)));
        for (double od : column("BHDATA.CSV", 5))
            QVERIFY2(tubeIDs.contains(od), qPrintable(QString::number(od)));
        for (double dia : column("NCDATA.CSV", 5))
            QVERIFY2(tubeODs.contains(dia), qPrintable(QString::number(dia)));
        for (double shoulder : column("NCDATA.CSV", 8))
            QVERIFY2(tubeIDs.contains(shoulder), qPrintable(QString::number(shoulder)));
        // The usual motor sizes from 13 to 98 mm have a mount; airframes run from 18 to 160 mm.
        for (double motor : {13.0, 18.0, 24.0, 29.0, 38.0, 54.0, 75.0, 98.0}) {
            // The mount's outer diameter must be over the motor's size by less than 5 mm: an 18 mm
            // motor needs a mount with an OD above 18 and below 23.
            const bool fits = std::any_of(mountODs.cbegin(), mountODs.cend(),
                                          [motor](double od) { return od > motor && od < motor + 5; });
            QVERIFY2(fits, qPrintable(QString::number(motor)));
        }
        // Fixes both ends of the range, so a new tube narrower than 14 mm or wider than 160 mm
        // needs a change here as well.
        QCOMPARE(*std::min_element(tubeODs.cbegin(), tubeODs.cend()), 14.0);
        QCOMPARE(*std::max_element(tubeODs.cbegin(), tubeODs.cend()), 160.0);
    }

    void launchSitesArePlausiblePlaces()
    {
        CPresetsDatabase sites;
        sites.setFileName(sourceData() + "SITEDATA.CSV");
        QVERIFY(sites.open(true));
        // The header and twelve sites. The loop below starts at 1 and so visits the twelve.
        QCOMPARE(sites.recordCount(), 13);
        QStringList clubs;
        for (int record = 1; record < sites.recordCount(); ++record) {
            QVERIFY(sites.ReadRecord(record, true));
            QString name;
            QString text;
            QVERIFY(sites.fieldText(0, name));
            QVERIFY(sites.fieldText(1, text));
            SimulationDefinition site;
            site.launchSiteFromString(text);
            // Zero is refused for latitude and longitude because it is also what a value missing
            // from the text could look like.
            QVERIFY2(std::fabs(site.launchLatitudeDeg) <= 70 && site.launchLatitudeDeg != 0, qPrintable(name));
            QVERIFY2(std::fabs(site.launchLongitudeDeg) <= 180 && site.launchLongitudeDeg != 0, qPrintable(name));
            QVERIFY2(site.launchAltitudeM >= 0 && site.launchAltitudeM < 3000, qPrintable(name));
            // A shipped site is taken as level ground, with the landing as high as the launch.
            QCOMPARE(site.launchLandingAltitudeM, site.launchAltitudeM);
            // The barometer of a standard day at the site's altitude and temperature, within 1 %.
            const double kelvin = site.launchTemperatureC + 273.15 + 0.0065 * site.launchAltitudeM;
            // The line above reckons the temperature back to sea level at 6.5 degrees per
            // kilometre. For 15 °C at 1000 m that is 294.65 K, the bracket is 1 - 6.5 / 294.65 =
            // 0.978, and the pressure comes to about 676 mmHg. At sea level the formula gives 760
            // whatever the temperature.
            const double expected = 760 * std::pow(1 - 0.0065 * site.launchAltitudeM / kelvin, 5.2559);
            QVERIFY2(std::fabs(site.launchBarometerMmHg - expected) < 0.01 * expected, qPrintable(name));
            // Keeps what stands before the first " - " of the site's name, or the whole name if
            // there is none. The result is compared with the record names of oxsites.dat below.
            clubs.append(name.section(QStringLiteral(" - "), 0, 0));
        }

        QFile file(sourceData() + "oxsites.dat");
        QVERIFY(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        QStringList records;
        QVERIFY(xml.readNextStartElement());
        QCOMPARE(xml.name().toString(), QString("location-database"));
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("location-record")) {
                QVERIFY(!xml.attributes().value("key").isEmpty());
                QVERIFY(xml.attributes().value("desc").contains(QLatin1String(" m above sea level")));
                records.append(xml.attributes().value("name").toString());
            }
        }
        // Must follow the loop, since atEnd() is also true after a parse error. Without it, a
        // broken file would look like one with fewer records.
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        // Compared as lists, so both files must name the same clubs in the same order.
        QCOMPARE(records, clubs);
    }

    void theVersionStampIsTheProgramsVersion()
    {
        QzanVersionStamp stamp;
        QzanVersionStamp_File file(sourceData() + "orvexpro.version");
        // read() fills the stamp and gives 0 when it succeeds, so this check has to come before
        // the stamp's text is used.
        QCOMPARE(file.read(&stamp), 0);
        QCOMPARE(stamp.versionText(true), CVersionInfo().versionText);
    }

    // The build puts the same files beside the program, where it looks for its install root.
    void theProgramFolderHoldsTheShippedData()
    {
        QStringList shipped;
        for (const char *pattern : {"*.oxe", "*.CSV", "*.dat"})
            shipped += filesOf(sourceData(), QLatin1String(pattern));
        // Guards the loop below, which would have nothing to compare if the source folder were not
        // found.
        QVERIFY(shipped.size() >= 18);
        for (const QString &name : shipped) {
            QFile source(sourceData() + name);
            QFile copy(programData() + name);
            QVERIFY(source.open(QIODevice::ReadOnly));
            QVERIFY2(copy.open(QIODevice::ReadOnly), qPrintable(copy.fileName()));
            QVERIFY2(source.readAll() == copy.readAll(), qPrintable(name));
        }
        // The version stamp and DataImport lie one level above the program's data folder, in the
        // folder of the program itself.
        QVERIFY(QFileInfo(programData() + "../orvexpro.version").isFile());
        QVERIFY(QFileInfo(programData() + "../DataImport").isDir());
        // For the examples only the file names are compared, while the files in the loop above are
        // compared byte for byte.
        QCOMPARE(filesOf(programData() + "examples", "*.rkt"), filesOf(sourceData() + "examples", "*.rkt"));
    }

    // The generator of the shipped data writes the motor files, the vendor list, the catalogues and
    // the launch sites exactly as the tree holds them.
    void theGeneratorWritesTheShippedFilesAsTheyAre()
    {
        REQUIRE_TOOL(python, "python3");
        QTemporaryDir out;
        QString output;
        // The generator gets an empty temporary folder as its target, so the shipped files are
        // only read here. What it printed is shown if the run fails.
        QVERIFY2(orvextest::runTool(python, {sourceData() + "../tools/datagen/make-data.py", out.path()}, output),
                 qPrintable(output));
        const QStringList written = filesOf(out.path(), QStringLiteral("*"));
        // The count is fixed, so a file that the generator stops writing is noticed, and a new one
        // needs a change here. The loop then goes from the written files to the shipped ones;
        // shipped files with other names are not looked at.
        QCOMPARE(written.size(), 20);
        for (const QString &name : written) {
            QFile made(out.filePath(name));
            QFile shipped(sourceData() + name);
            QVERIFY(made.open(QIODevice::ReadOnly));
            QVERIFY2(shipped.open(QIODevice::ReadOnly), qPrintable(name));
            QVERIFY2(made.readAll() == shipped.readAll(), qPrintable(name));
        }
    }

private:
    // Made by init() and released by cleanup(), so it lives for one test function or data row. The
    // parts read in the tests rely on the material file it names.
    std::unique_ptr<COrvexGlobal> m_global;
};

// The .moc file is included below because the Q_OBJECT class is declared in this source file and
// not in a header; without it, the class's meta-object code would be missing at link time.
ORVEX_TEST(TestShippedData)
#include "tst_ShippedData.moc"
