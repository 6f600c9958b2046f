// CImpactPlotController: the details page of a picked point.

#include "results/CImpactPlotController.h"

#include "appstate/COrvexGlobal.h"
#include "foundation/CReportGen.h"
#include "foundation/NumericHelpers.h"
#include "foundation/PlaneGeometry.h"
#include "foundation/QzanColor.h"
#include "foundation/UnitConversion.h"
#include "foundation/UnitFormat.h"
#include "foundation/UnitNames.h"
#include "model/CRocket.h"
#include "model/CSimulationEvent.h"
#include "motors/CEnginePerturbation.h"
#include "motors/CEngineSet.h"
#include "simulation/CSimulation.h"

#include <QRegularExpression>

namespace {

// Tolerance of isZero. It is applied after any scaling, so it stands for 0.000001 percent,
// calibers or degrees, depending on the value tested.
constexpr double kZero = 1e-6;
const char *const kListStart = "<ul type=\"disc\">\n";
const QString kDegreeSign = QString(QChar(0xB0));

bool isZero(double value)
{
    return nearlyEqual(value, 0.0, kZero);
}

// The caller gets a bare number: value starts at 0 and the result of fieldDouble is not looked at,
// so a 0 does not tell whether the read worked.
double fieldNumber(const COXDatabase &database, int field)
{
    double value = 0;
    database.fieldDouble(field, value);
    return value;
}

QString fieldString(const COXDatabase &database, int field)
{
    QString text;
    database.fieldText(field, text);
    return text;
}

QString valueItem(const char *label, double value, const QString &unit)
{
    QString text;
    formatValue(text, value, unit, QString::fromLatin1(label), 3);
    return text;
}

// Label and unit are Latin-1 literals. In writePropulsion a null unit marks a value in degrees and
// is replaced by kDegreeSign; writeItems makes no such swap, so its callers give each item a unit.
struct Item
{
    const char *label;
    double value;
    const char *unit;
};

// A section of labelled values, left out when every value is zero; zero values get no item.
void writeItems(CReportGen &report, const char *heading, const Item *items, int count)
{
    // The first pass decides whether the section appears at all. A value beyond the tolerance also
    // differs from 0, so a section that is written holds at least one item.
    bool any = false;
    for (int i = 0; i < count; ++i)
        any = any || !isZero(items[i].value);
    if (!any)
        return;
    report.addTag("h2", QString::fromLatin1(heading), true);
    report.document += QLatin1String(kListStart);
    for (int i = 0; i < count; ++i)
        if (items[i].value != 0)
            report.addTag("li", valueItem(items[i].label, items[i].value, QString::fromLatin1(items[i].unit)), true);
    report.document += QLatin1String("</ul>");
}

// The separator is a regular expression, which is why callers pass "[|]": a bare | would mean a
// choice between two empty patterns. An empty text still yields one empty part, so callers must
// cope with that.
QStringList splitField(const QString &text, const char *separator)
{
    return text.split(QRegularExpression(QString::fromLatin1(separator)));
}

// Reads a missing part at the end of a field as "0", so a group that is cut short counts as having
// no error. Only the upper bound is checked; i must not be negative.
QString partAt(const QStringList &parts, int i)
{
    return i < parts.size() ? parts.at(i) : QStringLiteral("0");
}

// The unit of the distances on the details page follows the plot style. Styles 2 and 1002 both
// give unit 2, because the remainder drops the 1000 that marks the nominal point as origin. Style
// -1 shows degrees on the plot and has no length unit, so the altitude unit is used.
int lengthUnit()
{
    const int style = theOrvexGlobal ? theOrvexGlobal->plotOptions.plotStyle : -1;
    if (style >= 0)
        return style % 1000;
    return theOrvexGlobal ? theOrvexGlobal->altitudeUnit : LengthUnit::Foot;
}

} // namespace

// index counts the plotted points, not the database records; m_pointRecords translates it, since
// runs without a landing point are left out of the plot. The same record number is read in both
// databases, so their fields describe the same run. The caller must have opened the stage
// database; the site database is opened here.
bool CImpactPlotController::readRun(int index, COXDatabase &stage, COXDatabase &site)
{
    if (index < 0 || index >= m_pointRecords.size())
        return false;
    const int record = m_pointRecords.at(index);
    return stage.ReadRecord(record, true) && site.open(true) && site.ReadRecord(record, true);
}

// Collects the page in a report and copies it to html at the end, so html stays empty when there
// is no stage database or it cannot be opened. Needs a simulation, and both databases are closed
// on each path after the stage database was opened.
void CImpactPlotController::pointDetails(int index, int list, QString &html)
{
    html.clear();
    COXDatabase *stage = stageDatabase();
    if (!stage || !stage->open(true))
        return;
    COXDatabase &site = m_simulation->outputFiles().splashSite;
    // Record 1 holds the nominal landing: longitude, latitude, distance in metres and heading in
    // fields 0 to 3. It is copied now because readRun later moves the stage database to another
    // record. If it cannot be read, the zeros stay and the nominal point coincides with the launch
    // point in the distance calculation.
    double nominal[4] = {};
    if (stage->ReadRecord(1, true))
        for (int field = 0; field < 4; ++field)
            nominal[field] = fieldNumber(*stage, field);
    const SimulationDefinition &definition = m_simulation->definition();
    double longitude = 0;
    double latitude = 0;
    double fromLaunchM = 0;
    double fromNominalM = 0;
    // A list number other than the two fixed points counts as a landing point, matching the final
    // else branch below.
    const bool landingPoint = list != LaunchPointList && list != NominalPointList;
    CReportGen report;
    report.clear();
    report.document += QLatin1String("<html>");
    if (list == LaunchPointList) {
        longitude = definition.launchLongitudeDeg;
        latitude = definition.launchLatitudeDeg;
        // The distance between the two fixed points is the nominal distance from the launch point;
        // fromLaunchM keeps its 0.
        fromNominalM = nominal[2];
        report.addTag("h1", tr("Launch point"), true);
    } else if (list == NominalPointList) {
        longitude = nominal[0];
        latitude = nominal[1];
        fromLaunchM = nominal[2];
        report.addTag("h1", tr("Nominal landing point"), true);
    } else {
        report.addTag("h1", tr("Landing point"), true);
        if (!readRun(index, *stage, site)) {
            report.addTag("p", tr("The landing data of this run cannot be read."), true);
            report.document += QLatin1String("</html>\n");
            html = report.document;
            stage->close();
            site.close();
            return;
        }
        longitude = fieldNumber(*stage, 0);
        latitude = fieldNumber(*stage, 1);
        fromLaunchM = fieldNumber(*stage, 2);
        // Both landings are turned into plane points with the launch point as origin, then
        // measured in a straight line. A run 300 m out at heading 90 and a nominal landing 400 m
        // out at heading 0 lie at (300, 0) and (0, 400), so they are 500 m apart.
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        polarToPoint(fromLaunchM, landingHeadingAngle(fieldNumber(*stage, 3)), &x1, &y1);
        polarToPoint(nominal[2], landingHeadingAngle(nominal[3]), &x2, &y2);
        fromNominalM = pointDistance(x1, y1, x2, y2);
    }
    report.document += QLatin1String(kListStart);
    QString text;
    formatLatLong(text, longitude, latitude, true);
    report.addTag("li", text, true);
    formatLength(text, fromLaunchM, LengthUnit::Meter, lengthUnit(), tr("Distance from the launch point"), true);
    report.addTag("li", text, true);
    formatLength(text, fromNominalM, LengthUnit::Meter, lengthUnit(), tr("Distance from the nominal landing point"),
                 true);
    report.addTag("li", text, true);
    report.document += QLatin1String("</ul>");
    report.addTag("h1", tr("Uncertainties"), true);
    // The writers read the current record of each database, so they depend on the successful
    // readRun above. The fixed points have no run of their own and get "None".
    if (landingPoint) {
        writeMassProperties(report, *stage);
        writeAerodynamics(report, *stage);
        writeFinAlignment(report, *stage);
        writePropulsion(report, *stage);
        writeWind(report, site);
        writeLaunchGuide(report, site);
        writeRecoveryFailures(report, *stage);
    } else {
        report.addTag("p", tr("None"), true);
    }
    report.document += QLatin1String("</html>\n");
    html = report.document;
    stage->close();
    site.close();
}

void CImpactPlotController::writeMassProperties(CReportGen &report, COXDatabase &stage)
{
    // Mass and inertia errors are stored as fractions: 0.0234 becomes 2.34 percent. The CG offset
    // is already in calibers and is rounded to 3 places without scaling.
    const Item items[] = {
        {"Mass error", roundToDecimals(fieldNumber(stage, CSplashPatternDatabase::MassErrorField) * 100, 2), "%"},
        {"CG error", roundToDecimals(fieldNumber(stage, CSplashPatternDatabase::CgOffsetField), 3), "Calibers"},
        {"Ixx error", roundToDecimals(fieldNumber(stage, CSplashPatternDatabase::IxyErrorField) * 100, 2), "%"},
        {"Iyy error", roundToDecimals(fieldNumber(stage, CSplashPatternDatabase::IyyErrorField) * 100, 2), "%"},
    };
    writeItems(report, "Mass properties", items, 4);
}

void CImpactPlotController::writeAerodynamics(CReportGen &report, COXDatabase &stage)
{
    // Ca and CN errors are fractions turned into percent, while the CP offset is passed on in
    // calibers as stored.
    const Item items[] = {
        {"Ca error", roundToDecimals(fieldNumber(stage, CSplashPatternDatabase::CaErrorField) * 100, 2), "%"},
        {"CP Error", fieldNumber(stage, CSplashPatternDatabase::CpOffsetField), "Calibers"},
        {"CN error", roundToDecimals(fieldNumber(stage, CSplashPatternDatabase::CnErrorField) * 100, 2), "%"},
    };
    writeItems(report, "Aerodynamics", items, 3);
}

// The field holds pairs of part serial number and cant error in radians. "5|0.01|7|0" lists part 5
// with about 0.573 degrees and part 7 with no failures. An empty field gives one part that reads
// as serial number 0, which is skipped, leaving the heading over an empty list.
void CImpactPlotController::writeFinAlignment(CReportGen &report, COXDatabase &stage)
{
    report.addTag("h2", tr("Fin alignment"), true);
    report.document += QLatin1String(kListStart);
    const QStringList parts = splitField(fieldString(stage, CSplashPatternDatabase::FinsField), "[|]");
    for (int i = 0; i < parts.size(); i += 2) {
        const int serialNo = parts.at(i).toInt();
        if (serialNo < 1)
            continue;
        const QString name = partNameForSerial(serialNo);
        const double errorDeg = convertAngle(partAt(parts, i + 1).toDouble(), AngleUnit::Radian, AngleUnit::Degree, -1);
        report.addTag("li",
                      isZero(errorDeg) ? tr("%1 - No failures").arg(name)
                                       : tr("%1 - cant angle error: %2 Degrees.").arg(name).arg(errorDeg),
                      true);
    }
    report.document += QLatin1String("</ul>");
}

// The field holds one entry per engine, separated by slashes, and CEnginePerturbation decodes
// each. Every entry gets its own heading and list, even the single empty entry that an empty field
// produces.
void CImpactPlotController::writePropulsion(CReportGen &report, COXDatabase &stage)
{
    report.addTag("h2", tr("Propulsion"), true);
    report.document += QLatin1String("<p>");
    const QStringList entries = splitField(fieldString(stage, CSplashPatternDatabase::EnginesField), "[/]");
    for (const QString &entry : entries) {
        CEnginePerturbation perturbation;
        perturbation.clear();
        perturbation.fromText(entry);
        // Rounding comes before the zero test, so an impulse error of 0.00004, or 0.004 percent,
        // becomes 0 and is not listed. The two tilts are not rounded here and rely on the
        // tolerance of isZero.
        const double impulse = roundToDecimals(perturbation.totalImpulseError * 100, 2);
        const double propellant = roundToDecimals(perturbation.propellantMassError * 100, 2);
        const double tilt1 = convertAngle(perturbation.thrustAlignmentError1, AngleUnit::Radian, AngleUnit::Degree, -1);
        const double tilt2 = convertAngle(perturbation.thrustAlignmentError2, AngleUnit::Radian, AngleUnit::Degree, -1);
        report.addTag("h3", engineNameForMount(perturbation.mountSerialNo), true);
        report.document += QLatin1String(kListStart);
        // Counts the items written by both loops below, errors and failures alike, so that an
        // engine with neither gets "No errors" instead of an empty list.
        int count = 0;
        const Item items[] = {{"Propellant mass error", propellant, "%"},
                              {"Total impulse error", impulse, "%"},
                              {"Thrust alignment error 1", tilt1, nullptr},
                              {"Thrust alignment error 2", tilt2, nullptr}};
        for (const Item &item : items) {
            if (isZero(item.value))
                continue;
            report.addTag("li", valueItem(item.label, item.value, item.unit ? QString::fromLatin1(item.unit) : kDegreeSign),
                          true);
            ++count;
        }
        // Failures are flags without a size, so they are listed by text alone; any value other
        // than 0 counts as set.
        const struct
        {
            int flag;
            const char *text;
        } failures[] = {{perturbation.ignitionFailure, "Ignition failure - Engine malfunction"},
                        {perturbation.cato, "CATO - Engine malfunction"}};
        for (const auto &failure : failures) {
            if (failure.flag == 0)
                continue;
            report.addTag("li", tr(failure.text), true);
            ++count;
        }
        if (count == 0)
            report.addTag("li", tr("No errors"), true);
        report.document += QLatin1String("</ul>");
    }
    report.document += QLatin1String("</p>\n");
}

// The field holds pairs of direction error in degrees and speed error in metres per second,
// separated by |. Each pair becomes a table row, with the speed converted to the user's wind speed
// unit.
void CImpactPlotController::writeWind(CReportGen &report, COXDatabase &site)
{
    report.addTag("h2", tr("Wind"), true);
    const QString field = fieldString(site, CSplashPatternSiteDatabase::WindErrorField);
    // Returns before the table is begun, so a run without wind errors gets a short list and no
    // empty table.
    if (field.isEmpty()) {
        report.document += QLatin1String(kListStart);
        report.addTag("li", tr("No wind errors"), true);
        report.document += QLatin1String("</ul>");
        return;
    }
    const int speedUnit = theOrvexGlobal ? theOrvexGlobal->windSpeedUnit : VelocityUnit::MilePerHour;
    QString unitName;
    velocityUnitName(unitName, speedUnit, false);
    const QzanColor white(QStringLiteral("white"));
    report.beginTable(white, QStringLiteral("40%"), 0, QStringLiteral("medium"), 2, 1);
    report.document += QLatin1String("<tr>");
    report.addTag("th", tr("Direction error %1").arg(kDegreeSign), false);
    report.addTag("th", tr("Velocity error (%1)").arg(unitName), false);
    report.document += QLatin1String("</tr>\n");
    const QStringList parts = field.split(QLatin1Char('|'));
    // Stepping by pairs with i + 1 in range ignores an unpaired last part, such as the empty one
    // after a closing separator in "2.5|1.2|".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        bool isNumber = false;
        const double speedMs = parts.at(i + 1).toDouble(&isNumber);
        const double direction = roundToDecimals(parts.at(i).toDouble(), 2);
        const double speed = isNumber ? convertVelocity(speedMs, VelocityUnit::MeterPerSecond, speedUnit, 2) : 0;
        report.beginRow(white);
        report.addTag("td", QString::number(direction), false);
        report.addTag("td", QString::number(speed), false);
        report.document += QLatin1String("</tr>\n");
        // A speed that is not a number ends the table; its row has already been written, with
        // speed 0.
        if (!isNumber)
            break;
    }
    report.document += QLatin1String("</table>");
}

// Shows the angle the run used: the simulation's guide angle plus the stored error. An elevation
// of 85 with an error of 0.5 reads "85.500 (Error: 0.500 Deg.)".
void CImpactPlotController::writeLaunchGuide(CReportGen &report, COXDatabase &site)
{
    report.addTag("h2", tr("Launch guide"), true);
    report.document += QLatin1String(kListStart);
    const struct
    {
        const char *label;
        double guideDeg;
        int field;
    } angles[] = {{"Azimuth Deg. %1 ", m_simulation->launchGuideAzimuth(AngleUnit::Degree),
                   CSplashPatternSiteDatabase::AzimuthErrorField},
                  {"Elevation Deg. %1 ", m_simulation->launchGuideElevation(AngleUnit::Degree),
                   CSplashPatternSiteDatabase::ElevationErrorField}};
    for (const auto &angle : angles) {
        const double error = roundToDecimals(fieldNumber(site, angle.field), 2);
        QString text = tr(angle.label).arg(angle.guideDeg + error, 0, 'f', 3);
        // The exact comparison works because error was rounded to 2 places: 0.004 degrees has
        // become 0 and reads as no error.
        text += error == 0 ? tr("(No error)") : tr("(Error: %1 Deg.)").arg(error, 0, 'f', 3);
        report.addTag("li", text, true);
    }
    report.document += QLatin1String("</ul>");
}

// The field holds triples of serial number, not-deployed flag and failed flag. "12|0|1" reports
// that device 12 failed. With both flags set the device gets two items, with neither "No
// failures". An empty field reads as serial number 0 and is skipped.
void CImpactPlotController::writeRecoveryFailures(CReportGen &report, COXDatabase &stage)
{
    report.addTag("h2", tr("Recovery device failures"), true);
    report.document += QLatin1String(kListStart);
    const QStringList parts = fieldString(stage, CSplashPatternDatabase::RecoveryField).split(QLatin1Char('|'));
    for (int i = 0; i < parts.size(); i += 3) {
        const int serialNo = parts.at(i).toInt();
        if (serialNo <= 0)
            continue;
        const QString name = recoveryDeviceName(serialNo);
        const bool notDeployed = partAt(parts, i + 1).toInt() != 0;
        const bool failed = partAt(parts, i + 2).toInt() != 0;
        if (notDeployed)
            report.addTag("li", tr("%1 - Failed to deploy").arg(name), true);
        if (failed)
            report.addTag("li", tr("%1 - Device failed").arg(name), true);
        if (!notDeployed && !failed)
            report.addTag("li", tr("%1 - No failures").arg(name), true);
    }
    report.document += QLatin1String("</ul>");
}

// Searches the engine sets of three stages and returns the first with this mount serial number.
// The simulation must be set, as it is not tested here.
QString CImpactPlotController::engineNameForMount(int serialNo) const
{
    for (int stage = 0; stage < 3; ++stage)
        for (const CEngineSet *loadout : m_simulation->stageEngineSets(stage))
            if (loadout->mountSerialNo() == serialNo)
                return tr("Engine: %1").arg(loadout->engineCode());
    return tr("Unknown motor mount S/N: %1").arg(serialNo);
}

// Copes with a missing simulation, rocket or part by returning a text with the serial number, so
// the page still names the entry.
QString CImpactPlotController::partNameForSerial(int serialNo) const
{
    const CRocket *rocket = m_simulation ? m_simulation->designRocket() : nullptr;
    if (const CRocketPart *part = rocket ? rocket->findBySerialNo(serialNo) : nullptr)
        return part->name();
    return tr("Unknown S/N: %1").arg(serialNo);
}

// The serial number must first occur in a simulation event; the name then comes from the design.
// "Unknown part" means that the event exists but the part is not found in the design, "Unknown
// S/N" that no event uses the number.
QString CImpactPlotController::recoveryDeviceName(int serialNo) const
{
    for (const CSimulationEvent *event : m_simulation->simulationEvents()) {
        if (event->partSerialNo() != serialNo)
            continue;
        const CRocket *rocket = m_simulation->designRocket();
        if (const CRocketPart *part = rocket ? rocket->findBySerialNo(serialNo) : nullptr)
            return part->name();
        return tr("Unknown part. S/N: %1").arg(serialNo);
    }
    return tr("Unknown S/N: %1").arg(serialNo);
}
