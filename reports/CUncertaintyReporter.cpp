/*
 * Turns the errors logged for one perturbed run into an HTML fragment. setSource selects the run's
 * record in the two databases, then describe calls the section writers in turn, each adding to the
 * same CReportGen. The writers get their values through patternNumber, patternText, siteNumber and
 * siteText, and turn logged serial numbers into names through the simulation's loadouts, design
 * and events. They read the current records, so setSource has to come before describe and neither
 * database may move to another record in between.
 */
#include "reports/CUncertaintyReporter.h"

#include "appstate/COrvexGlobal.h"
#include "foundation/CReportGen.h"
#include "foundation/NumericHelpers.h"
#include "foundation/QzanColor.h"
#include "foundation/QzanTextLists.h"
#include "foundation/UnitConversion.h"
#include "foundation/UnitFormat.h"
#include "foundation/UnitNames.h"
#include "model/CRocket.h"
#include "model/CRocketPart.h"
#include "motors/CEnginePerturbation.h"
#include "motors/CEngineSet.h"
#include "simulation/CSimulation.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <iterator>

#include <cmath>

namespace {

constexpr double kNearZero = 1e-6;
constexpr int kDiscList = 3;
constexpr double kRadiansToDegrees = 180.0 / M_PI;

bool nearZero(double value)
{
    return nearlyEqual(value, 0.0, kNearZero);
}

// The level must be 1 to 3, because it indexes the tag array directly: level 2 takes tags[1],
// "h2".
void heading(CReportGen &report, int level, const QString &text)
{
    const char *const tags[] = {"h1", "h2", "h3"};
    report.addTag(tags[level - 1], text, true);
}

void item(CReportGen &report, const QString &text)
{
    report.addTag("li", text, true);
}

void measuredItem(CReportGen &report, const QString &label, double value, const QString &unit)
{
    QString text;
    formatValue(text, value, unit, label, 3);
    item(report, text);
}

QStringList parts(const QString &text, const char *separator)
{
    QStringList list;
    // The separator is escaped because a bare "|" means alternation in a regular expression and
    // would not match the character itself.
    splitStringList(list, text, QRegularExpression::escape(QLatin1String(separator)));
    return list;
}

// A missing trailing value reads as "0", so a field cut short yields no error or an unset flag
// instead of an index out of range. The index must not be negative.
QString partAt(const QStringList &list, int index)
{
    return index < list.size() ? list.at(index) : QStringLiteral("0");
}

int32_t serialAt(const QStringList &list, int index)
{
    // Text that is not a whole number gives 0, which the fin and recovery sections skip as a
    // serial number below 1.
    return partAt(list, index).toInt(nullptr, 10);
}

QString general(double value)
{
    // Six significant digits without trailing zeros: 0.5 stays "0.5", 1234.5678 becomes "1234.57"
    // and 1234567 becomes "1.23457e+06".
    return QString::number(value, 'g', 6);
}

int32_t altitudeUnit()
{
    return theOrvexGlobal ? theOrvexGlobal->altitudeUnit : LengthUnit::Meter;
}

int32_t windSpeedUnit()
{
    return theOrvexGlobal ? theOrvexGlobal->windSpeedUnit : VelocityUnit::MeterPerSecond;
}

// The loadouts of every stage, stage 1 first.
CEngineSet *loadoutInMount(CSimulation &simulation, int32_t mountSerialNo)
{
    // The first match wins, so a mount that appears in the loadouts of two stages is described by
    // the lower stage's engine. Empty list entries are skipped.
    for (CEngineSetList *list : {&simulation.stage1Engines(), &simulation.stage2Engines(), &simulation.stage3Engines()}) {
        for (CEngineSet *loadout : *list) {
            if (loadout && loadout->mountSerialNo() == mountSerialNo)
                return loadout;
        }
    }
    // Null makes engineText fall back to the unknown-mount text.
    return nullptr;
}

} // namespace

CUncertaintyReporter::CUncertaintyReporter() = default;

void CUncertaintyReporter::setSource(CSimulation *simulation, CSplashPatternDatabase *landingPoints, int record)
{
    m_simulation = simulation;
    m_landingPoints = landingPoints;
    // With -1 both databases stay on the record the caller has already read.
    if (record == -1)
        return;
    // The same index is read from both databases, so record n of the site database must belong to
    // the same run as record n of the landing-point database.
    if (m_simulation)
        m_simulation->outputFiles().splashSite.ReadRecord(record, true);
    if (m_landingPoints)
        m_landingPoints->ReadRecord(record, true);
}

int CUncertaintyReporter::describe(QString &text)
{
    // The sections follow in a fixed order. Mass and aerodynamics leave themselves out when they
    // have no errors; the others always write their heading.
    text.clear();
    CReportGen report;
    heading(report, 1, tr("Uncertainties"));
    describeMass(report);
    describeAerodynamics(report);
    describeFins(report);
    describePropulsion(report);
    describeWind(report);
    describeLaunchGuide(report);
    describeRecovery(report);
    text = report.document;
    return text.size();
}

double CUncertaintyReporter::patternNumber(int field) const
{
    // Stays 0 without a landing-point database, which makes the mass and aerodynamics sections
    // drop out.
    double value = 0;
    if (m_landingPoints)
        m_landingPoints->fieldDouble(field, value);
    return value;
}

QString CUncertaintyReporter::patternText(int field) const
{
    QString text;
    if (m_landingPoints)
        m_landingPoints->fieldText(field, text);
    return text;
}

double CUncertaintyReporter::siteNumber(int field) const
{
    double value = 0;
    if (m_simulation)
        m_simulation->outputFiles().splashSite.fieldDouble(field, value);
    return value;
}

QString CUncertaintyReporter::siteText(int field) const
{
    // Stays empty without a simulation, which sends describeWind to its "No wind errors" item.
    QString text;
    if (m_simulation)
        m_simulation->outputFiles().splashSite.fieldText(field, text);
    return text;
}

void CUncertaintyReporter::describeMass(CReportGen &report) const
{
    struct Row
    {
        const char *label;
        double value;
        const char *unit;
    };
    // The mass and inertia errors are logged as fractions and shown in percent: 0.0123 becomes
    // 1.23. The CG error is already in calibers and is only rounded. QT_TR_NOOP merely marks the
    // texts for translation; tr() looks them up when the row is written.
    const Row rows[] = {
        {QT_TR_NOOP("Mass error"), roundToDecimals(patternNumber(CSplashPatternDatabase::MassErrorField) * 100, 2), "%"},
        {QT_TR_NOOP("CG error"), roundToDecimals(patternNumber(CSplashPatternDatabase::CgOffsetField), 3),
         QT_TR_NOOP("Calibers")},
        {QT_TR_NOOP("Ixx error"), roundToDecimals(patternNumber(CSplashPatternDatabase::IxxErrorField) * 100, 2), "%"},
        {QT_TR_NOOP("Iyy error"), roundToDecimals(patternNumber(CSplashPatternDatabase::IyyErrorField) * 100, 2), "%"},
    };
    // Tested before the heading is written, so a run without mass errors leaves no empty section
    // behind.
    if (std::all_of(std::begin(rows), std::end(rows), [](const Row &row) { return nearZero(row.value); }))
        return;
    heading(report, 2, tr("Mass properties"));
    report.beginList(kDiscList);
    for (const Row &row : rows) {
        // Works on the rounded value: a logged 0.00004 is 0.004 percent, rounds to 0 and gets no
        // item.
        if (row.value != 0)
            measuredItem(report, tr(row.label), row.value, tr(row.unit));
    }
    report.endList();
}

void CUncertaintyReporter::describeAerodynamics(CReportGen &report) const
{
    struct Row
    {
        const char *label;
        double value;
        const char *unit;
    };
    // Ca and CN errors are fractions turned into percent, while the CP offset is taken as logged,
    // in calibers.
    const Row rows[] = {
        {QT_TR_NOOP("Ca error"), roundToDecimals(patternNumber(CSplashPatternDatabase::CaErrorField) * 100, 2), "%"},
        {QT_TR_NOOP("CP Error"), patternNumber(CSplashPatternDatabase::CpOffsetField), QT_TR_NOOP("Calibers")},
        {QT_TR_NOOP("CN error"), roundToDecimals(patternNumber(CSplashPatternDatabase::CnErrorField) * 100, 2), "%"},
    };
    // As with the mass properties, the section has no heading at all when every error is near
    // zero.
    if (std::all_of(std::begin(rows), std::end(rows), [](const Row &row) { return nearZero(row.value); }))
        return;
    heading(report, 2, tr("Aerodynamics"));
    report.beginList(kDiscList);
    for (const Row &row : rows) {
        if (row.value != 0)
            measuredItem(report, tr(row.label), row.value, tr(row.unit));
    }
    report.endList();
}

void CUncertaintyReporter::describeFins(CReportGen &report) const
{
    heading(report, 2, tr("Fin alignment"));
    report.beginList(kDiscList);
    const QStringList list = parts(patternText(CSplashPatternDatabase::FinsField), "|");
    // The field holds pairs of serial number and cant error in degrees. "12|0.5|15|0" gives an
    // error of 0.5 degrees for part 12 and "No failures" for part 15.
    for (int i = 0; i < list.size(); i += 2) {
        const int32_t serialNo = serialAt(list, i);
        // Serial numbers start at 1, so this passes over empty or unreadable entries, of which
        // partText could only say that they are unknown.
        if (serialNo < 1)
            continue;
        QString name;
        partText(serialNo, name);
        const double errorDeg = partAt(list, i + 1).toDouble();
        // The two-argument arg() below fills both places in one pass, so a part name that itself
        // contains "%2" is not replaced by the angle.
        if (nearZero(errorDeg))
            item(report, tr("%1 - No failures").arg(name));
        else
            item(report, tr("%1 - cant angle error: %2 Degrees.").arg(name, general(errorDeg)));
    }
    report.endList();
}

void CUncertaintyReporter::describePropulsion(CReportGen &report) const
{
    heading(report, 2, tr("Propulsion"));
    report.document += QLatin1String("<p>");
    const QString degree = QString(QChar(0x00B0));
    // Groups are separated by "/", one for each engine, and CEnginePerturbation reads the values
    // within a group. Every group gets its own heading and list.
    for (const QString &group : parts(patternText(CSplashPatternDatabase::EnginesField), "/")) {
        CEnginePerturbation drawn;
        drawn.fromText(group);
        QString title;
        engineText(drawn.mountSerialNo, title);
        heading(report, 3, title);
        report.beginList(kDiscList);
        // Mass and impulse errors are fractions shown in percent, so 0.02 gives 2. The tilts are
        // multiplied by 180/pi, so 0.01 rad gives about 0.573 degrees.
        const struct
        {
            const char *label;
            double value;
            QString unit;
        } rows[] = {
            {QT_TR_NOOP("Propellant mass error"), roundToDecimals(drawn.propellantMassError * 100, 2), tr("%")},
            {QT_TR_NOOP("Total impulse error"), roundToDecimals(drawn.totalImpulseError * 100, 2), tr("%")},
            // The engine draws the thrust line's tilt in radians; the report shows degrees.
            {QT_TR_NOOP("Thrust alignment error 1"), drawn.thrustAlignmentError1 * kRadiansToDegrees, degree},
            {QT_TR_NOOP("Thrust alignment error 2"), drawn.thrustAlignmentError2 * kRadiansToDegrees, degree},
        };
        // Records whether a measured error was written, so that "No errors" appears only when
        // there was neither one nor an engine malfunction.
        bool any = false;
        for (const auto &row : rows) {
            if (nearZero(row.value))
                continue;
            measuredItem(report, tr(row.label), row.value, row.unit);
            any = true;
        }
        // Ignition failure and CATO are independent flags; both items can appear, next to the
        // measured errors.
        if (drawn.ignitionFailure != 0)
            item(report, tr("Ignition failure - Engine malfunction"));
        if (drawn.cato != 0)
            item(report, tr("CATO - Engine malfunction"));
        if (!any && drawn.ignitionFailure == 0 && drawn.cato == 0)
            item(report, tr("No errors"));
        report.endList();
    }
    report.document += QLatin1String("</p>\n");
}

void CUncertaintyReporter::describeWind(CReportGen &report) const
{
    heading(report, 2, tr("Wind"));
    const QString field = siteText(CSplashPatternSiteDatabase::WindErrorField);
    // An empty field means that no wind errors were logged, so a one-item list takes the place of
    // the table.
    if (field.isEmpty()) {
        report.beginList(kDiscList);
        item(report, tr("No wind errors"));
        report.endList();
        return;
    }
    const QzanColor white(QStringLiteral("#FFFFFF"));
    // Both units are fetched once, so the column titles and the converted values below agree.
    const int32_t lengthUnit = altitudeUnit();
    const int32_t speedUnit = windSpeedUnit();
    QString altitudeName;
    QString speedName;
    lengthUnitName(altitudeName, lengthUnit, true);
    velocityUnitName(speedName, speedUnit, false);
    report.beginTable(white, QStringLiteral("40%"), 0, QStringLiteral("medium"), 2, 1);
    report.document += QLatin1String("<tr>");
    for (const QString &title : {tr("Alt. (%1)").arg(altitudeName), tr("Dir. Deg."), tr("Dir. error"),
                                 tr("Vel. (%1)").arg(speedName), tr("Vel. error")})
        report.addTag("th", title, false);
    report.document += QLatin1String("</tr>\n");

    // The undisturbed wind comes from the simulation's own table; the site record holds only the
    // errors. Null without a simulation.
    const WindTable *table = m_simulation ? &m_simulation->definition().windTable : nullptr;
    const QStringList list = parts(field, "|");
    // Two list entries make one table row, so i advances by 2 while row counts the wind table's
    // rows: entries 4 and 5 belong to row 2.
    for (int i = 0, row = 0; i < list.size(); i += 2, ++row) {
        // The flight engine logs each row's speed error (m/s) before its direction error (degrees).
        bool complete = false;
        const double speedChangeMs = list.at(i).toDouble();
        const double directionError = roundToDecimals(partAt(list, i + 1).toDouble(&complete), 4);
        // The error is a speed difference, and since velocity units differ only by a factor it
        // converts like a speed.
        const double speedError = convertVelocity(speedChangeMs, VelocityUnit::MeterPerSecond, speedUnit, 4);
        double altitude = 0;
        double direction = 0;
        double speed = 0;
        // A logged pair beyond the end of the wind table still gets its row, with altitude,
        // direction and speed left at 0 beside its errors.
        if (table && row < table->count()) {
            altitude = convertLength(table->altitudeM[row], LengthUnit::Meter, lengthUnit, 2);
            direction = table->directionDeg[row] + directionError;
            speed = convertVelocity(table->speedMs[row], VelocityUnit::MeterPerSecond, speedUnit, 4);
        }
        report.beginRow(white);
        for (const double value : {altitude, direction, directionError, speed, speedError})
            report.addTag("td", general(value), false);
        report.document += QLatin1String("</tr>\n");
        // A direction error that is not a number counts as 0; its row is still written, and the
        // table ends after it.
        if (!complete)
            break;
    }
    report.document += QLatin1String("</table>");
}

void CUncertaintyReporter::describeLaunchGuide(CReportGen &report) const
{
    heading(report, 2, tr("Launch guide"));
    report.beginList(kDiscList);
    // The settings come from the simulation's definition and the errors from the site record;
    // without a simulation all of them are 0.
    const double azimuth = m_simulation ? m_simulation->definition().launchGuideAzimuthDeg : 0;
    const double elevation = m_simulation ? m_simulation->definition().launchGuideElevationDeg : 0;
    const struct
    {
        const char *label;
        double setting;
        double error;
    } rows[] = {
        {QT_TR_NOOP("Azimuth Deg. %1 "), azimuth,
         roundToDecimals(siteNumber(CSplashPatternSiteDatabase::AzimuthErrorField), 2)},
        {QT_TR_NOOP("Elevation Deg. %1 "), elevation,
         roundToDecimals(siteNumber(CSplashPatternSiteDatabase::ElevationErrorField), 2)},
    };
    for (const auto &row : rows) {
        // Shows the angle actually flown, setting plus error: an elevation of 85 with an error of
        // 0.25 reads "Elevation Deg. 85.250 (Error: 0.250 Deg.)".
        QString text = tr(row.label).arg(QString::number(row.setting + row.error, 'f', 3));
        // The exact comparison works because the error was rounded to two decimals: 0.004 has
        // become 0 and reads "(No error)".
        text += row.error == 0 ? tr("(No error)") : tr("(Error: %1 Deg.)").arg(QString::number(row.error, 'f', 3));
        item(report, text);
    }
    report.endList();
}

void CUncertaintyReporter::describeRecovery(CReportGen &report) const
{
    heading(report, 2, tr("Recovery device failures"));
    report.beginList(kDiscList);
    const QStringList list = parts(patternText(CSplashPatternDatabase::RecoveryField), "|");
    // The field holds triples of serial number, not-deployed flag and failed flag, any number but
    // 0 meaning set. "7|0|1" reports "Device failed" for device 7.
    for (int i = 0; i < list.size(); i += 3) {
        const int32_t serialNo = serialAt(list, i);
        if (serialNo < 1)
            continue;
        QString name;
        recoveryDeviceText(serialNo, name);
        const bool notDeployed = serialAt(list, i + 1) != 0;
        const bool failed = serialAt(list, i + 2) != 0;
        // The two flags are tested separately, so a device with both set gets two items; "No
        // failures" needs both clear.
        if (notDeployed)
            item(report, tr("%1 - Failed to deploy").arg(name));
        if (failed)
            item(report, tr("%1 - Device failed").arg(name));
        if (!notDeployed && !failed)
            item(report, tr("%1 - No failures").arg(name));
    }
    report.endList();
}

void CUncertaintyReporter::engineText(int32_t mountSerialNo, QString &text) const
{
    // The mount's serial number is the key, not the engine's, and the text carries the engine code
    // of the loadout found there.
    const CEngineSet *loadout = m_simulation ? loadoutInMount(*m_simulation, mountSerialNo) : nullptr;
    text = loadout ? tr("Engine: %1").arg(loadout->engineCode())
                   : tr("Unknown motor mount S/N: %1").arg(mountSerialNo);
}

void CUncertaintyReporter::partText(int32_t serialNo, QString &text) const
{
    const CRocket *rocket = m_simulation ? m_simulation->designRocket() : nullptr;
    const CRocketPart *part = rocket ? rocket->findBySerialNo(serialNo) : nullptr;
    // Without a simulation, a design or a matching part, the serial number itself is shown, so the
    // item can still be traced.
    text = part ? part->name() : tr("Unknown S/N: %1").arg(serialNo);
}

void CUncertaintyReporter::recoveryDeviceText(int32_t serialNo, QString &text) const
{
    if (m_simulation) {
        for (const CSimulationEvent *event : m_simulation->simulationEvents()) {
            // The first event with this serial number decides. The part is named only if such an
            // event exists, even when the design contains it.
            if (!event || event->partSerialNo() != serialNo)
                continue;
            const CRocket *rocket = m_simulation->designRocket();
            const CRocketPart *part = rocket ? rocket->findBySerialNo(serialNo) : nullptr;
            // "Unknown part" means that an event refers to a part the design does not have;
            // "Unknown S/N" below means that no event carries the number, or that there is no
            // simulation.
            text = part ? part->name() : tr("Unknown part. S/N: %1").arg(serialNo);
            return;
        }
    }
    text = tr("Unknown S/N: %1").arg(serialNo);
}
