/*
 * Moves the launch conditions and competition settings between the settings store and the single
 * definition returned by defaultLaunchDefinition(). Two tables pair a section and key with a
 * default text and a member of SimulationDefinition, and readKeys and writeKeys walk the same
 * table, so a row serves both directions. Launch conditions depend on a site name, which selects
 * the section; four structured values that don't fit the table are converted to and from text by
 * hand after it. Competition settings take no site. Since all four methods work on the same
 * definition, reading another site replaces the values held for the previous one.
 */
#include "appstate/COrvexGlobal.h"
#include "appstate/SettingsKeyIo.h"
#include "simulation/SimulationDefinition.h"

// The default launch conditions and competition settings of new simulations in the settings file.

namespace {

using namespace settingskeys;

// Latitude, longitude and the site's altitudes keep the precision of a surveyed point.
constexpr int kCoordinateDigits = 15;

// Part of the stored section name, so changing it would leave the sections already saved for
// existing sites unread.
const char *const kLaunchSectionSuffix = "_LaunchConditions";

// Launch conditions: five keys shared by all sites, the others in the site's own section.
const SettingKey<SimulationDefinition> kLaunchKeys[] = {
    {"Simulation", "AutoCalcResolution", "true", &SimulationDefinition::calcResolution},
    {"Simulation", "SamplesPerSecond", "800", &SimulationDefinition::samplesPerSecond},
    {"Simulation", "SamplesPerSecondDescent", "1", &SimulationDefinition::samplesPerSecondDescent},
    {"Simulation", "SimCalcFlags", "1", &SimulationDefinition::calculationFlags},
    {"Simulation", "SimulationType", "4", &SimulationDefinition::simulationType},
    {nullptr, "GuideLen", "914.4", &SimulationDefinition::launchGuideLenMm},
    {nullptr, "StartVelocity", "0", &SimulationDefinition::launchStartVelocityMs},
    {nullptr, "Altitude", "213.36", &SimulationDefinition::launchAltitudeM, kCoordinateDigits},
    {nullptr, "Temperature", "15", &SimulationDefinition::launchTemperatureC},
    {nullptr, "Humidity", "50", &SimulationDefinition::launchHumidityPercent},
    {nullptr, "NSLatitude", "37", &SimulationDefinition::launchLatitudeDeg, kCoordinateDigits},
    {nullptr, "Barometer", "750.062", &SimulationDefinition::launchBarometerMmHg},
    {nullptr, "GuideAngle", "0", &SimulationDefinition::launchAngleRad},
    {nullptr, "Direction", "0", &SimulationDefinition::launchDirection},
    {nullptr, "WindSpeed", "0", &SimulationDefinition::launchWindSpeedMs},
    {nullptr, "WindDirection", "0", &SimulationDefinition::launchWindDirection},
    {nullptr, "LaunchWindStartsAtAlt", "0", &SimulationDefinition::windStartAltitudeM},
    {nullptr, "LaunchWindPreset", "99", &SimulationDefinition::launchWindPreset},
    {nullptr, "LaunchWindLowSpeed", "3.57632", &SimulationDefinition::launchWindLowSpeedMs},
    {nullptr, "LaunchWindHighSpeed", "3.57632", &SimulationDefinition::launchWindHighSpeedMs},
    {nullptr, "LaunchWindTurbulencePreset", "99", &SimulationDefinition::launchWindTurbulencePreset},
    {nullptr, "LaunchWindFrequency", "0", &SimulationDefinition::launchWindFrequency},
    {nullptr, "LaunchWindDeltaFrequency", "0", &SimulationDefinition::launchWindDeltaFrequency},
    {nullptr, "CloudCoverPreset", "6", &SimulationDefinition::launchCloudCoverPreset},
    {nullptr, "LaunchCCLow", "0", &SimulationDefinition::launchCCLow},
    {nullptr, "LaunchCCHigh", "0.1", &SimulationDefinition::launchCCHigh},
    {nullptr, "LaunchThermalPosPreset", "1", &SimulationDefinition::launchThermalPosPreset},
    {nullptr, "LaunchThermalPos", "0", &SimulationDefinition::launchThermalPosM},
    {nullptr, "LaunchMultipleThermals", "false", &SimulationDefinition::launchMultipleThermals},
    {nullptr, "LaunchMaxThermals", "3", &SimulationDefinition::launchMaxThermals},
    {nullptr, "LaunchThermalDia", "300", &SimulationDefinition::launchThermalDiaM},
    {nullptr, "LaunchThermalHeight", "2000", &SimulationDefinition::launchThermalHeightM},
    {nullptr, "LaunchThermalSpeedPreset", "1", &SimulationDefinition::launchThermalSpeedPreset},
    {nullptr, "LaunchThermalSpeed", "6", &SimulationDefinition::launchThermalSpeedMs},
    {nullptr, "LaunchInterThermalDistance", "200", &SimulationDefinition::launchInterThermalDistanceM},
    {nullptr, "NumberOfUncetraintySimulations", "0", &SimulationDefinition::nsims},
    {nullptr, "CNaMultiplier", "1", &SimulationDefinition::cnaMultiplier},
    {nullptr, "CdMultiplier", "1", &SimulationDefinition::cdMultiplier},
    {nullptr, "CPOffset", "0", &SimulationDefinition::cpOffset},
    {nullptr, "EWLongitude", "0", &SimulationDefinition::launchLongitudeDeg, kCoordinateDigits},
    {nullptr, "LaunchLandingAltitude", "213.36", &SimulationDefinition::launchLandingAltitudeM, kCoordinateDigits},
    {nullptr, "LaunchStartRollRate", "0", &SimulationDefinition::launchStartRollRateDegS},
    {nullptr, "LaunchGuideAzimuth", "0", &SimulationDefinition::launchGuideAzimuthDeg},
    {nullptr, "LaunchGuideElevation", "0", &SimulationDefinition::launchGuideElevationDeg},
};

// The site's texts, read after the keys above.
const char *const kWindTableKey = "LaunchWindTable";
// Used by both the reader and the writer; the two must keep the same key or a saved value would
// not be found again.
const char *const kUncertaintiesKey = "LaunchUncertainties";
// The two staging texts go through fromSettingsString and toSettingsString, unlike the wind table
// and uncertainties, which use fromString and toString.
const char *const kBooster1StagingKey = "Booster1Staging";
const char *const kBooster2StagingKey = "Booster2Staging";

// Competition settings; percentages are fractions.
const SettingKey<SimulationDefinition> kCompetitionKeys[] = {
    {"CompetitionSettings", "LaunchUseRandomConditions", "false", &SimulationDefinition::launchUseRandomConditions},
    {"CompetitionSettings", "LaunchRecoveryPreset", "2", &SimulationDefinition::launchLossPreset},
    {"CompetitionSettings", "LaunchRecoveryPercent", "0.99", &SimulationDefinition::launchLossPercent},
    {"CompetitionSettings", "LaunchSiteDia", "2000", &SimulationDefinition::launchSiteDiaM},
    {"CompetitionSettings", "LaunchDriftRangeToLoss", "1500", &SimulationDefinition::launchDriftRangeToLossM},
    {"CompetitionSettings", "LaunchPayloadDamagePreset", "2", &SimulationDefinition::launchPayloadDamagePreset},
    {"CompetitionSettings", "LaunchPayloadDamagePercent", "0.98", &SimulationDefinition::launchPayloadDamagePercent},
    {"CompetitionSettings", "LaunchEngineMisfirePreset", "1", &SimulationDefinition::launchEngineMisfirePreset},
    {"CompetitionSettings", "LaunchEngineMisfirePercent", "0", &SimulationDefinition::launchEngineMisfirePercent},
    {"CompetitionSettings", "LaunchRecoveryDeviceFailurePreset", "1", &SimulationDefinition::launchRecDeviceFailurePreset},
    {"CompetitionSettings", "LaunchRecoveryDeviceFailurePercent", "0", &SimulationDefinition::launchRecDeviceFailurePercent},
    {"CompetitionSettings", "LaunchAirframeFailurePreset", "1", &SimulationDefinition::launchAirframeFailurePreset},
    {"CompetitionSettings", "LaunchAirframeFailurePercent", "0", &SimulationDefinition::launchAirframeFailurePercent},
    {"CompetitionSettings", "LaunchAltTrackLossPreset", "1", &SimulationDefinition::launchTrackLossPreset},
    {"CompetitionSettings", "LaunchTrackLossPercent", "0", &SimulationDefinition::launchTrackLossPercent},
    {"CompetitionSettings", "LaunchVariableIgnitionDelay", "false", &SimulationDefinition::launchVariableIgnitionDelay},
    {"CompetitionSettings", "LaunchVariableIgnitionDelaySec", "0.08", &SimulationDefinition::launchVariableIgnitionDelaySec},
};

// Builds the section that stands in for the nullptr rows of kLaunchKeys: a site "Field" gives
// "Field_LaunchConditions". The name is used exactly as passed, with no trimming or case change,
// so reader and writer must be given the same spelling.
QString siteSection(const QString &site)
{
    return site + latin1(kLaunchSectionSuffix);
}

} // namespace

// Loads one site into the shared default definition. Values held there and not yet written are
// overwritten, so write the current site before reading another if its changes matter.
void COrvexGlobal::readLaunchConditions(const QString &site)
{
    // A reference, not a copy: the reads below change the shared definition itself.
    SimulationDefinition &definition = defaultLaunchDefinition();
    const QString section = siteSection(site);
    // Rows naming "Simulation" ignore the site, while the nullptr rows use this section. For
    // "Field", SamplesPerSecond comes from "Simulation" and GuideLen from
    // "Field_LaunchConditions".
    readKeys(*this, kLaunchKeys, definition, section);
    QString text;
    readString(section, latin1(kWindTableKey), QString(), text);
    // Parsed without checking what readString returned, so the parser has to cope with an empty
    // text.
    definition.windTable.fromString(text);
    readString(section, latin1(kUncertaintiesKey), QString(), text);
    definition.uncertainties.fromString(text);
    readString(section, latin1(kBooster1StagingKey), QString(), text);
    definition.booster1Staging.fromSettingsString(text);
    readString(section, latin1(kBooster2StagingKey), QString(), text);
    definition.booster2Staging.fromSettingsString(text);
}

// Stores the shared definition under the given site; nothing checks that it was read from that
// site, so passing another name copies the current conditions to it.
void COrvexGlobal::writeLaunchConditions(const QString &site)
{
    SimulationDefinition &definition = defaultLaunchDefinition();
    const QString section = siteSection(site);
    // This also writes the five keys common to all sites: saving "Field" with 400 samples per
    // second changes that setting for every other site too.
    writeKeys(*this, kLaunchKeys, definition, section);
    QString text;
    definition.windTable.toString(text);
    writeString(section, latin1(kWindTableKey), text);
    // The buffer still holds the wind table's text here; emptying it keeps that text out of the
    // uncertainties' value.
    text.clear();
    definition.uncertainties.toString(text);
    writeString(section, latin1(kUncertaintiesKey), text);
    definition.booster1Staging.toSettingsString(text);
    writeString(section, latin1(kBooster1StagingKey), text);
    definition.booster2Staging.toSettingsString(text);
    writeString(section, latin1(kBooster2StagingKey), text);
}

// Needs no section argument because each row of kCompetitionKeys names "CompetitionSettings"; a
// nullptr row added there would have no site section to fall back on. Presets and percentages are
// separate keys, and nothing here derives one from the other.
void COrvexGlobal::readCompetitionSettings()
{
    readKeys(*this, kCompetitionKeys, defaultLaunchDefinition());
}

// Writes through the table used for reading, so percentages stay fractions in the file: a 99
// percent recovery is kept as 0.99, not 99.
void COrvexGlobal::writeCompetitionSettings()
{
    writeKeys(*this, kCompetitionKeys, defaultLaunchDefinition());
}
