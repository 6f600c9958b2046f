/*
 * Turns one simulation into a KML document of styles, launch and landing placemarks and trajectory
 * lines. writeReport() loads the settings, stores the simulation for the section writers and lets
 * m_output run writeDocument() against the file. Sections are built from steps given to run(), so
 * the first code other than 0 stops the output and travels back to writeReport(). Styles and
 * placemarks meet only through numeric codes: styleId() turns a code into the id that
 * writeStyles() defines and writePlacemark() refers to. Databases and sample files that do not
 * exist leave their part out without failing the report.
 */
#include "reports/CKMLWriter.h"

#include "appstate/OrvexPaths.h"
#include "foundation/CReportGen.h"
#include "foundation/FileCommit.h"
#include "foundation/NumericHelpers.h"
#include "foundation/QzanErrors.h"
#include "foundation/UnitFormat.h"
#include "model/CRocket.h"
#include "motors/CSplashPatternDatabase.h"
#include "reports/CKMLSettings_File.h"
#include "reports/CUncertaintyReporter.h"
#include "simulation/CSimulation.h"
#include "simulation/SIM_DATA_File.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <initializer_list>

namespace {

using Step = std::function<int32_t()>;

// Runs the steps in order up to the first that fails; its code, or 0.
int32_t run(std::initializer_list<Step> steps)
{
    // The steps are lambdas, so a step after a failed one is never evaluated and writes nothing. A
    // step with nothing to do returns 0 and the list goes on.
    for (const Step &step : steps) {
        if (const int32_t result = step())
            return result;
    }
    return QzanResult::Ok;
}

const char *const kNamespace = "http://earth.google.com/kml/2.0";
constexpr int kTrajectorySampleLimit = 1500;
// Samples hold the time, the longitude and latitude in degrees and the altitude in metres first.
enum SampleSlot { TimeSlot = 0, LongitudeSlot = 1, LatitudeSlot = 2, AltitudeSlot = 3 };
// Calculation flags that end a flight before it lands: its landing points are the launch site.
constexpr int32_t kEndsInFlight = 0x06;

// Plain decimal notation keeps small angles out of exponent form, and QString::number uses a point
// whatever the locale, which matters because commas separate the coordinates.
QString fixed15(double value)
{
    return QString::number(value, 'f', 15);
}

// Only the low byte takes part, as two upper-case hex digits: code 0x1A gives S1A and code 5 gives
// S05.
QString styleId(int code)
{
    return QString::asprintf("S%02X", code & 0xFF);
}

// A stored fraction (an opacity may read as anything) held to one byte.
int component(double fraction)
{
    // An opacity of 0.5 gives 127.5 + 0.5 = 128; 1.0 gives 255.5, which the bound holds to 255 so
    // that colorText() gets two hex digits.
    return boundedInt(fraction * 255 + 0.5, 0, 255);
}

// A copy of the icon tinted with the line's red, green and blue; the icon keeps its opacity.
CKMLIcon tinted(const CKMLIcon &icon, const CKMLTrajectory &line)
{
    CKMLIcon copy;
    icon.copyTo(copy);
    copy.color().setRgb(line.color().rgb());
    return copy;
}

} // namespace

CKMLWriter::CKMLWriter() : m_errorText(tr("No errors"))
{
}

// The file name is appended without a separator, so the folder from userDataPath() has to end in
// one.
QString CKMLWriter::defaultReportPath()
{
    QString folder;
    userDataPath(folder);
    return folder + QStringLiteral("Orvex_SPLASH.KML");
}

namespace {

// The report's file: the simulation's, or the default one in the user data folder (made if missing).
QString reportPath(const QString &named)
{
    if (!named.isEmpty())
        return named;
    const QString path = CKMLWriter::defaultReportPath();
    makeFolder(QFileInfo(path).absolutePath());
    return path;
}

} // namespace

// KML puts the bytes in the order alpha, blue, green, red, the reverse of the usual RGB order:
// opaque red is FF0000FF and opaque blue is FFFF0000.
QString CKMLWriter::colorText(const CKMLColor &color)
{
    double red = 0;
    double green = 0;
    double blue = 0;
    color.rgb().getRgbF(red, green, blue);
    return QString::asprintf("%02X%02X%02X%02X", component(color.alpha()), component(blue), component(green),
                             component(red));
}

int CKMLWriter::writeReport(CSimulation *simulation, const QString &settingsPath)
{
    // Cleared first, so that after a failure the path does not name a report from an earlier call.
    m_writtenPath.clear();
    if (!simulation) {
        m_errorCode = -1;
        m_errorText = tr("NULL CSimulation pointer.");
        return -1;
    }
    // Trouble with the settings file sets the error code and text but does not stop the report,
    // which is then written with the settings at hand.
    loadSettings(settingsPath);
    m_simulation = simulation;
    const QString path = reportPath(simulation->outputFiles().kmlReport);
    m_output.setFileName(path);
    const int32_t result = m_output.writeDocument([this] { return writeDocument(); });
    if (result != QzanResult::Ok) {
        m_errorCode = result;
        m_errorText = tr("Unable to create file: \n%1\nError: %2").arg(path, m_output.errorString());
        return result;
    }
    m_writtenPath = path;
    return QzanResult::Ok;
}

// The styles come before the folder whose placemarks refer to them. writeRaw() signals failure
// with a negative number, which is turned into a result code here because run() passes on what a
// step returns.
int32_t CKMLWriter::writeDocument()
{
    return run({
        [this] { return m_output.writeRaw(QStringLiteral("<kml xmlns=\"%1\">\n").arg(QLatin1String(kNamespace))) < 0
                            ? int32_t(QzanResult::FileIO)
                            : int32_t(QzanResult::Ok); },
        [this] { return open("Document"); },
        [this] { return writeStyles(); },
        [this] { return open("Folder"); },
        [this] { return writeFolderHeader(); },
        [this] { return writeLaunchAndLandingPoints(); },
        [this] { return writeTrajectories(); },
        [this] { return close("Folder"); },
        [this] { return close("Document"); },
        [this] { return m_output.writeRaw(QStringLiteral("</kml>\n")) < 0 ? int32_t(QzanResult::FileIO)
                                                                           : int32_t(QzanResult::Ok); },
    });
}

void CKMLWriter::loadSettings(const QString &settingsPath)
{
    CKMLSettings_File file(settingsPath);
    if (!QFile::exists(settingsPath)) {
        if (const int32_t result = file.write(&m_settings)) {
            m_errorCode = result;
            m_errorText = tr("Error creating KML settings file: \n%1").arg(file.errorString());
        }
    } else if (const int32_t result = file.read(&m_settings)) {
        m_errorCode = result;
        m_errorText = tr("Error loading KML settings file: \n%1").arg(file.errorString());
    }
    // The file holds the default pictures of markers without one; the report shows them too.
    m_settings.applyDefaultMarkerFiles();
}

int32_t CKMLWriter::open(const char *name)
{
    return m_output.writeStartTag(QLatin1String(name), 1);
}

int32_t CKMLWriter::close(const char *name)
{
    return m_output.writeEndTag(QLatin1String(name), 1);
}

int32_t CKMLWriter::text(const char *name, const QString &value)
{
    return m_output.writeTextElement(QLatin1String(name), value);
}

// Gives 1 without a simulation or a rocket, so stageLandings() and writeTrajectories() then treat
// the flight as a single stage.
int CKMLWriter::stageCount() const
{
    const CRocket *rocket = m_simulation ? m_simulation->designRocket() : nullptr;
    return rocket ? rocket->stageCount() : 1;
}

int32_t CKMLWriter::writeColor(const CKMLColor &color)
{
    return text("color", colorText(color));
}

int32_t CKMLWriter::writeIcon(const CKMLIcon &icon)
{
    QString href = icon.file();
    // A Windows path such as icons\pin.png becomes icons/pin.png, with the separator that a URL
    // needs.
    href.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The four rectangle elements go out together or not at all: with a width or a height of 0
    // there is no area to select.
    const bool sized = icon.w() != 0 && icon.h() != 0;
    return run({
        [&] { return open("Icon"); },
        [&] { return sized ? text("x", QString::number(icon.x())) : 0; },
        [&] { return sized ? text("y", QString::number(icon.y())) : 0; },
        [&] { return sized ? text("w", QString::number(icon.w())) : 0; },
        [&] { return sized ? text("h", QString::number(icon.h())) : 0; },
        [&] { return text("href", href); },
        [&] { return close("Icon"); },
    });
}

int32_t CKMLWriter::writeStyle(const CKMLIcon &icon, int code)
{
    m_styleId = styleId(code);
    return run({
        [&] { return m_output.writeStartTagOpen(QStringLiteral("Style"), 1); },
        [&] { return m_output.writeAttribute(QStringLiteral("id"), m_styleId); },
        [&] { return m_output.closeStartTag(QStringLiteral("Style"), 0); },
        [&] { return open("IconStyle"); },
        [&] { return writeIcon(icon); },
        [&] { return writeColor(icon.color()); },
        [&] { return text("scale", QString::number(icon.scale(), 'g', 6)); },
        [&] { return close("IconStyle"); },
        [&] { return close("Style"); },
    });
}

// Takes the code without the normal or highlight flag. Its id names the map, which sends the
// viewer to the normal style or, under the pointer, to the highlight style; both ids must match
// those that writeStyle() used.
int32_t CKMLWriter::writeStyleMap(int code)
{
    m_styleId = styleId(code);
    const auto pair = [this, code](const char *key, int flag) {
        return run({
            [&] { return open("Pair"); },
            [&] { return text("key", QLatin1String(key)); },
            [&] { return text("styleUrl", QLatin1Char('#') + styleId(code | flag)); },
            [&] { return close("Pair"); },
        });
    };
    return run({
        [&] { return m_output.writeStartTagOpen(QStringLiteral("StyleMap"), 1); },
        [&] { return m_output.writeAttribute(QStringLiteral("id"), m_styleId); },
        [&] { return m_output.closeStartTag(QStringLiteral("StyleMap"), 0); },
        [&] { return pair("normal", NormalStyle); },
        [&] { return pair("highlight", HighlightStyle); },
        [&] { return close("StyleMap"); },
    });
}

// Writes the launch set once, then either one nominal and one uncertainty set or such a pair for
// each line. A set is two styles and one map, so the first case gives 3 sets with 6 styles and 3
// maps, the second 7 sets with 14 styles and 7 maps.
int32_t CKMLWriter::writeStyles()
{
    const auto styleSet = [this](const CKMLIcon &normal, const CKMLIcon &highlight, int code) {
        return run({
            [&] { return writeStyle(normal, code | NormalStyle); },
            [&] { return writeStyle(highlight, code | HighlightStyle); },
            [&] { return writeStyleMap(code); },
        });
    };
    if (const int32_t result = styleSet(m_settings.launchMarker(), m_settings.launchMarkerHighlight(), LaunchStyle))
        return result;
    if (!m_settings.favorTrajectoryColors()) {
        return run({
            [&] { return styleSet(m_settings.nominalMarker(), m_settings.nominalMarkerHighlight(), NominalStyle); },
            [&] {
                return styleSet(m_settings.uncertaintyMarker(), m_settings.uncertaintyMarkerHighlight(),
                                UncertaintyStyle);
            },
        });
    }
    // Must follow the order of CKMLSettings::Line, since one index picks both the bit and the
    // line. Every line gets its sets even when the rocket has fewer stages.
    const int lineBits[] = {SustainerColor, Booster1Color, Booster2Color};
    for (int line = 0; line < CKMLSettings::LineCount; ++line) {
        const CKMLTrajectory &style = m_settings.line(line);
        const int32_t result = run({
            [&] {
                return styleSet(tinted(m_settings.nominalMarker(), style),
                                tinted(m_settings.nominalMarkerHighlight(), style), NominalStyle | lineBits[line]);
            },
            [&] {
                return styleSet(tinted(m_settings.uncertaintyMarker(), style),
                                tinted(m_settings.uncertaintyMarkerHighlight(), style),
                                UncertaintyStyle | lineBits[line]);
            },
        });
        if (result)
            return result;
    }
    return QzanResult::Ok;
}

int32_t CKMLWriter::writeFolderHeader()
{
    // The landing points that cannot be placed are counted here.
    QString description = tr("Orvex landing point data.");
    // Opens and closes the landing databases for a count ahead of the placemarks, because the
    // description comes first in the folder. With two bodies missing the text ends in ": 2."
    if (const int missing = missingLandingPoints())
        description += QLatin1Char(' ')
                       + tr("Landing points not shown (bodies that did not come down): %1.").arg(missing);
    return run({
        [&] { return text("description", description); },
        [this] { return text("name", QStringLiteral("OrvexPro-Simulation")); },
    });
}

// Latitude comes first in the parameters but longitude first in the output, as KML coordinates
// require. The point is clamped to the ground, so the viewer ignores its altitude of 0.
int32_t CKMLWriter::writePlacemark(double latitude, double longitude, const QString &name,
                                   const QString &description, int code)
{
    // Without trajectory colours writeStyles() defines no sets with a line's colour bit, so the
    // mask clears bits 3 to 5 (0x38): a code of 0x2A would become 0x02.
    const int shown = m_settings.favorTrajectoryColors() ? code : code & 0xC7;
    return run({
        [&] { return open("Placemark"); },
        [&] { return text("description", description); },
        [&] { return text("name", name); },
        [&] { return open("LookAt"); },
        [&] { return text("longitude", fixed15(longitude)); },
        [&] { return text("latitude", fixed15(latitude)); },
        [&] { return close("LookAt"); },
        [&] { return text("visibility", QStringLiteral("0")); },
        [&] { return text("open", QStringLiteral("0")); },
        [&] { return text("styleUrl", QLatin1Char('#') + styleId(shown)); },
        [&] { return open("Point"); },
        [&] { return text("extrude", QStringLiteral("0")); },
        [&] { return text("tessellate", QStringLiteral("0")); },
        [&] { return text("altitudeMode", QStringLiteral("clampToGround")); },
        [&] { return text("coordinates", QStringLiteral("%1,%2,0").arg(fixed15(longitude), fixed15(latitude))); },
        [&] { return close("Point"); },
        [&] { return close("Placemark"); },
    });
}

int32_t CKMLWriter::writeLaunchPoint()
{
    const SimulationDefinition &definition = m_simulation->definition();
    CReportGen report;
    report.addTag("h1", tr("The launch point"), true);
    report.beginList(3);
    QString position;
    formatLatLong(position, definition.launchLongitudeDeg, definition.launchLatitudeDeg, true);
    report.addTag("li", position, true);
    report.endList();
    return writePlacemark(definition.launchLatitudeDeg, definition.launchLongitudeDeg, QStringLiteral("Launch-Point"),
                          report.document, LaunchStyle);
}

// The sustainer sits in the last database of the stages in use: index 2 with three stages, 1 with
// two, 0 otherwise. The colours match those of writeTrajectories(): the booster of a two-stage
// rocket uses Booster2, and Booster1 appears only with three stages. The result holds pointers
// into the simulation's output files, so it must not outlive them.
QVector<CKMLWriter::StageLandings> CKMLWriter::stageLandings() const
{
    CSplashPatternDatabase *databases = m_simulation->outputFiles().splashPattern;
    switch (stageCount()) {
    case 3:
        return {{&databases[2], SustainerColor}, {&databases[1], Booster2Color}, {&databases[0], Booster1Color}};
    case 2:
        return {{&databases[1], SustainerColor}, {&databases[0], Booster2Color}};
    default:
        return {{&databases[0], SustainerColor}};
    }
}

// Either bit of the mask is enough: flags of 0x02, 0x04 or 0x06 give true, 0x01 gives false.
bool CKMLWriter::landingsAtSite() const
{
    return (m_simulation->definition().calculationFlags & kEndsInFlight) != 0;
}

int CKMLWriter::missingLandingPoints() const
{
    if (landingsAtSite())
        return 0;
    int missing = 0;
    for (const StageLandings &stage : stageLandings()) {
        CSplashPatternDatabase &landings = *stage.database;
        if (!QFile::exists(landings.fileName()) || !landings.open(true))
            continue;
        CSplashPatternDatabase::LandingPoint point;
        // Starts at record 1 like writeLandingPoints(), so a recordCount() of 5 covers records 1
        // to 4. A record that cannot be read counts as missing, as does one without a landing
        // point.
        for (int record = 1; record < landings.recordCount(); ++record)
            missing += landings.ReadRecord(record, true) && CSplashPatternDatabase::landingPointOf(landings, point) ? 0 : 1;
        landings.close();
    }
    return missing;
}

int32_t CKMLWriter::writeLaunchAndLandingPoints()
{
    CSplashPatternSiteDatabase &site = m_simulation->outputFiles().splashSite;
    // A simulation that has not flown has no site database: no launch point, no landing points.
    if (!QFile::exists(site.fileName()) || !site.open(true))
        return QzanResult::Ok;
    // The site database stays open over all stages, because writeLandingPoints() reads it in step
    // with each stage's records.
    int32_t result = writeLaunchPoint();
    for (const StageLandings &stage : stageLandings()) {
        // Leaves the loop instead of the method, so that the site database is closed after a
        // failure as well.
        if (result)
            break;
        result = writeLandingPoints(*stage.database, stage.colorBit);
    }
    site.close();
    return result;
}

// Record 1 becomes the nominal point and the later ones the uncertainty points, each styled with
// the stage's colour bit. The site database must already be open.
int32_t CKMLWriter::writeLandingPoints(CSplashPatternDatabase &landingPoints, int colorBit)
{
    if (!QFile::exists(landingPoints.fileName()) || !landingPoints.open(true))
        return QzanResult::Ok;
    COXDatabase &site = m_simulation->outputFiles().splashSite;
    const SimulationDefinition &definition = m_simulation->definition();
    const bool atSite = landingsAtSite();
    int32_t result = QzanResult::Ok;
    for (int record = 1; record < landingPoints.recordCount() && result == QzanResult::Ok; ++record) {
        site.ReadRecord(record, true);
        landingPoints.ReadRecord(record, true);
        qDebug().noquote() << QStringLiteral("CKMLWriter::writeLandingPoints pDB record count %1, iRec = %2")
                                  .arg(landingPoints.recordCount())
                                  .arg(record);
        double longitude = definition.launchLongitudeDeg;
        double latitude = definition.launchLatitudeDeg;
        if (!atSite) {
            // A body that did not come down has no placemark; the folder's description counts it.
            CSplashPatternDatabase::LandingPoint point;
            if (!CSplashPatternDatabase::landingPointOf(landingPoints, point))
                continue;
            longitude = point.longitudeDeg;
            latitude = point.latitudeDeg;
        }
        if (record == 1) {
            result = writePlacemark(latitude, longitude, tr("Nominal"), tr("The nominal landing point."),
                                    colorBit | NominalStyle);
            continue;
        }
        CUncertaintyReporter reporter;
        reporter.setSource(m_simulation, &landingPoints);
        QString description;
        reporter.describe(description);
        // The number follows the record, not the count of placemarks: record 2 is P1 and record 5
        // is P4, even if record 3 was skipped.
        result = writePlacemark(latitude, longitude, QStringLiteral("P%1").arg(record - 1), description,
                                colorBit | UncertaintyStyle);
    }
    landingPoints.close();
    return result;
}

// The file index, style and name of each booster belong together. stageSamples[0] takes the
// Booster2 style with two stages but Booster1 with three, in line with the colours in
// stageLandings().
int32_t CKMLWriter::writeTrajectories()
{
    SimulationOutputFiles &files = m_simulation->outputFiles();
    const int stages = stageCount();
    struct Line
    {
        SIM_DATA_File *samples;
        int style;
        QString name;
        QString description;
    };
    QVector<Line> lines{{&files.nominalSamples, CKMLSettings::Sustainer, tr("sustainer"),
                         stages == 1 ? tr("Nominal trajectory") : tr("Nominal sustainer trajectory")}};
    if (stages == 2)
        lines.append({&files.stageSamples[0], CKMLSettings::Booster2, QStringLiteral("booster"),
                      tr("Nominal booster trajectory")});
    if (stages == 3) {
        lines.append({&files.stageSamples[0], CKMLSettings::Booster1, QStringLiteral("booster2"),
                      tr("Nominal second booster trajectory")});
        lines.append({&files.stageSamples[1], CKMLSettings::Booster2, QStringLiteral("booster1"),
                      tr("Nominal first booster trajectory")});
    }
    for (const Line &line : lines) {
        if (const int32_t result = writeTrajectory(*line.samples, m_settings.line(line.style), line.name, line.description))
            return result;
    }
    return QzanResult::Ok;
}

// A trajectory whose file is missing or empty leaves out the whole placemark, so no line without
// points is written.
int32_t CKMLWriter::writeTrajectory(SIM_DATA_File &samples, const CKMLTrajectory &style, const QString &name,
                                    const QString &description)
{
    if (!QFile::exists(samples.fileName()))
        return QzanResult::Ok;
    // A reader of its own: the simulation's buffer may hold samples converted for display.
    SIM_DATA_File reader;
    reader.setNames(samples.fileName(), samples.textFileName());
    int count = 0;
    const SimulationSample *records = reader.allSamples(count, kTrajectorySampleLimit, 0);
    if (!records || count <= 0)
        return QzanResult::Ok;
    // A step of zero or less would thin out nothing, so it becomes one second.
    const double stepS = m_settings.trajectoryTimeStep() > 0 ? m_settings.trajectoryTimeStep() : 1.0;
    const auto writePoints = [&]() -> int32_t {
        double lastTimeS = -1000000;
        int lastIndex = -1;
        for (int i = 0; i < count; ++i) {
            const double *slot = records[i].slot;
            // The gap has to exceed the step, not just reach it. With a step of 1 and samples at
            // 0, 0.5, 1, 1.5 and 2 seconds, those at 0 and 1.5 are written here and 2 is added
            // after the loop.
            if (slot[TimeSlot] - lastTimeS <= stepS)
                continue;
            if (const int32_t result = writeTrajectoryPoint(slot[LongitudeSlot], slot[LatitudeSlot], slot[AltitudeSlot]))
                return result;
            lastTimeS = slot[TimeSlot];
            lastIndex = i;
        }
        // The last sample is added unless the loop has already written it, so the line reaches the
        // end of the samples without a doubled point.
        if (lastIndex == count - 1)
            return QzanResult::Ok;
        const double *last = records[count - 1].slot;
        return writeTrajectoryPoint(last[LongitudeSlot], last[LatitudeSlot], last[AltitudeSlot]);
    };
    // LineStyle colours the line and PolyStyle the curtain below it when the line is extruded; a
    // width applies only to the former.
    const auto lineStyle = [&](const char *element, bool withWidth) {
        return run({
            [&] { return open(element); },
            [&] { return writeColor(style.color()); },
            [&] { return withWidth ? text("width", QString::number(style.lineWidth())) : 0; },
            [&] { return close(element); },
        });
    };
    return run({
        [&] { return open("Placemark"); },
        [&] { return text("name", name); },
        [&] { return text("description", description); },
        [&] { return open("LookAt"); },
        [&] { return text("longitude", fixed15(records[0].slot[LongitudeSlot])); },
        [&] { return text("latitude", fixed15(records[0].slot[LatitudeSlot])); },
        [&] { return close("LookAt"); },
        [&] { return text("visibility", QStringLiteral("1")); },
        [&] { return text("open", QStringLiteral("0")); },
        [&] { return open("Style"); },
        [&] { return lineStyle("LineStyle", true); },
        [&] { return lineStyle("PolyStyle", false); },
        [&] { return close("Style"); },
        [&] { return open("LineString"); },
        [&] { return text("extrude", style.extrude() ? QStringLiteral("1") : QStringLiteral("0")); },
        [&] { return text("tessellate", QStringLiteral("1")); },
        [&] { return text("altitudeMode", QStringLiteral("absolute")); },
        [&] { return open("coordinates"); },
        writePoints,
        [&] { return close("coordinates"); },
        [&] { return close("LineString"); },
        [&] { return close("Placemark"); },
    });
}

// Each point ends with a line break, the white space that separates tuples inside the open
// coordinates element. The altitude is in metres, read as height above sea level because the mode
// is absolute.
int32_t CKMLWriter::writeTrajectoryPoint(double longitude, double latitude, double altitude)
{
    const QString line = QStringLiteral("%1,%2,%3\n").arg(fixed15(longitude), fixed15(latitude), fixed15(altitude));
    return m_output.writeRaw(line) < 0 ? QzanResult::FileIO : QzanResult::Ok;
}
