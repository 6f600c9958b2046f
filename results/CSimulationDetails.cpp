/*
 * Turns a finished simulation into an HTML report in the user's units. The generateReport method
 * stores the rocket and the units first, because the section writers read them from the object,
 * and then calls the writers in the order the sections appear. Each writer collects its lines and
 * passes them to writeList or straight to the shared report document, while the line helpers
 * convert from the units the simulation uses. Whether the rocket left its launch guide decides
 * which sections and lines are written.
 */
#include "results/CSimulationDetails.h"

#include "appstate/COrvexGlobal.h"
#include "foundation/UnitConversion.h"
#include "foundation/UnitFormat.h"
#include "foundation/UnitNames.h"
#include "model/CRocket.h"
#include "model/CRocketPart.h"
#include "simulation/CSimulation.h"
#include "simulation/SimulationDisplayUnits.h"
#include "simulation/StageChoice.h"

#include <QStringList>

#include <algorithm>

namespace {

// 30 mph: the lift-off velocity the safety verdict asks for, whatever the user's minimum.
const double kSafeGuideEndVelocityMs = 13.4112;
const QString kSeparator = QStringLiteral("----------------------------------------------");
const QString kIndent = QStringLiteral("   ");

// The recovery groups of the report, in the order they are written.
enum RecoveryGroup { SustainerGroup, Booster1Group, Booster2Group, OtherGroup, GroupCount };
// Indexed by the first three RecoveryGroup values, so the order must match the enum. The context
// named in the macro has to be this class, or tr() would not find the translations.
const char *const kGroupStages[] = {QT_TRANSLATE_NOOP("CSimulationDetails", "Sustainer"),
                                    QT_TRANSLATE_NOOP("CSimulationDetails", "Booster 1"),
                                    QT_TRANSLATE_NOOP("CSimulationDetails", "Booster 2")};

// Collects the lines of one recovery group while the events are read, so that they can be written
// together even if the events of different stages alternate.
struct Group
{
    QString heading;
    QStringList lines;
    bool used = false;
};

} // namespace

CSimulationDetails::CSimulationDetails() = default;

// The braces fill Units by position, so both returns must follow its field order. Without the
// global settings the report uses inches, feet, miles per hour, Fahrenheit and bar, with the
// safety threshold as the minimum velocity.
CSimulationDetails::Units CSimulationDetails::currentUnits()
{
    if (!theOrvexGlobal)
        return {LengthUnit::Inch, LengthUnit::Foot,           VelocityUnit::MilePerHour, VelocityUnit::MilePerHour,
                TemperatureUnit::Fahrenheit, PressureUnit::Bar, kSafeGuideEndVelocityMs};
    const COrvexGlobal &g = *theOrvexGlobal;
    return {g.lengthUnit,      g.altitudeUnit,  g.velocityUnit,     g.windSpeedUnit,
            g.temperatureUnit, g.barometerUnit, g.minStableVelocity};
}

int CSimulationDetails::generateReport(CRocket *rocket, QString *output)
{
    // Cleared before the check, so without a simulation the caller gets an empty text and 0
    // instead of an earlier report.
    output->clear();
    if (!m_simulation)
        return 0;
    // Both members must be set before the writers run: the recovery and time sections look parts
    // up in m_rocket, and the line helpers convert to m_units.
    m_rocket = rocket;
    m_units = currentUnits();
    CSimulation &s = *m_simulation;

    m_report.document += QLatin1String("<html>");
    m_report.addTag("h1", rocket->name() + tr(" - Simulation results"), true);
    m_report.addTag("h2", tr("Engine selection"), true);
    m_report.addTag("p", s.simulationName(), true);
    // Stages below the lowest one with a motor stay on the pad.
    const QString pad = StageChoice::padText(rocket->stageCount(), s.definition().stagesWithMotors());
    // An empty text means there is nothing to say about stages on the pad, and the paragraph is
    // left out.
    if (!pad.isEmpty())
        m_report.addTag("p", pad, true);
    if (!s.comments().isEmpty()) {
        m_report.addTag("h2", tr("Comments"), true);
        m_report.addTag("p", s.comments(), true);
    }
    writeSimulationControl();
    writeLaunchConditions();
    writeLaunchGuide();
    // A rocket that did not leave its guide has no weathercocking to judge and no landing: the
    // guide's lines say what became of it.
    const bool flew = s.finalState() != CSimulation::NeverLeftTheGuide;
    if (flew)
        writeList(tr("Weathercocking"), {weathercockingText()});
    // Depends on the recommendedMotor value alone, so a rocket that stayed on its guide can still
    // get a verdict; writeSafety handles that case itself.
    if (s.recommendedMotor())
        writeSafety();
    writeMaxima();
    writeEjectionCharges();
    writeRecovery();
    writeTimes();
    if (flew) {
        m_report.addTag("h2", tr("Landing data"), true);
        writeLandingData();
    }
    writeUncertainties();
    m_report.document += QLatin1String("</html>\n");

    *output = m_report.document;
    return output->size();
}

// The heading and the list tags are written even for an empty item list, so a caller that wants no
// section must return before calling this.
void CSimulationDetails::writeList(const QString &heading, const QStringList &items)
{
    m_report.addTag("h2", heading, true);
    m_report.beginList(0);
    for (const QString &item : items)
        m_report.addTag("li", item, true);
    m_report.endList();
}

QString CSimulationDetails::lengthLine(const QString &label, double value, int from, int to) const
{
    QString text;
    formatLength(text, value, from, to, label, true);
    return text;
}

// Expects metres per second, whatever unit is shown: 10 m/s appears as about 22.4 when the user
// has chosen miles per hour.
QString CSimulationDetails::velocityLine(const QString &label, double valueMs) const
{
    QString text;
    formatVelocity(text, valueMs, VelocityUnit::MeterPerSecond, m_units.velocity, label, true);
    return text;
}

// With the digits the preferences show it with.
QString CSimulationDetails::minimumStableVelocityLine() const
{
    QString text = tr("User specified minimum velocity for stable flight") + QLatin1String(": ");
    formatNumber(text, convertVelocity(m_units.minStableVelocityMs, VelocityUnit::MeterPerSecond, m_units.velocity, -1),
                 kFlightValueDecimals, true);
    QString unit;
    return text + QLatin1Char(' ') + velocityUnitName(unit, m_units.velocity, false);
}

// Where along the guide the rocket reached that velocity; a flight that never reached it (the
// distance is then negative, as the run left it) says so.
QString CSimulationDetails::stableVelocityReachedLine() const
{
    const double reachedAtM = m_simulation->minLaunchGuideLen(LengthUnit::Meter);
    if (reachedAtM < 0)
        return tr("Minimum velocity for stable flight not reached");
    return lengthLine(tr("Minimum velocity for stable flight reached at"), reachedAtM, LengthUnit::Meter,
                      m_units.length);
}

QString CSimulationDetails::valueLine(const QString &label, double value, const QString &unit)
{
    QString text;
    formatValue(text, value, unit, label, 3);
    return text;
}

void CSimulationDetails::writeSimulationControl()
{
    const SimulationDefinition &d = m_simulation->definition();
    QStringList items;
    // Apogee takes precedence if both flags are set; with neither, the flight runs to the ground.
    if (d.calculationFlags & SimulationDefinition::EndAtApogee)
        items << tr("End the simulation when the rocket reaches apogee.");
    else if (d.calculationFlags & SimulationDefinition::EndAtFirstDeployment)
        items << tr("End the simulation when the first recovery device is deployed.");
    else
        items << tr("End the simulation when the rocket reaches the ground.");
    items << tr("CNa multiplier: %1").arg(d.cnaMultiplier) << tr("Cd multiplier: %1").arg(d.cdMultiplier)
          << tr("CP offset: %1").arg(d.cpOffset);
    // The resolution line depends on the text output and appears only together with it.
    if (d.saveSimAsText) {
        items << tr("Output raw simulation data as text files.");
        items << (d.outputAtMaxRes ? tr("Output raw simulation data at maximum resolution.")
                                   : tr("Output minimal simulation data."));
    }
    writeList(tr("Simulation control parameters"), items);
}

void CSimulationDetails::writeLaunchGuide()
{
    const CSimulation &s = *m_simulation;
    const double guideMm = s.launchGuideLen(LengthUnit::Millimeter);
    // A rocket that stayed on the guide has no departure velocity, thrust ratio or clearing time,
    // so the section ends early with the guide length, the reason and the user's minimum velocity.
    // A misfire of every motor is told apart from too little thrust, since more thrust is advice
    // for the second case only.
    if (s.finalState() == CSimulation::NeverLeftTheGuide) {
        writeList(tr("Launch guide data:"),
                  {lengthLine(tr("Launch guide length"), guideMm, LengthUnit::Millimeter, m_units.length),
                   s.everyMotorMisfires()
                       ? tr("The rocket did not leave the launch guide: every motor misfired.")
                       : tr("The rocket did not leave the launch guide. Try using additional thrust."),
                   minimumStableVelocityLine()});
        return;
    }
    QStringList items{
        lengthLine(tr("Launch guide length"), guideMm, LengthUnit::Millimeter, m_units.length),
        velocityLine(tr("Velocity at launch guide departure"), s.velocityAtLaunchGuideEnd()),
        valueLine(tr("Thrust to weight ratio at launch guide departure"), s.thrustToWeightRatioAtLaunchGuideEnd(),
                  QLatin1String("")),
        valueLine(tr("The launch guide was cleared at "), s.timeToFreeFlight(), tr("Seconds")),
        minimumStableVelocityLine(),
        stableVelocityReachedLine(),
    };
    // The hint needs all three values to be exactly zero, which is read as guide data that was not
    // stored. A guide length of 0 with a departure velocity of 12 m/s does not bring it up.
    if (guideMm == 0 && s.velocityAtLaunchGuideEnd() == 0 && s.thrustToWeightRatioAtLaunchGuideEnd() == 0)
        items << tr("(Rerun the simulation to obtain correct launch guide data)");
    writeList(tr("Launch guide data:"), items);
}

QString CSimulationDetails::weathercockingText() const
{
    // The state 0 means no data and 1 means inside the cone; any other value is reported as
    // outside it.
    switch (m_simulation->weatherCocking()) {
    case 0: return tr("No weathercocking data available. Please rerun this simulation.");
    case 1:
        return tr("With current settings, the rocket stays inside the 40 degree weathercocking cone before apogee "
                  "which is considered safe.");
    default:
        return tr("With current settings, the rocket exits the 40 degree weathercocking cone before apogee which "
                  "is considered unsafe.");
    }
}

void CSimulationDetails::writeSafety()
{
    const CSimulation &s = *m_simulation;
    // Compares with the fixed 13.4112 m/s and not with the user's minimum. With a minimum of 10
    // m/s, a departure at 12 m/s is above the user's value and still fails here; exactly 13.4112
    // passes.
    const bool fastEnough = s.velocityAtLaunchGuideEnd() >= kSafeGuideEndVelocityMs;
    // The flight marks a turn of more than 90 degrees in TrueIndex; NinetyDegDanger holds the
    // overall verdict built from it.
    const bool turnedOver = s.trueIndex();
    // A margin of exactly zero still counts as stable.
    const bool stableMargin = s.sm0() >= 0;
    // The verdict 0 adds no line and does not count against the flight; 1 is a slow enough
    // deployment and 2 one that was too fast.
    const int deployVerdict = s.velocityDeploySafe();
    // Each condition must hold. Weathercocking has to be exactly 1, so a simulation without
    // weathercocking data is headed as unsafe even when the other checks pass.
    const bool safe = s.weatherCocking() == 1 && fastEnough && !turnedOver && stableMargin
                      && deployVerdict != 2;
    QStringList items;
    // For a rocket that stayed on the guide only the line is left out; its weathercocking state
    // still enters the verdict above.
    if (s.finalState() != CSimulation::NeverLeftTheGuide)
        items << weathercockingText();
    items << (fastEnough ? tr("The rocket exceeded the minimum velocity threshold.")
                         : tr("The rocket failed to exceed the minimum lift-off velocity threshold for the fins to be "
                              "effective. Try using a longer launch guide."));
    items << (turnedOver ? tr("The rocket unsafetly turned more than 90 degrees before deployment.")
                                  : tr("The rocket never rotated more than 90 degrees before deployment."));
    items << (stableMargin ? tr("The rocket has a safe static margin prior to lift-off")
                           : tr("The rocket has an unsafe static margin prior to lift-off"));
    if (deployVerdict > 0)
        items << (deployVerdict == 1 ? tr("For the launch conditions used, the rocket deployed the recovery device "
                                          "at a speed less than 50 mph (22.3 m/s), which is considered safe")
                                     : tr("For the launch conditions used, the rocket deployed the recovery device "
                                          "at a speed greater than 50 mph (22.3 m/s), which is considered unsafe"));
    writeList(safe ? tr("Safe Flight") : tr("Unsafe Flight"), items);
}

void CSimulationDetails::writeMaxima()
{
    const CSimulation &s = *m_simulation;
    // The three velocities share one list item, joined by commas, while range and altitude get
    // items of their own, both in the altitude unit.
    const QString velocities = tr("Maximum velocity:") + velocityLine(tr("Vertical (y)"), s.maxVertVelocity())
                               + QLatin1String(", ") + velocityLine(tr("Horizontal (x)"), s.maxHorzVelocity())
                               + QLatin1String(", ") + velocityLine(tr("Magnitude"), s.maxVelocity());
    writeList(tr("Max data values:"),
              {velocities,
               lengthLine(tr("Maximum range from launch site"), s.maxRange(), LengthUnit::Meter, m_units.altitude),
               lengthLine(tr("Maximum altitude"), s.maxAltitude(), LengthUnit::Meter, m_units.altitude)});
}

void CSimulationDetails::writeEjectionCharges()
{
    CSimulation &s = *m_simulation;
    // Without delays the whole section is left out, heading included.
    if (s.multiDelayCount() < 1)
        return;
    const QVector<double> &delays = s.delayTime();
    const QVector<double> &velocities = s.velocityAtDeplyment();
    const QVector<double> &altitudes = s.altitudeAtDeployment();
    // A damaged file may count more delays than its lists hold.
    const int count = std::min({int(s.multiDelayCount()), int(delays.size()), int(velocities.size()),
                                int(altitudes.size())});
    QStringList items;
    // The lists run in parallel, so index i describes one delay in each of them. A count of 3 with
    // lists of 3, 3 and 2 entries writes two delays, each as three items.
    for (int i = 0; i < count; ++i)
        items << valueLine(tr("Using a delay time of "), delays.at(i), tr("Seconds"))
              << velocityLine(tr("Velocity"), velocities.at(i))
              << lengthLine(tr("Altitude"), altitudes.at(i), LengthUnit::Meter, m_units.altitude);
    writeList(tr("Engine ejection charge data:"), items);
}

// Sorts the deployed devices into groups first and writes them afterwards, so the output follows
// the order of the groups and not that of the events. Within a group the events keep their order.
void CSimulationDetails::writeRecovery()
{
    Group groups[GroupCount];
    QStringList items;
    for (CSimulationEvent *event : m_simulation->simulationEvents()) {
        // An event whose device did not deploy has no values to show and is left out.
        if (!event->hasDeployed())
            continue;
        const QString velocity = velocityLine(tr("Velocity at deployment"), event->deployedAtVelocity());
        const QString altitude = lengthLine(tr("Altitude at deployment"), event->deployedAtAltitude(),
                                            LengthUnit::Meter, m_units.altitude);
        const QString range = lengthLine(tr("Range at deployment"), event->deployedAtRange(), LengthUnit::Meter,
                                         m_units.altitude);
        const QString deployedAt = valueLine(tr("Deployed at "), event->deployedAtTime(), tr("Seconds"));
        CRocketPart *part = m_rocket->findBySerialNo(event->partSerialNo());
        // A serial number the rocket does not know, for example after the part was removed from
        // the design, still gets its data listed. Such devices stand before the groups, without a
        // stage heading.
        if (!part) {
            items << tr("Unknown device") + QLatin1String("  ") + deployedAt << kIndent + velocity
                  << kIndent + altitude << kIndent + range;
            continue;
        }
        event->setPart(part);
        // A stage text that matches none of the three names stays in the last group.
        int index = OtherGroup;
        // Stops before OtherGroup because kGroupStages has three entries, and index 3 would read
        // past its end. The names are translated for the comparison, so stageRef() has to hold the
        // text in the same language.
        for (int g = SustainerGroup; g < OtherGroup; ++g)
            if (event->stageRef() == tr(kGroupStages[g]))
                index = g;
        Group &group = groups[index];
        // The first event of a group supplies the heading, and the flag later keeps groups without
        // events out of the report.
        if (!group.used) {
            group.heading = kIndent + event->stageRef();
            group.used = true;
        }
        group.lines << kIndent + tr("Device Name: ") + event->partDesc() << kIndent + deployedAt
                    << kIndent + velocity << kIndent + altitude << kIndent + range << kSeparator;
    }
    // The heading is written even when nothing deployed, leaving an empty list beneath it.
    m_report.addTag("h2", tr("Recovery system data"), true);
    m_report.beginList(0);
    for (const QString &item : items)
        m_report.addTag("li", item, true);
    for (const Group &group : groups) {
        if (!group.used)
            continue;
        m_report.addTag("h3", group.heading, true);
        for (const QString &line : group.lines)
            m_report.addTag("li", line, true);
    }
    m_report.endList();
}

void CSimulationDetails::writeTimes()
{
    CSimulation &s = *m_simulation;
    const QString seconds = tr("Sec.");
    // With every motor misfired nothing burnt out.
    const QString burnout = s.everyMotorMisfires()
                                ? tr("Time to burnout: no motor ignited")
                                : valueLine(tr("Time to burnout"), s.timeToBurnout(), seconds);
    // Burnout, apogee and the optimal delay are listed in each report; wind shear and dropped pods
    // are added only where they apply.
    QStringList items{burnout,
                      valueLine(tr("Time to apogee"), s.timeToApogee(), seconds),
                      valueLine(tr("Optimal ejection delay"), s.optimalDelay(), seconds)};
    // A wind start altitude of 0 leaves no height at which the rocket would enter the wind, so no
    // time is given.
    if (s.definition().windStartAltitudeM > 0)
        items << valueLine(tr("Time to wind shear"), s.timeToWindShear(), seconds);
    for (const CSimulationDroppedItem *item : s.dropItems()) {
        const CRocketPart *part = m_rocket->findBySerialNo(item->partSerialNo());
        // Only external pods that are still found in the design are named. A dropped item with an
        // unknown serial number is passed over, since there is no part to take the name from.
        if (part && part->partType() == PartType::ExternalPod)
            items << valueLine(tr("Pod: %1 dropped at ").arg(part->name()), item->dropTime(), seconds);
    }
    writeList(tr("Time data"), items);
}
