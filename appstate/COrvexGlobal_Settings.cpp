/*
 * Moves the program's settings between the sections and keys of the settings file and the members
 * of COrvexGlobal and its nested option objects. Most values are table rows of section, key,
 * default text and member pointer, which readKeys and writeKeys walk in both directions; numbered
 * flags go through readOption and writeOption. Engine folder, database names and curve styles are
 * handled in code, because their keys or defaults come from run-time lookups. Order matters twice:
 * launch conditions need the location name read first, and curve styles are written only once they
 * have been read.
 */
#include "appstate/COrvexGlobal.h"
#include "appstate/GraphCurveStyle.h"
#include "appstate/SettingsKeyIo.h"
#include "foundation/QzanColor.h"
#include "motors/DatabaseCatalogues.h"
#include "simulation/SimulationVariables.h"

#include <QDebug>

#include <iterator>

// The keys of the settings file as tables, and readSettings and writeSettings over them.

namespace {

using namespace settingskeys;

// Shared by all units, so a new graph-paper key needs this number raised and a row added to the
// block of each unit. Raising the rows alone does not compile, as the block would have too many
// initialisers.
constexpr int kGraphPaperKeyCount = 5;

// Options read before the print options.
const OptionKey kSelectionOptions[] = {
    {31, "Enable2DSelect", true},
    {32, "Enable3DSelect", true},
};

// The print options of the option table; option 38 is stored under two keys.
const OptionKey kPrintOptions[] = {
    {2, "PrintTempRings", true},
    {4, "PrintSimulations", true},
    {5, "PrintSimAll", true},
    {6, "PrintSimSummary", true},
    {7, "PrintSimDetails", true},
    {8, "PrintSimGraphs", true},
    {9, "PrintRocket", true},
    {10, "PrintRocketDrawing", true},
    {11, "PrintRocketTemplates", false},
    {12, "PrintRocketPartsList", true},
    {13, "PrintTempFins", true},
    {14, "PrintTempNose", true},
    {15, "PrintTempTans", true},
    {25, "PrintDrawingSide", true},
    {26, "PrintDrawingTop", false},
    {27, "PrintDrawingBase", false},
    {28, "PrintPDF", false},
    {30, "PrintRecSims", true},
    {33, "PrintFinPlacementGuideGroup", true},
    {34, "PrintPlacementDrawingFins", true},
    {35, "PrintPlacementDrawingLaunchLugs", false},
    {36, "PrintPlacementDrawingPods", false},
    {37, "PrintTempTubes", true},
    {38, "PrintPlacementDrawingTubeFins", false},
    {38, "PrintPlacementDrawingRingTails", false},
};

// Options read after the print options.
const OptionKey kGeneralOptions[] = {
    {1, "PromptOnDelete", true},
    {3, "UseOnlyRocketryMaterials", true},
    {16, "AutoAttachDrawingWnd", true},
    {17, "AutoSizeDrawingWnd", true},
    {18, "AllowMultipleEdits", false},
    {19, "EnableAutoSizeRings", true},
    {20, "EnableTexture", true},
    {21, "AllowTemplateExport", true},
    {22, "AllowDatabaseImports", true},
    {23, "AllowDatabasePathOverload", false},
    {24, "AllowGlideCP", false},
};

// Read, never written: a value set by hand stays for the run and survives in the loaded file.
constexpr int kReadOnlyOption = 24;

// Section "Simulation", before the plot options.
const SettingKey<COrvexGlobal> kSimulationKeys[] = {
    {"Simulation", "SecondsPerDivision", "0.25", &COrvexGlobal::secondsPerDivision},
    {"Simulation", "MinStableVelocity", "13.411", &COrvexGlobal::minStableVelocity},
    {"Simulation", "MaxEjectionVelocity", "13.411", &COrvexGlobal::maxEjectionVelocity},
    {"Simulation", "EngineOverhang", "12.7", &COrvexGlobal::engineOverhang},
    {"Simulation", "Comments", "", &COrvexGlobal::comments},
    {"Simulation", "HideRecommended", "false", &COrvexGlobal::hideRecommended},
    {"Simulation", "UseLongColumnNames", "true", &COrvexGlobal::useLongColumnNames},
    {"Simulation", "PlotGridSize", "12", &COrvexGlobal::plotGridSize},
    {"Simulation", "OptmassStep_mass", "25", &COrvexGlobal::optmassStep_mass},
    {"Simulation", "OptmassStart_mass", "0", &COrvexGlobal::optmassStart_mass},
    {"Simulation", "OptmassEnd_mass", "500", &COrvexGlobal::optmassEnd_mass},
    {"Simulation", "OptMassCalcMode", "0", &COrvexGlobal::optMassCalcMode},
    {"Simulation", "OptmassPlotCoastTime", "true", &COrvexGlobal::optmassPlotCoastTime},
    {"Simulation", "OptmassAutoCalc", "false", &COrvexGlobal::optmassAutoCalc},
    {"Simulation", "OptmassTolerance", "0.001", &COrvexGlobal::optmassTolerance},
    {"Simulation", "OptmassGenGraphData", "false", &COrvexGlobal::optmassGenGraphData},
    {"Simulation", "MinCdVelocity_mps", "13.1064", &COrvexGlobal::minCdVelocity_mps},
    {"Simulation", "UseSimplifiedFlightEvents", "true", &COrvexGlobal::useSimplifiedFlightEvents},
};

// Section "Simulation", after the plot options.
const SettingKey<COrvexGlobal> kSimulationListKeys[] = {
    {"Simulation", "SimDisplayList", "0|1|2|13|3|4|5|7|22|8", &COrvexGlobal::simDisplayList},
    {"Simulation", "RecMotorsDisplayList", "27|2|14|13|3|12|15|8|9|10|11|16", &COrvexGlobal::recMotorsDisplayList},
    {"Simulation", "CrossWindCDBasic", "0.41", &COrvexGlobal::crossWindCDBasic},
};

// Section "Design" ("EngineSizes" is written by reloadEngines only).
const SettingKey<COrvexGlobal> kDesignKeys[] = {
    {"Design", "ShoulderClearance", "0.508", &COrvexGlobal::shoulderClearance},
    {"Design", "IsOpaque", "false", &COrvexGlobal::isOpaque},
    {"Design", "CameraTrackBall", "true", &COrvexGlobal::cameraTrackBall},
    {"Design", "CtRange", "1219.2", &COrvexGlobal::ctRange},
    {"Design", "CrRange", "1219.2", &COrvexGlobal::crRange},
    {"Design", "XrRange", "1219.2", &COrvexGlobal::xrRange},
    {"Design", "SRange", "1219.2", &COrvexGlobal::sRange},
    {"Design", "BtRange", "1219.2", &COrvexGlobal::btRange},
};

// Sections "UI" (with "ScrollSimulationView"), "Units" and "EjectionChargeCalculator".
const SettingKey<COrvexGlobal> kInterfaceKeys[] = {
    {"UI", "ActiveRocketDesignPage", "0", &COrvexGlobal::activeRocketDesignPage},
    {"UI", "ActiveSettingsPage", "0", &COrvexGlobal::activeSettingsPage},
    {"UI", "ComponentDialogRect", "0 0 0 0", &COrvexGlobal::componentDialogRect},
    {"UI", "Splitter0_Cycur", "-1", &COrvexGlobal::splitter0_Cycur},
    {"UI", "Splitter0_Cymin", "-1", &COrvexGlobal::splitter0_Cymin},
    {"UI", "Splitter1_Cycur", "-1", &COrvexGlobal::splitter1_Cycur},
    {"UI", "Splitter1_Cymin", "-1", &COrvexGlobal::splitter1_Cymin},
    {"Simulation", "ScrollSimulationView", "false", &COrvexGlobal::scrollSimulationView},
    {"Units", "UAcceleration", "7", &COrvexGlobal::accelerationUnit},
    {"Units", "UVelocity", "1", &COrvexGlobal::velocityUnit},
    {"Units", "UAltitude", "2", &COrvexGlobal::altitudeUnit},
    {"Units", "UMass", "2", &COrvexGlobal::massUnit},
    {"Units", "ULength", "0", &COrvexGlobal::lengthUnit},
    {"Units", "UTemperature", "0", &COrvexGlobal::temperatureUnit},
    {"Units", "UBarometer", "0", &COrvexGlobal::barometerUnit},
    {"Units", "UWindSpeed", "1", &COrvexGlobal::windSpeedUnit},
    {"Units", "UDescentRate", "0", &COrvexGlobal::descentRateUnit},
    {"Units", "UForce", "0", &COrvexGlobal::forceUnit},
    {"Units", "UShowMassesInCompTree", "true", &COrvexGlobal::showMassesInCompTree},
    {"EjectionChargeCalculator", "ECCshowWindowText", "true", &COrvexGlobal::ejectCCShowText},
};

// The graph-paper sections, one per length unit in the order of COrvexGlobal::GraphPaperUnit.
const SettingKey<GraphPaperSettings> kGraphPaperKeys[COrvexGlobal::PaperUnitCount][kGraphPaperKeyCount] = {
    {
        {"Inches", "SliderStep", "0.125", &GraphPaperSettings::sliderStep},
        {"Inches", "LineSize", "1", &GraphPaperSettings::lineSize},
        {"Inches", "PageSize", "4", &GraphPaperSettings::pageSize},
        {"Inches", "GridSize", "0.25", &GraphPaperSettings::gridSize},
        {"Inches", "SnapToSize", "0.25", &GraphPaperSettings::snapToSize},
    },
    {
        {"Millimeters", "SliderStep", "0.1", &GraphPaperSettings::sliderStep},
        {"Millimeters", "LineSize", "1", &GraphPaperSettings::lineSize},
        {"Millimeters", "PageSize", "5", &GraphPaperSettings::pageSize},
        {"Millimeters", "GridSize", "5", &GraphPaperSettings::gridSize},
        {"Millimeters", "SnapToSize", "1", &GraphPaperSettings::snapToSize},
    },
    {
        {"Centimeters", "SliderStep", "0.01", &GraphPaperSettings::sliderStep},
        {"Centimeters", "LineSize", "1", &GraphPaperSettings::lineSize},
        {"Centimeters", "PageSize", "50", &GraphPaperSettings::pageSize},
        {"Centimeters", "GridSize", "1", &GraphPaperSettings::gridSize},
        {"Centimeters", "SnapToSize", "0.5", &GraphPaperSettings::snapToSize},
    },
    {
        {"Feet", "SliderStep", "0.25", &GraphPaperSettings::sliderStep},
        {"Feet", "LineSize", "1", &GraphPaperSettings::lineSize},
        {"Feet", "PageSize", "2", &GraphPaperSettings::pageSize},
        {"Feet", "GridSize", "0.25", &GraphPaperSettings::gridSize},
        {"Feet", "SnapToSize", "0.25", &GraphPaperSettings::snapToSize},
    },
    {
        {"Meters", "SliderStep", "0.05", &GraphPaperSettings::sliderStep},
        {"Meters", "LineSize", "1", &GraphPaperSettings::lineSize},
        {"Meters", "PageSize", "50", &GraphPaperSettings::pageSize},
        {"Meters", "GridSize", "0.01", &GraphPaperSettings::gridSize},
        {"Meters", "SnapToSize", "0.01", &GraphPaperSettings::snapToSize},
    },
};

// Section "FPlan".
const SettingKey<COrvexGlobal> kFinPlanKeys[] = {
    {"FPlan", "SnapToGrid", "false", &COrvexGlobal::fplanSnapToGrid},
    {"FPlan", "ShowEndPoints", "true", &COrvexGlobal::fplanShowEndPoints},
    {"FPlan", "ShowGrid", "true", &COrvexGlobal::fplanShowGrid},
    {"FPlan", "ShowGridValues", "true", &COrvexGlobal::fplanShowGridValues},
    {"FPlan", "GridLabelFont", "System", &COrvexGlobal::fplanGridLabelFont},
    {"FPlan", "rgbGridLabel", "black", &COrvexGlobal::fplanRgbGridLabel},
    {"FPlan", "rgbSelectedPoint", "red", &COrvexGlobal::fplanRgbSelectedPoint},
    {"FPlan", "rgbSelectedLine", "gray", &COrvexGlobal::fplanRgbSelectedLine},
    {"FPlan", "rgbPoint", "black", &COrvexGlobal::fplanRgbPoint},
    {"FPlan", "rgbLine", "black", &COrvexGlobal::fplanRgbLine},
    {"FPlan", "rgbGrid", "gray", &COrvexGlobal::fplanRgbGrid},
    {"FPlan", "rgbBackground", "white", &COrvexGlobal::fplanRgbBackground},
    {"FPlan", "LastChamferRadius", "6.35", &COrvexGlobal::fplanLastChamferRadius},
    {"FPlan", "LastChamferCount", "10", &COrvexGlobal::fplanLastChamferCount},
};

// Section "Databases": folders.
const SettingKey<COrvexGlobal> kDatabaseFolderKeys[] = {
    {"Databases", "Path", "./Data", &COrvexGlobal::databasePath},
    {"Databases", "MergeFromPath", "./DataImport", &COrvexGlobal::mergeFromPath},
    {"Databases", "MergeToPath", "./Data", &COrvexGlobal::mergeToPath},
};


// Section "EngineDatabase" after "EngineFilePath", whose default is the data folder.
const SettingKey<COrvexGlobal> kEngineDatabaseKeys[] = {
    {"EngineDatabase", "EngineFileList", "", &COrvexGlobal::engineFileList},
    {"EngineDatabase", "EngineDiameterFilter", "0", &COrvexGlobal::engineDiameterFilter},
    {"EngineDatabase", "EngineMfgFilter", "All", &COrvexGlobal::engineMfgFilter},
    {"EngineDatabase", "EngineTypeFilter", "0", &COrvexGlobal::engineTypeFilter},
    {"EngineDatabase", "EngineMfgFilterExact", "false", &COrvexGlobal::engineMfgFilterExact},
    // Under the reserved ".invalid" domain: an unconfigured program fails at once instead of reaching
    // an unknown host.
    {"EngineDatabase", "OnlineMotorDatabaseURL", "http://motors.orvex.invalid", &COrvexGlobal::onlineMotorDatabaseURL},
};

// Sections "Reporting", "Plotting", the component defaults, "Export", "Render3D", "STL", "Render2D" and "LaunchLocation".
const SettingKey<COrvexGlobal> kDisplayKeys[] = {
    {"Reporting", "TitleFont", "System", &COrvexGlobal::titleFont},
    {"Reporting", "NormalFont", "System", &COrvexGlobal::normalFont},
    {"Reporting", "ErrorFont", "System", &COrvexGlobal::errorFont},
    {"Reporting", "PageHeaderFont", "System", &COrvexGlobal::pageHeaderFont},
    {"Reporting", "ColumnHeaderFont", "System", &COrvexGlobal::columnHeaderFont},
    {"Reporting", "TitleColor", "black", &COrvexGlobal::titleColor},
    {"Reporting", "NormalColor", "black", &COrvexGlobal::normalColor},
    {"Reporting", "ErrorColor", "black", &COrvexGlobal::errorColor},
    {"Reporting", "PageHeaderColor", "black", &COrvexGlobal::pageHeaderColor},
    {"Reporting", "ColumnHeaderColor", "black", &COrvexGlobal::columnHeaderColor},
    {"Plotting", "TimeScaleFont", "System", &COrvexGlobal::timeScaleFont},
    {"Plotting", "ChannelFont", "System", &COrvexGlobal::channelFont},
    {"Plotting", "MaxPlotSampleCount", "5000", &COrvexGlobal::maxPlotSampleCount},
    {"Streamer", "Material", "Mylar", &COrvexGlobal::streamerMaterial},
    {"Streamer", "Thickness", "0.0254", &COrvexGlobal::streamerThickness},
    {"Chute", "Material", "Polyethylene LDPE", &COrvexGlobal::chuteMaterial},
    {"Chute", "Shroud", "30 Lb. kevlar", &COrvexGlobal::chuteShroud},
    {"Chute", "Thickness", "0.0254", &COrvexGlobal::chuteThickness},
    {"Fins", "Material", "Balsa", &COrvexGlobal::finsMaterial},
    {"Nose", "Material", "Balsa", &COrvexGlobal::noseMaterial},
    {"Transition", "Material", "Balsa", &COrvexGlobal::transitionMaterial},
    {"Ring", "Material", "Paper", &COrvexGlobal::ringMaterial},
    {"LaunchLug", "Material", "Paper", &COrvexGlobal::launchLugMaterial},
    {"Export", "ExportOnlySelected", "1", &COrvexGlobal::exportSelectedColumnsOnly},
    {"Export", "ExportFilename", "", &COrvexGlobal::exportFilename},
    {"Export", "ExportSelectedData", "", &COrvexGlobal::exportSelectedData},
    {"Export", "ExportStartAtCode", "0", &COrvexGlobal::exportStartAtCode},
    {"Export", "ExportStartAtValue", "0", &COrvexGlobal::exportStartAtValue},
    {"Export", "ExportEndAtCode", "0", &COrvexGlobal::exportEndAtCode},
    {"Export", "ExportEndAtValue", "0", &COrvexGlobal::exportEndAtValue},
    {"Export", "ExportDelimiter", "44", &COrvexGlobal::exportDelimiter},
    {"Export", "ExportSampleCount", "2000", &COrvexGlobal::exportSampleCount},
    {"Render3D", "Options", "", &COrvexGlobal::render3DOptions},
    {"Render3D", "OptionsExport", "", &COrvexGlobal::exportRender3DOptions},
    {"Render3D", "Magnification", "1", &COrvexGlobal::render3DMagnification},
    {"STL", "RenderInternals", "true", &COrvexGlobal::stlRenderInternals},
    {"STL", "ExtrusionCurveResolution", "200", &COrvexGlobal::stlExtrusionCurveResolution},
    {"STL", "ExtrusionFilterResolution", "300", &COrvexGlobal::stlExtrusionFilterResolution},
    {"STL", "RadialResolution", "200", &COrvexGlobal::stlRadialResolution},
    {"STL", "CircumferentialResolution", "200", &COrvexGlobal::stlCircumferentialResolution},
    {"STL", "BinaryFormat", "false", &COrvexGlobal::stlBinaryFormat},
    {"Render2D", "Options", "", &COrvexGlobal::renderOptions},
    {"Render2D", "OptionsExport", "", &COrvexGlobal::exportRenderOptions},
    {"Render2D", "OptionsPrint", "", &COrvexGlobal::printRenderOptions},
    {"Render2D", "ExportBaseView", "false", &COrvexGlobal::exportBaseView},
    {"LaunchLocation", "LocationDataBaseName", "EARTH", &COrvexGlobal::locationDataBaseName},
};

// Sections "MRU", "Updates", "AutoEngineUpdate" and "DatabaseMerger".
const SettingKey<COrvexGlobal> kClosingKeys[] = {
    {"MRU", "MRULimit", "10", &COrvexGlobal::mruLimit},
    {"MRU", "MRUList", "", &COrvexGlobal::mruList},
    {"Updates", "LastUpdateCheckDate", "", &COrvexGlobal::lastUpdateCheckDate},
    {"Updates", "DaysBetweenUpdateChecks", "1", &COrvexGlobal::daysBetweenUpdateChecks},
    {"Updates", "ForceUpdateDownload", "false", &COrvexGlobal::forceUpdateDownload},
    {"Updates", "UpdateDownloadURL", "updates.ambrixcomponents.example", &COrvexGlobal::updateDownloadURL},
    {"AutoEngineUpdate", "aeu_tcoEnableAutoEngineUpdateCheck", "true", &COrvexGlobal::aeu_tcoEnableAutoEngineUpdateCheck},
    {"AutoEngineUpdate", "aeu_tcoCertifiedEnginesFilterCheck", "true", &COrvexGlobal::aeu_tcoCertifiedEnginesFilterCheck},
    {"AutoEngineUpdate", "aeu_tcoLastEngineUpdatedDate", "2000-01-01", &COrvexGlobal::aeu_tcoLastEngineUpdatedDate},
    {"AutoEngineUpdate", "aeu_tcoAlreadyWarnedForEngineUpdate", "false", &COrvexGlobal::aeu_tcoAlreadyWarnedForEngineUpdate},
    {"AutoEngineUpdate", "aeu_tcoAutoEngineUpdateFrequency", "2", &COrvexGlobal::aeu_tcoAutoEngineUpdateFrequency},
    {"DatabaseMerger", "EnableAutoDatabaseUpdate", "true", &COrvexGlobal::enableAutoDatabaseUpdate},
    {"DatabaseMerger", "AlreadyWarnedForDatabaseMerging", "false", &COrvexGlobal::alreadyWarnedForDatabaseMerging},
};

// Section "Printing" of the print options.
const SettingKey<COrvexGlobal> kPrintingKeys[] = {
    {"Printing", "rgbTemplateOutline", "black", &COrvexGlobal::templateOutlineColor},
    {"Printing", "rgbTemplateFill", "gray", &COrvexGlobal::templateFillColor},
    {"Printing", "rgnTemplateHoleFill", "white", &COrvexGlobal::templateHoleFillColor},
    {"Printing", "nTemplateOutlineWidth", "1", &COrvexGlobal::templateOutlineWidth},
    {"Printing", "rgbTemplateRegistration", "red", &COrvexGlobal::templateRegistrationColor},
    {"Printing", "dTemplateRegistrationSize", "6.35", &COrvexGlobal::templateRegistrationSize},
    {"Printing", "dMarginSize", "20", &COrvexGlobal::marginSize},
};

// Sections "SimPlot", "PlotColors" and "LandingPlot" of the plot options.
const SettingKey<PlotOptions> kPlotKeys[] = {
    {"SimPlot", "OverlappedYAxis", "false", &PlotOptions::overlappedYAxis},
    {"SimPlot", "UseSingleGrid", "true", &PlotOptions::useSingleGrid},
    {"SimPlot", "UseLineMarkers", "false", &PlotOptions::useLineMarkers},
    {"SimPlot", "ShowEjectionMarker", "true", &PlotOptions::showEjectionMarker},
    {"SimPlot", "ShowBurnoutMarker", "true", &PlotOptions::showBurnoutMarker},
    {"SimPlot", "ShowApogeeMarker", "true", &PlotOptions::showApogeeMarker},
    {"SimPlot", "MarkerLineWidth", "-4", &PlotOptions::markerLineWidth},
    {"SimPlot", "MarkerLineStyle", "3", &PlotOptions::markerLineStyle},
    {"SimPlot", "MarkerSizeX", "-30", &PlotOptions::markerSizeX},
    {"SimPlot", "MarkerSizeY", "-30", &PlotOptions::markerSizeY},
    {"SimPlot", "DataSource", "3", &PlotOptions::dataSource},
    {"SimPlot", "GraphStartAtCode", "0", &PlotOptions::graphStartAtCode},
    {"SimPlot", "GraphStartAtValue", "0", &PlotOptions::graphStartAtValue},
    {"SimPlot", "GraphEndAtCode", "0", &PlotOptions::graphEndAtCode},
    {"SimPlot", "GraphEndAtValue", "0", &PlotOptions::graphEndAtValue},
    {"SimPlot", "GraphPlotEvery", "1", &PlotOptions::graphPlotEvery},
    {"SimPlot", "GraphName", "", &PlotOptions::graphName},
    {"SimPlot", "ShowXMarkers", "1", &PlotOptions::showXMarkers},
    {"SimPlot", "PlotLegendPos", "1", &PlotOptions::plotLegendPos},
    {"SimPlot", "AxisLabelFontSize", "-12", &PlotOptions::axisLabelFontSize},
    {"SimPlot", "AxisLabelFontScaleGlobal", "true", &PlotOptions::axisLabelFontScaleGlobal},
    {"SimPlot", "GridLabelFontSize", "17", &PlotOptions::gridLabelFontSize},
    {"SimPlot", "AxisLabelDeltaY", "-12", &PlotOptions::axisLabelDeltaY},
    {"SimPlot", "AxisLabelDeltaScaleGlobal", "true", &PlotOptions::axisLabelDeltaScaleGlobal},
    {"SimPlot", "ShowGridSubdivisions", "false", &PlotOptions::showGridSubdivisions},
    {"SimPlot", "Hdr0FontSize", "15", &PlotOptions::hdr0FontSize},
    {"SimPlot", "Hdr1FontSize", "22", &PlotOptions::hdr1FontSize},
    {"SimPlot", "Hdr2FontSize", "19", &PlotOptions::hdr2FontSize},
    {"SimPlot", "Ftr0FontSize", "15", &PlotOptions::ftr0FontSize},
    {"SimPlot", "Ftr1FontSize", "22", &PlotOptions::ftr1FontSize},
    {"SimPlot", "Ftr2FontSize", "19", &PlotOptions::ftr2FontSize},
    {"SimPlot", "LegendTitleFontSize", "20", &PlotOptions::legendTitleFontSize},
    {"SimPlot", "LegendTextFontSize", "16", &PlotOptions::legendTextFontSize},
    {"SimPlot", "UseGlobalFontScale", "true", &PlotOptions::useGlobalFontScale},
    {"SimPlot", "GlobalFontScale", "0.15", &PlotOptions::globalFontScale},
    {"PlotColors", "Apogee", "blue", &PlotOptions::apogeeColor},
    {"PlotColors", "Ejection", "rgb(0,128,255)", &PlotOptions::ejectionColor},
    {"PlotColors", "Burnout", "red", &PlotOptions::burnoutColor},
    {"PlotColors", "OptimalMass", "rgb(0,128,0)", &PlotOptions::optimalMassColor},
    {"PlotColors", "CurrentMass", "rgb(0,128,128)", &PlotOptions::currentMassColor},
    {"PlotColors", "Altitude", "blue", &PlotOptions::altitudeColor},
    {"PlotColors", "CoastTime", "rgb(0,255,255)", &PlotOptions::coastTimeColor},
    {"PlotColors", "OptimalCoastMass", "rgb(0,255,0)", &PlotOptions::optimalCoastMassColor},
    {"LandingPlot", "rgbStageStart", "rgb(0,255,128)", &PlotOptions::rgbStageStart},
    {"LandingPlot", "styleStageStart", "3", &PlotOptions::styleStageStart},
    {"LandingPlot", "rgbStageEnd", "rgb(128,128,128)", &PlotOptions::rgbStageEnd},
    {"LandingPlot", "styleStageEnd", "4", &PlotOptions::styleStageEnd},
    {"LandingPlot", "rgbStage1", "rgb(0,0,255)", &PlotOptions::rgbStage1},
    {"LandingPlot", "styleStage1", "0", &PlotOptions::styleStage1},
    {"LandingPlot", "rgbStage2", "rgb(0,255,0)", &PlotOptions::rgbStage2},
    {"LandingPlot", "styleStage2", "1", &PlotOptions::styleStage2},
    {"LandingPlot", "rgbStage3", "rgb(255,0,0)", &PlotOptions::rgbStage3},
    {"LandingPlot", "styleStage3", "2", &PlotOptions::styleStage3},
    {"LandingPlot", "plotStyle", "-1", &PlotOptions::plotStyle},
    {"LandingPlot", "markerSize", "10", &PlotOptions::markerSize},
};

// Section "FlightProfile".
const SettingKey<FlightProfileOptions> kFlightProfileKeys[] = {
    {"FlightProfile", "DevMode", "false", &FlightProfileOptions::devMode},
    {"FlightProfile", "n2DMaxSamples", "3000", &FlightProfileOptions::n2DMaxSamples},
    {"FlightProfile", "DefaultSpritePath", "./media", &FlightProfileOptions::defaultSpritePath},
    {"FlightProfile", "DefaultSpritePrefix", "default", &FlightProfileOptions::defaultSpritePrefix},
    {"FlightProfile", "SpriteWidth", "128", &FlightProfileOptions::spriteWidth},
    {"FlightProfile", "SpriteHeight", "128", &FlightProfileOptions::spriteHeight},
    {"FlightProfile", "SpriteAngleStep", "0.0872665", &FlightProfileOptions::spriteAngleStep},
    {"FlightProfile", "str2DBackgroundFile", "./treefield.png", &FlightProfileOptions::str2DBackgroundFile},
    {"FlightProfile", "rgb2DBackground", "rgb(0,0,0)", &FlightProfileOptions::rgb2DBackground},
    {"FlightProfile", "rgb2DWeatherCockingCone", "rgb(0,0,0)", &FlightProfileOptions::rgb2DWeatherCockingCone},
    {"FlightProfile", "f2DBGScale", "true", &FlightProfileOptions::f2DBGScale},
    {"FlightProfile", "f2DBGMaintainAR", "true", &FlightProfileOptions::f2DBGMaintainAR},
    {"FlightProfile", "f2DBGMinSize", "false", &FlightProfileOptions::f2DBGMinSize},
    {"FlightProfile", "f2DBGSmoothScaling", "false", &FlightProfileOptions::f2DBGSmoothScaling},
    {"FlightProfile", "fScrollRangeAxis", "false", &FlightProfileOptions::fScrollRangeAxis},
    {"FlightProfile", "fShowWindVector", "true", &FlightProfileOptions::fShowWindVector},
    {"FlightProfile", "rgb2DWindVector", "rgb(0,0,255)", &FlightProfileOptions::rgb2DWindVector},
    {"FlightProfile", "fShowThermal", "true", &FlightProfileOptions::fShowThermal},
    {"FlightProfile", "rgb2DThermal", "rgb(200,0,0)", &FlightProfileOptions::rgb2DThermal},
    {"FlightProfile", "fShowFlightTrack", "true", &FlightProfileOptions::fShowFlightTrack},
    {"FlightProfile", "rgb2DMainTrack", "rgb(0,200,0)", &FlightProfileOptions::rgb2DMainTrack},
    {"FlightProfile", "rgb2DBooster1Track", "rgb(0,0,200)", &FlightProfileOptions::rgb2DBooster1Track},
    {"FlightProfile", "rgb2DBooster2Track", "rgb(200,0,0)", &FlightProfileOptions::rgb2DBooster2Track},
    {"FlightProfile", "rgb2DOtherTrack", "rgb(0,200,0)", &FlightProfileOptions::rgb2DOtherTrack},
    {"FlightProfile", "nTrackDiameter", "7", &FlightProfileOptions::nTrackDiameter},
    {"FlightProfile", "dTrackInterval", "1", &FlightProfileOptions::dTrackInterval},
    {"FlightProfile", "d2DAnimationPeriod", "10", &FlightProfileOptions::d2DAnimationPeriod},
    {"FlightProfile", "ShowRulers", "true", &FlightProfileOptions::showRulers},
    {"FlightProfile", "font2DRuler", "System", &FlightProfileOptions::font2DRuler},
    {"FlightProfile", "rgb2DRulers", "rgb(255,255,0)", &FlightProfileOptions::rgb2DRulers},
    {"FlightProfile", "n2DRulerDivisions", "10", &FlightProfileOptions::n2DRulerDivisions},
    {"FlightProfile", "n2DRulerTickLen", "10", &FlightProfileOptions::n2DRulerTickLen},
    {"FlightProfile", "ShowWeatherCocking", "true", &FlightProfileOptions::showWeatherCocking},
    {"FlightProfile", "ShowSmokeTrails", "true", &FlightProfileOptions::showSmokeTrails},
    {"FlightProfile", "SmokeDistance", "5", &FlightProfileOptions::smokeDistance},
    {"FlightProfile", "SmokeExpansionTime", "15", &FlightProfileOptions::smokeExpansionTime},
    {"FlightProfile", "SmokeLifeSpan", "16", &FlightProfileOptions::smokeLifeSpan},
    {"FlightProfile", "SustainerSmokeName", "white", &FlightProfileOptions::sustainerSmokeName},
    {"FlightProfile", "Booster2SmokeName", "white", &FlightProfileOptions::booster2SmokeName},
    {"FlightProfile", "Booster1SmokeName", "white", &FlightProfileOptions::booster1SmokeName},
    {"FlightProfile", "ShowVectorOverlay", "2", &FlightProfileOptions::showVectorOverlay},
    {"FlightProfile", "n2DVectorLineWidth", "2", &FlightProfileOptions::n2DVectorLineWidth},
    {"FlightProfile", "n2DVectorStyle", "1", &FlightProfileOptions::n2DVectorStyle},
    {"FlightProfile", "n2DVectorArcWidth", "1", &FlightProfileOptions::n2DVectorArcWidth},
    {"FlightProfile", "n2DVectorArcStyle", "1", &FlightProfileOptions::n2DVectorArcStyle},
    {"FlightProfile", "rgb2DThrust", "rgb(200,0,0)", &FlightProfileOptions::rgb2DThrust},
    {"FlightProfile", "rgb2DDrag", "rgb(0,200,0)", &FlightProfileOptions::rgb2DDrag},
    {"FlightProfile", "rgb2DTorque", "rgb(0,200,0)", &FlightProfileOptions::rgb2DTorque},
    {"FlightProfile", "rgb2DGravity", "rgb(200,200,0)", &FlightProfileOptions::rgb2DGravity},
    {"FlightProfile", "rgb2DWind", "rgb(0,0,200)", &FlightProfileOptions::rgb2DWind},
    {"FlightProfile", "VectorLengthMul", "0.6", &FlightProfileOptions::vectorLengthMul},
    {"FlightProfile", "TorqueArmLengthMul", "0.8", &FlightProfileOptions::torqueArmLengthMul},
    {"FlightProfile", "DistanceCompression", "1", &FlightProfileOptions::distanceCompression},
};

// Section of all numbered flags, the print flags included; readOption and writeOption both use it,
// so a flag is looked up where it was stored.
const char *const kOptionsSection = "Options";
// Has to stay equal to the section text in kEngineDatabaseKeys, or the engine path would be kept
// apart from the other engine settings.
const char *const kEngineDatabaseSection = "EngineDatabase";
// Kept out of kEngineDatabaseKeys because a table row can only hold a fixed default text, while
// this default is worked out in readEngineFileDefaults.
const char *const kEngineFilePathKey = "EngineFilePath";
// The curve styles share this section with the "SimPlot" rows of kPlotKeys, so the two sets of
// keys must stay distinct.
const char *const kSimPlotSection = "SimPlot";
// Put before the variable's own key. The section already has a key "PlotLegendPos", so a variable
// whose key is "LegendPos" would clash with it.
const char *const kCurveStylePrefix = "Plot";

// Reads the rows in table order. Where two rows carry the same index, as option 38 does, both keys
// are read and the later row is the last to set the option. The array is taken by reference so
// that its length is deduced and a table can grow without a separate count.
template <std::size_t N>
void readOptions(COrvexGlobal &global, const OptionKey (&options)[N])
{
    for (const OptionKey &option : options)
        global.readOption(latin1(option.key), option.index, option.defaultValue);
}

// Stores each flag from its index, so the two keys of option 38 receive the same value. The
// read-only option is recognised by index rather than by table, which means a row with that index
// is skipped wherever it is listed.
template <std::size_t N>
void writeOptions(COrvexGlobal &global, const OptionKey (&options)[N])
{
    for (const OptionKey &option : options) {
        if (option.index != kReadOnlyOption)
            global.writeOption(latin1(option.key), option.index);
    }
}

// The default curve styles: time on the X axis, distance, absolute velocity and pitch rate plotted.
struct CurveStyleDefault
{
    // Index of the simulation variable, in the same numbering that simulationVariableKey and
    // graphCurveStyles() are indexed with. Renumbering the variables would move these defaults to
    // other curves.
    int variable;
    // True for the variable drawn along the X axis; only one row below sets it.
    bool xAxis;
    const char *color; // null: unset
};

// Variables without a row start hidden, off the X axis and with a default-constructed colour. Each
// variable may appear once: readCurveStyles does not stop at the first match, so a second row
// would override the first.
const CurveStyleDefault kShownCurves[] = {
    {0, true, nullptr},
    {4, false, "orangered"},
    {10, false, "green"},
    {14, false, "blue"},
};

// Builds the key for both reading and writing of a curve style. A change to the prefix or to a
// variable's key makes styles that are already stored unreachable, and those curves fall back to
// their defaults.
QString curveStyleKey(int variable)
{
    return latin1(kCurveStylePrefix) + simulationVariableKey(variable);
}

} // namespace

// Fetches one flag by its key and files it under its index. The index itself never goes into the
// settings file: the row with index 1 is stored as "PromptOnDelete", so a text of "1" there ends
// in setOption(1, true). Renaming a key therefore loses the stored choice, while its number is
// internal to the program.
void COrvexGlobal::readOption(const QString &key, int index, bool defaultValue)
{
    // A local flag is needed because readBool writes through a reference, while options are
    // changed by index through setOption.
    bool value = defaultValue;
    readBool(latin1(kOptionsSection), key, defaultValue, value);
    setOption(index, value);
}

// Counterpart of readOption: asks option() for the current state and stores it as "1" or "0" under
// the same section and key.
void COrvexGlobal::writeOption(const QString &key, int index)
{
    writeBool(latin1(kOptionsSection), key, option(index));
}

// Fills the settings from the file, one group after another. Since each reader supplies a default,
// this also gives a usable state when no settings file is attached. The curve styles are not part
// of it; they depend on the list of simulation variables and have their own call, readCurveStyles.
void COrvexGlobal::readMainSettings()
{
    // The three option tables have no index in common, so no group can overwrite a flag that
    // another one has read.
    readOptions(*this, kSelectionOptions);
    readPrintOptions();
    readOptions(*this, kGeneralOptions);

    // The first argument supplies the typed readers and the last one is the object whose members
    // are filled. Here both are this object; for plot options, graph paper and flight profile they
    // differ.
    readKeys(*this, kSimulationKeys, *this);
    readPlotOptions();
    readKeys(*this, kSimulationListKeys, *this);

    readKeys(*this, kDesignKeys, *this);
    // These three have no row in the tables, so they are not restored from there but put back to
    // fixed starting values on every call. Calling this method again during a run discards what
    // they held.
    finPivotPoint = 0.0;
    finPivotRatio = 0.5;
    customFinAirfoilVolume = 0.0;
    readKeys(*this, kInterfaceKeys, *this);
    // The unit number picks both the key block and the settings object, so the blocks must keep
    // the order of the enumeration: unit 1 reads section "Millimeters" into graphPaper[1], with a
    // slider step of 0.1 if none is stored.
    for (int unit = 0; unit < PaperUnitCount; ++unit)
        readKeys(*this, kGraphPaperKeys[unit], graphPaper[unit]);
    readKeys(*this, kFinPlanKeys, *this);
    readKeys(*this, kDatabaseFolderKeys, *this);
    // Set by the call to all(), which returns the first catalogue; the array carries no end mark
    // that this loop could test, so the count is its only bound.
    std::size_t databaseCount = 0;
    const DatabaseCatalogue *databases = DatabaseCatalogues::all(databaseCount);
    for (std::size_t i = 0; i < databaseCount; ++i) {
        // The subscript creates the entry if it is missing, and readString then writes straight
        // into it. The reference is used up before the next round inserts another entry, which
        // matters for containers that move their contents when they grow.
        QString &name = databaseNames[latin1(databases[i].settingKey)];
        // The catalogue's own file name is the default, so a newly added catalogue gets a name
        // here without any new row in the tables.
        readString(QStringLiteral("Databases"), latin1(databases[i].settingKey), latin1(databases[i].fileName), name);
    }
    // The path is read apart from the table that follows it, although both belong to the same
    // section.
    readEngineFileDefaults();
    readKeys(*this, kEngineDatabaseKeys, *this);
    readKeys(*this, kDisplayKeys, *this);

    // Needs locationDataBaseName, which the last row of kDisplayKeys has just filled ("EARTH" by
    // default). Called any earlier, it would be handed the name from before this read.
    readLaunchConditions(locationDataBaseName);
    readCompetitionSettings();
    // Read along with the main settings but not written with them; see writeFlightProfileOptions.
    readFlightProfileOptions();

    readKeys(*this, kClosingKeys, *this);
}

// Reads the engine folder with a default that depends on where the program keeps its data. The
// default is worked out on each call, so it follows the data folder for as long as no path has
// been stored.
void COrvexGlobal::readEngineFileDefaults()
{
    // An empty file name is passed to obtain the folder part alone.
    QString folder = dataFilePath(QString());
    // Removes one character without looking at it, so this relies on the path ending in a
    // separator: "/srv/Data/" becomes "/srv/Data". Should dataFilePath ever return the folder
    // without one, the last letter of its name would be cut off.
    folder.chop(1);
    // Logs the default and not the folder in use, which is only known after the next line and may
    // come from the settings file.
    qDebug().noquote() << QStringLiteral("Default Engine Database: ") + folder;
    readString(latin1(kEngineDatabaseSection), latin1(kEngineFilePathKey), folder, engineFilePath);
}

// Stores the same tables that readMainSettings reads, so a new table row is covered in both
// directions without further code. Whatever is read outside the tables needs a matching step here,
// as the database names and the engine path have. Values are written as they stand, defaults
// included, so after the first call a changed default in a table no longer affects this file.
void COrvexGlobal::writeMainSettings()
{
    // Comes first here but between the other two groups when reading. That is harmless, because
    // each flag has its own key and no index is shared between the groups.
    writePrintOptions();
    writeOptions(*this, kSelectionOptions);
    writeOptions(*this, kGeneralOptions);

    writeKeys(*this, kSimulationKeys, *this);
    // Writes the curve styles as well, provided they have been read; readPlotOptions on the
    // reading side does not cover them.
    writePlotOptions();
    writeKeys(*this, kSimulationListKeys, *this);

    writeKeys(*this, kDesignKeys, *this);
    writeKeys(*this, kInterfaceKeys, *this);
    // Same pairing of block and object as when reading; the two loops must change together, or a
    // unit's values would land in another unit's section.
    for (int unit = 0; unit < PaperUnitCount; ++unit)
        writeKeys(*this, kGraphPaperKeys[unit], graphPaper[unit]);
    writeKeys(*this, kFinPlanKeys, *this);
    writeKeys(*this, kDatabaseFolderKeys, *this);
    std::size_t databaseCount = 0;
    const DatabaseCatalogue *databases = DatabaseCatalogues::all(databaseCount);
    for (std::size_t i = 0; i < databaseCount; ++i) {
        // The same catalogue key serves as the key in the file and as the key in databaseNames.
        const QString key = latin1(databases[i].settingKey);
        // value() does not add an entry, unlike the subscript used when reading. For a catalogue
        // that was never read it returns a null text, which writeString stores as an empty one.
        writeString(QStringLiteral("Databases"), key, databaseNames.value(key));
    }
    // Stores the path in use even if it came from the default, so from then on the file holds a
    // fixed folder and no longer follows the data folder.
    writeString(latin1(kEngineDatabaseSection), latin1(kEngineFilePathKey), engineFilePath);
    writeKeys(*this, kEngineDatabaseKeys, *this);
    writeKeys(*this, kDisplayKeys, *this);

    // Takes the current location name, so the conditions go under the location selected now, which
    // need not be the one that was read at the start.
    writeLaunchConditions(locationDataBaseName);
    writeCompetitionSettings();

    writeKeys(*this, kClosingKeys, *this);
}

// The print options are spread over two sections: the numbered flags are under "Options", while
// colours, sizes and margin are under "Printing". Being a method of its own, it can reload both
// parts without touching the other settings.
void COrvexGlobal::readPrintOptions()
{
    readOptions(*this, kPrintOptions);
    readKeys(*this, kPrintingKeys, *this);
}

// Writes both parts again, so that a print setup can be stored without writing all the main
// settings.
void COrvexGlobal::writePrintOptions()
{
    writeOptions(*this, kPrintOptions);
    writeKeys(*this, kPrintingKeys, *this);
}

// Fills plotOptions from three sections; the rows hold pointers to members of PlotOptions, which
// is why that object is passed as the target. The curve styles in the same "SimPlot" section are
// left to readCurveStyles.
void COrvexGlobal::readPlotOptions()
{
    readKeys(*this, kPlotKeys, plotOptions);
}

void COrvexGlobal::writePlotOptions()
{
    // Done before the test below, so the plain plot options are stored whether or not the curve
    // styles have been read.
    writeKeys(*this, kPlotKeys, plotOptions);
    // Styles never read from this file would replace the user's with the defaults.
    if (!m_curveStylesRead)
        return;
    // The smaller count is the limit, so neither the list of variables nor the array of styles is
    // indexed past its end. With 70 variables and 64 styles, for example, only variables 0 to 63
    // would be stored.
    const int count = qMin(simulationVariableCount(), kGraphCurveStyleCount);
    // Each style is stored whole under its variable's key, hidden curves included, so that a curve
    // the user has switched off stays off after the next read.
    for (int variable = 0; variable < count; ++variable)
        writeCurveStyle(latin1(kSimPlotSection), curveStyleKey(variable), graphCurveStyles()[variable]);
}

// Reads one style per simulation variable into graphCurveStyles() and records that this has
// happened, which is what allows writePlotOptions to store them. It has to run once the simulation
// variables are available: with none, it reads nothing and the styles stay locked against writing.
void COrvexGlobal::readCurveStyles()
{
    // Has to be the same limit as in writePlotOptions, so that each style that is written can also
    // be read.
    const int count = qMin(simulationVariableCount(), kGraphCurveStyleCount);
    for (int variable = 0; variable < count; ++variable) {
        // Defaults for a variable that kShownCurves does not list. They are declared inside the
        // loop so that nothing carries over from the previous variable.
        bool shown = false;
        bool xAxis = false;
        QzanColor color;
        // Looks for a default row for this variable. Variable 4 matches the second row and becomes
        // shown, off the X axis and orangered; variable 5 matches none and stays hidden.
        for (const CurveStyleDefault &curve : kShownCurves) {
            if (curve.variable == variable) {
                shown = true;
                xAxis = curve.xAxis;
                // The row for variable 0 has no colour, and a null pointer must not be turned into
                // a text; its colour stays default-constructed.
                if (curve.color)
                    color.parse(latin1(curve.color));
            }
        }
        // The collected values only serve as the default: a style stored under the variable's key
        // replaces them as a whole. Channel 0 is the default for every curve.
        readCurveStyle(latin1(kSimPlotSection), curveStyleKey(variable), shown, xAxis, color, 0,
                       graphCurveStyles()[variable]);
    }
    // Once set, the flag stays set, so a later call without variables does not block writing. A
    // first call without variables leaves it false, because then no style has been loaded that
    // would be worth keeping.
    m_curveStylesRead = m_curveStylesRead || count > 0;
}

// Fills flightProfile from its own section. readMainSettings calls it, and since it depends on no
// other setting shown in its table, it can also be called alone to go back to the stored values.
void COrvexGlobal::readFlightProfileOptions()
{
    readKeys(*this, kFlightProfileKeys, flightProfile);
}

// Not called by writeMainSettings, so code that changes flightProfile has to call this as well if
// the change is to reach the settings file. It uses the same table as the reader, so both cover
// the same keys.
void COrvexGlobal::writeFlightProfileOptions()
{
    writeKeys(*this, kFlightProfileKeys, flightProfile);
}
