// CSimulationDetails: the launch conditions with the wind table, the landing data and the
// uncertainties.

#include "results/CSimulationDetails.h"

#include "foundation/NumericHelpers.h"
#include "foundation/QzanColor.h"
#include "foundation/UnitConversion.h"
#include "foundation/UnitDisplaySpec.h"
#include "foundation/UnitFormat.h"
#include "foundation/UnitNames.h"
#include "simulation/CSimulation.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// The decimals a bearing is shown with.
constexpr int kBearingDecimals = 3;

// The unit an uncertainty is held in and shown with.
enum class UncertaintyUnit { Percent, Calibers, Degrees, RadiansAsDegrees, WindSpeed };

// One item of an uncertainty list. The row holds no number, only the index under which
// writeUncertainties finds it in the definition's uncertainty values, and the unit that decides
// whether it is converted first.
struct UncertaintyRow
{
    // Untranslated source text; writeUncertainties passes it to tr() when the report is written,
    // so the language in force at that moment applies.
    const char *label;
    UncertaintySet::Index value;
    UncertaintyUnit unit;
};

// A titled block of rows, written as an h3 heading with its own list.
struct UncertaintyGroup
{
    const char *title;
    // An initializer_list does not own its elements. They last as long as the table because the
    // table's own initialiser creates them in place; a group assembled at run time from a
    // temporary list would be left pointing at dead rows.
    std::initializer_list<UncertaintyRow> rows;
};

// Marks a text for the translation tools but leaves it a plain literal, which a constant table can
// hold. The context must stay the class name, because tr() in the member functions looks the text
// up under it.
#define TR(text) QT_TRANSLATE_NOOP("CSimulationDetails", text)
// Groups and rows appear in the report in the order given here. The unit states how the value is
// held, and angles are held in two ways: fin cant and thrust axis in radians, wind direction and
// launch guide already in degrees. A wrong unit here would convert a value twice or not at all.
const UncertaintyGroup kUncertaintyGroups[] = {
    {TR("Mass"),
     {{TR("Rocket mass"), UncertaintySet::Mass, UncertaintyUnit::Percent},
      {TR("Moments of inertia"), UncertaintySet::MOI, UncertaintyUnit::Percent},
      {TR("CG"), UncertaintySet::CG, UncertaintyUnit::Calibers}}},
    {TR("Aerodynamics"),
     {{TR("Ca - Axial force"), UncertaintySet::Cd, UncertaintyUnit::Percent},
      {TR("CN - Normal force"), UncertaintySet::Cna, UncertaintyUnit::Percent},
      {TR("CP"), UncertaintySet::CP, UncertaintyUnit::Calibers},
      {TR("Fin cant"), UncertaintySet::FinCantRad, UncertaintyUnit::RadiansAsDegrees}}},
    {TR("Propulsion"),
     {{TR("Total impulse"), UncertaintySet::TotImpulse, UncertaintyUnit::Percent},
      {TR("Propellant mass"), UncertaintySet::Propellant, UncertaintyUnit::Percent},
      {TR("Thrust axis misalignment"), UncertaintySet::ThrustAxisRad, UncertaintyUnit::RadiansAsDegrees}}},
    {TR("Wind"),
     {{TR("Direction"), UncertaintySet::WindDirectionDeg, UncertaintyUnit::Degrees},
      {TR("Velocity"), UncertaintySet::WindVelocityMs, UncertaintyUnit::WindSpeed}}},
    {TR("Launch Guide"),
     {{TR("Azimuth"), UncertaintySet::LaunchGuideAzimuthDeg, UncertaintyUnit::Degrees},
      {TR("Elevation"), UncertaintySet::LaunchGuideElevationDeg, UncertaintyUnit::Degrees}}},
    {TR("Failures"),
     {{TR("Ignition"), UncertaintySet::Ignition, UncertaintyUnit::Percent},
      {TR("CATO"), UncertaintySet::CATO, UncertaintyUnit::Percent},
      {TR("Recovery device deployment"), UncertaintySet::Deployment, UncertaintyUnit::Percent},
      {TR("Recovery device failure"), UncertaintySet::RecoveryDevice, UncertaintyUnit::Percent}}},
};
#undef TR

// Lends the unit-name functions the string they need as their first argument, so that a name can
// be used inside an expression. The result is returned by value and does not depend on the local
// string.
QString unitName(UnitNameFunction name, int unit, bool longName)
{
    QString text;
    return name(text, unit, longName);
}

} // namespace

// Builds the items in display order and then hands over to writeWindTable. Temperature and
// pressure are formatted beforehand, since they need their own unit tables; the other items come
// from the shared line helpers.
void CSimulationDetails::writeLaunchConditions()
{
    const SimulationDefinition &d = m_simulation->definition();
    QString temperature;
    formatTemperature(temperature, d.launchTemperatureC, TemperatureUnit::Celsius, m_units.temperature,
                      tr("Temperature"), true);
    QString pressure = tr("Pressure") + QLatin1String(": ");
    // The value is converted from millimetres of mercury to the display unit, and the number of
    // decimals is looked up for that same unit, so both must use m_units.barometer.
    formatNumber(pressure,
                 convertPressure(d.launchBarometerMmHg, PressureUnit::MillimeterHg, m_units.barometer, -1),
                 UnitDisplayTables::pressure.decimals(m_units.barometer, 3), true);
    pressure += QLatin1Char(' ') + unitName(pressureUnitName, m_units.barometer, false);
    const QString degrees = tr("Degrees");
    QStringList items{
        lengthLine(tr("Altitude"), d.launchAltitudeM, LengthUnit::Meter, m_units.altitude),
        lengthLine(tr("Landing zone altitude"), d.launchLandingAltitudeM, LengthUnit::Meter, m_units.altitude),
        valueLine(tr("Relative humidity"), d.launchHumidityPercent, QStringLiteral("%")),
        temperature,
        pressure,
        valueLine(tr("Launch guide elevation"), d.launchGuideElevationDeg, tr("Degrees from vertical")),
        valueLine(tr("Launch guide azimuth"), d.launchGuideAzimuthDeg, degrees),
        valueLine(tr("Longitude"), d.launchLongitudeDeg, degrees),
        valueLine(tr("Latitude"), d.launchLatitudeDeg, degrees),
    };
    // An empty table is reported as a sentence in this list; writeWindTable then returns before
    // writing its heading, so the report has either the sentence or the table.
    if (d.windTable.count() == 0)
        items << tr("No wind table data was specified.");
    writeList(tr("Launch conditions"), items);
    writeWindTable();
}

void CSimulationDetails::writeWindTable()
{
    const WindTable &table = m_simulation->definition().windTable;
    // The lists hold MaxRows rows, whatever count a damaged file gave.
    const int rows = std::min(int(table.count()), int(WindTable::MaxRows));
    // Leaving before the heading and beginTable keeps an empty table from producing a heading with
    // nothing under it.
    if (rows <= 0)
        return;
    m_report.addTag("h2", tr("Wind table:"), true);
    m_report.beginTable(QzanColor(QStringLiteral("white")), QStringLiteral("70%"), 0, QStringLiteral("medium"), 2,
                        1);
    m_report.document += QLatin1String("<tr>");
    // The headings name the altitude and wind speed units that the cells below are converted to; a
    // change of unit has to be made in both places.
    m_report.addTag("th", tr("Altitude (%1)").arg(unitName(lengthUnitName, m_units.altitude, false)), false);
    m_report.addTag("th", tr("Direction (Deg.)"), false);
    m_report.addTag("th", tr("Velocity (%1)").arg(unitName(velocityUnitName, m_units.windSpeed, false)), false);
    m_report.document += QLatin1String("</tr>\n");
    for (int i = 0; i < rows; ++i) {
        const double altitude = convertLength(table.altitudeM[i], LengthUnit::Meter, m_units.altitude, 2);
        const double speed =
            convertVelocity(table.speedMs[i], VelocityUnit::MeterPerSecond, m_units.windSpeed, 2);
        m_report.document += QLatin1String("<tr>");
        m_report.addTag("td", QString::number(altitude, 'f', 2) + QLatin1Char(' '), false);
        // One decimal, padded on the left to five characters: 7.5 is written with two spaces
        // before it, 90 as 90.0 with one.
        m_report.addTag("td", QStringLiteral("%1").arg(table.directionDeg[i], 5, 'f', 1), false);
        m_report.addTag("td", QString::number(speed, 'f', 2) + QLatin1Char(' '), false);
        m_report.document += QLatin1String("</tr>\n");
    }
    m_report.document += QLatin1String("</table>");
}

// Joins the components and the magnitude into a single text, because landingItems shows them as
// one list item behind its own label.
QString CSimulationDetails::landingVelocities() const
{
    const CSimulation &s = *m_simulation;
    const QString comma = QStringLiteral(" , ");
    return velocityLine(tr("X"), s.xVelocityAtLanding()) + comma + velocityLine(tr("Y"), s.yVelocityAtLanding())
           + comma + velocityLine(tr("Z"), s.zVelocityAtLanding()) + comma
           + velocityLine(tr("Magnitude"), s.velocityAtLanding());
}

// Writes one of three lists, or nothing. The time limit is tested first, as such a flight has no
// landing to describe; after that a flight needs either state 4, which is treated as a crash, or a
// positive landing time.
void CSimulationDetails::writeLandingData()
{
    const CSimulation &s = *m_simulation;
    const double bearingDeg = bearingWithinCircle(s.directionAtLanding(AngleUnit::Degree), kBearingDecimals);
    const int state = s.finalState();
    if (state == CSimulation::EndedAtTimeLimit) {
        m_report.beginList(0);
        for (const QString &item : timeLimitItems(s))
            m_report.addTag("li", item, true);
        m_report.endList();
        return;
    }
    // Written as a negated comparison so that a landing time that is not a number is also turned
    // away. State 4 passes even with a time of 0.
    if (state != 4 && !(s.timeToLanding() > 0))
        return;
    // Highest below its landing zone: the rocket never reached it.
    const QStringList items =
        s.maxAltitude() < 0 ? zoneNotReachedItems(bearingDeg) : landingItems(state == 4, bearingDeg);
    m_report.beginList(0);
    for (const QString &item : items)
        m_report.addTag("li", item, true);
    m_report.endList();
}

// The flight ended at the top of a climb that stayed below the landing zone.
QStringList CSimulationDetails::zoneNotReachedItems(double bearingDeg) const
{
    const CSimulation &s = *m_simulation;
    // Maximum altitude counts from the landing zone, so the height climbed needs the zone's height
    // above the pad added. With the pad at 100 m, the zone at 250 m and a maximum of -30 m, the
    // zone is 150 m above the pad, the climb was 120 m and the top lay 30 m below the zone.
    const double zoneAbovePadM = s.definition().launchLandingAltitudeM - s.definition().launchAltitudeM;
    // The landing time and range describe the end of the flight, which here is the top of the
    // climb, hence the different labels.
    return {tr("The rocket did not reach its landing zone: the flight ended at the top of its climb."),
            lengthLine(tr("Altitude climbed"), s.maxAltitude() + zoneAbovePadM, LengthUnit::Meter, m_units.altitude),
            lengthLine(tr("Top below the landing zone"), -s.maxAltitude(), LengthUnit::Meter, m_units.altitude),
            valueLine(tr("Time to the top"), s.timeToLanding(), tr("Sec.")),
            lengthLine(tr("Range at the top"), s.rangeAtLanding(), LengthUnit::Meter, m_units.altitude),
            valueLine(tr("Direction at the top"), bearingDeg, tr("Deg."))};
}

// Both outcomes give the same values in the same order; the crash flag changes only the wording.
QStringList CSimulationDetails::landingItems(bool crashed, double bearingDeg) const
{
    const CSimulation &s = *m_simulation;
    const QString seconds = tr("Sec.");
    return {
        crashed ? tr("Crash landing!") : tr("Successful landing"),
        valueLine(crashed ? tr("Time to impact") : tr("Time to landing"), s.timeToLanding(), seconds),
        lengthLine(crashed ? tr("Range at impact") : tr("Range at landing"), s.rangeAtLanding(), LengthUnit::Meter,
                   m_units.altitude),
        valueLine(tr("Direction at landing"), bearingDeg, tr("Deg.")),
        // The components are the earth-centred axes', not the local ones of the lines above.
        (crashed ? tr("Velocity at impact (earth-centred X, Y, Z): ")
                 : tr("Velocity at landing (earth-centred X, Y, Z): "))
            + landingVelocities(),
    };
}

// Static, so it can be called without a report object; it therefore reads the display units itself
// and cannot use m_units or the member lengthLine.
QStringList CSimulationDetails::timeLimitItems(const CSimulation &s)
{
    QStringList items{tr("The flight reached its time limit before the rocket landed."),
                      valueLine(tr("Time limit"), CSimulation::FlightTimeLimitS, tr("Sec."))};
    const double altitudeM = s.altitudeAtTimeLimit();
    // An altitude that is infinite or not a number counts as unknown, and its line is left out.
    if (std::isfinite(altitudeM)) {
        QString line;
        formatLength(line, altitudeM, LengthUnit::Meter, currentUnits().altitude, tr("Altitude at the time limit"),
                     true);
        items << line;
    }
    return items;
}

// Walks the table above, converting only the values whose held unit differs from the one shown.
void CSimulationDetails::writeUncertainties()
{
    const double *values = m_simulation->definition().uncertainties.values;
    const QString degrees = unitName(angleUnitName, AngleUnit::Degree, true);
    m_report.addTag("h2", tr("Uncertainties"), true);
    for (const UncertaintyGroup &group : kUncertaintyGroups) {
        m_report.addTag("h3", tr(group.title), true);
        m_report.beginList(0);
        for (const UncertaintyRow &row : group.rows) {
            // A copy, so the conversions below leave the simulation's definition as it was.
            double value = values[row.value];
            QString unit;
            // A new unit needs a case here: without one its value would be printed unconverted and
            // with no unit name.
            switch (row.unit) {
            case UncertaintyUnit::Percent: unit = QStringLiteral("%"); break;
            case UncertaintyUnit::Calibers: unit = tr("Calibers"); break;
            case UncertaintyUnit::Degrees: unit = degrees; break;
            case UncertaintyUnit::RadiansAsDegrees:
                // For example, 0.01 radians is shown as about 0.573 degrees.
                value = convertAngle(value, AngleUnit::Radian, AngleUnit::Degree, -1);
                unit = degrees;
                break;
            case UncertaintyUnit::WindSpeed:
                value = convertVelocity(value, VelocityUnit::MeterPerSecond, m_units.windSpeed, -1);
                unit = unitName(velocityUnitName, m_units.windSpeed, true);
                break;
            }
            m_report.addTag("li", valueLine(tr(row.label), value, unit), true);
        }
        m_report.endList();
    }
}
