#pragma once

#include "appstate/CRender3DOptions.h"
#include "appstate/CRenderOptions.h"
#include "appstate/EngineUpdateSelector.h"
#include "appstate/FlightProfileOptions.h"
#include "appstate/PlotOptions.h"
#include "foundation/QzanColor.h"
#include "foundation/QzanCoordinate.h"
#include "foundation/QzanFontSpec.h"
#include "model/CDesignSettings.h"
#include "simulation/SimulationDefaults.h"
#include "simulation/SimulationDisplayUnits.h"

#include <QFont>
#include <QHash>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class CEngine;
class CSimulationPresets;
class GraphCurveStyle;
class QzanConfigFile;

// Graph-paper settings of the custom fin editor for one length unit.
struct GraphPaperSettings
{
    double sliderStep = 0;
    int32_t lineSize = 0;
    int32_t pageSize = 0;
    double gridSize = 0;
    double snapToSize = 0;
};

// The one application-wide object of orvex: the folders, the settings file "OrvexSettings.dat" with
// every preference it keeps, the default launch conditions of new simulations, the option records,
// the material database and the motor collection, and runtime state that other subsystems share
// through it. Reached through theOrvexGlobal, which
// the constructor sets and the destructor clears; GUI thread only.
//
// Persisted members carry the settings key they are stored under; every member of a settings
// section is named after its key (first letter lower-cased) unless its comment names the key.
// Members receive their defaults from readSettings.
class COrvexGlobal : public CDesignSettings, public SimulationDefaults, public SimulationDisplayUnitsSource
{
public:
    // Section names offered to other subsystems.
    static const char *const SectionConfig;     // "OX_Config"
    static const char *const SectionSim;        // "OX_Sim"
    static const char *const SectionSimPlot;    // "OX_SimPlot"
    static const char *const SectionDesign;     // "OX_Design"
    static const char *const SectionFlight;     // "OX_Flight"
    static const char *const SectionStabPlot;   // "OX_StabPlot"
    static const char *const SectionComponents; // "OX_Components"

    // Graph-paper sections, in the order of the length-unit names.
    enum GraphPaperUnit : int { PaperInches, PaperMillimeters, PaperCentimeters, PaperFeet, PaperMeters, PaperUnitCount };

    // Touches no file.
    COrvexGlobal();
    ~COrvexGlobal() override;

    // --- Folders and the settings file

    // Sets the install root and the user data folder.
    virtual void resolvePaths();
    // With a name: the settings path becomes the user data folder + name; without one nothing changes.
    virtual void setSettingsFile(const QString &name);
    // Whether a file exists at the settings path; also kept as settingsFileFound.
    virtual bool settingsFileExists();
    // Points the material database and the motor collection at their files and loads the motors.
    virtual bool openDatabases();
    void reopenMaterialsDatabase() override;
    void setOption(int index, bool value) override;
    virtual void readOption(const QString &key, int index, bool defaultValue);
    virtual void writeOption(const QString &key, int index);
    // Opens the settings file on the first call (a file it cannot read is first put aside whole, as
    // path + ".bak" when that name is free) and builds the presets, then reads every preference from it, defaults for what is missing.
    // False, reading nothing, when the presets cannot be built.
    virtual bool readSettings();
    // Stores every persisted preference in the settings object; closeSettingsFile writes the file.
    virtual void writeSettings();
    // Saves the settings object and deletes it; a failed save keeps it and answers false.
    virtual bool closeSettingsFile();
    // Stores every persisted preference and writes the settings file at once, keeping the object; an
    // answer that must hold whatever ends the run. False when the file could not be written.
    virtual bool saveSettingsNow();
    // Option "AllowMultipleEdits" := false.
    virtual void applyReadOverrides();
    // Deletes the settings file and reads the defaults again; a file that was not read and could not
    // be put aside stays.
    virtual bool factoryReset();

    // --- Typed readers: a missing key (or no settings object) gives the default.

    virtual void readLength(const QString &section, const QString &key, const QzanLength &defaultValue, QzanLength &target);
    // The style of the four arguments, channel included, is the default text.
    virtual void readCurveStyle(const QString &section, const QString &key, bool shown, bool xAxis,
                                const QzanColor &color, int channel, GraphCurveStyle &target);
    // Absent or empty: the record keeps its values.
    virtual void readRenderOptions(const QString &section, const QString &key, CRenderOptions &target);
    virtual void read3DOptions(const QString &section, const QString &key, CRender3DOptions &target);
    // Absent or empty: the family := defaultFamily, the rest as it was.
    virtual void readFontSpec(const QString &section, const QString &key, const QString &defaultFamily, QzanFontSpec &target);
    // Absent or empty: defaultFamily at 10 points.
    virtual void readFont(const QString &section, const QString &key, const QString &defaultFamily, QFont &target);
    // Any text QzanColor reads; absent or unreadable: the default colour; empty: target unchanged.
    virtual void readColor(const QString &section, const QString &key, const QString &defaultColor, QzanColor &target);
    // True for "true", "yes", "y" and "1" in any letter case.
    virtual void readBool(const QString &section, const QString &key, bool defaultValue, bool &target);
    // Bad text gives 0.
    virtual void readInt(const QString &section, const QString &key, int32_t defaultValue, int32_t &target);
    // The default passes through the text form of the given significant digits; bad text gives 0.
    virtual void readDouble(const QString &section, const QString &key, double defaultValue, double &target,
                            int significantDigits = 6);
    virtual void readString(const QString &section, const QString &key, const QString &defaultValue, QString &target);
    // "left top right bottom"; anything but four integers gives 0 0 0 0.
    virtual void readRect(const QString &section, const QString &key, QRect &target);
    // Integers joined by ","; the list is emptied first.
    virtual void readIntList(const QString &section, const QString &key, QList<int> &target);

    // --- Option records

    virtual void readLaunchConditions(const QString &site);
    virtual void readCompetitionSettings();
    virtual void readFlightProfileOptions();
    virtual void writeFlightProfileOptions();
    virtual void readPlotOptions();
    // The curve style of every simulation variable; nothing before the variable table is built.
    virtual void readCurveStyles();
    // The plot options and the curve styles.
    virtual void writePlotOptions();
    virtual void readPrintOptions();
    virtual void writePrintOptions();

    // --- Typed writers: nothing without a settings object.

    virtual void writeLength(const QString &section, const QString &key, const QzanLength &value);
    virtual void writeCurveStyle(const QString &section, const QString &key, const GraphCurveStyle &value);
    virtual void writeRenderOptions(const QString &section, const QString &key, CRenderOptions &value);
    virtual void write3DOptions(const QString &section, const QString &key, CRender3DOptions &value);
    virtual void writeFontSpec(const QString &section, const QString &key, const QzanFontSpec &value);
    virtual void writeFont(const QString &section, const QString &key, const QFont &value);
    // "r|g|b" of fractions 0..1.
    virtual void writeColor(const QString &section, const QString &key, const QzanColor &value);
    // "1" or "0".
    virtual void writeBool(const QString &section, const QString &key, bool value);
    virtual void writeInt(const QString &section, const QString &key, int32_t value);
    virtual void writeDouble(const QString &section, const QString &key, double value, int significantDigits = 6);
    virtual void writeString(const QString &section, const QString &key, const QString &value);
    virtual void writeIntList(const QString &section, const QString &key, const QList<int> &value);
    virtual void writeRect(const QString &section, const QString &key, const QRect &value);

    virtual void writeLaunchConditions(const QString &site);
    virtual void writeCompetitionSettings();

    // --- Motor collection

    QString dataFilePath(const QString &name) const override;
    // Always false: nothing sets the flag.
    virtual bool takeOneShotFlag();
    // Marks the designs folder of the install root as prepared; nothing else happens.
    virtual void prepareDesignsFolder();
    // The automatic motor update, when it is due (or forced).
    virtual void autoEngineUpdate();
    virtual void forceAutoEngineUpdate();
    // Adds the aliases of the vendor file to manufacturerAliases.
    virtual void loadVendorAliases();
    // Loads the selected motor files, keeps the last of same motors, refreshes aliases and diameters.
    virtual void reloadEngines();
    // Takes the files out of "EngineFileList". When none is left selected, the list holds a lone "|",
    // which selects no file (an empty list selects every file of the folder).
    void unselectEngineFiles(const QStringList &paths);
    // Millimetres.
    virtual double engineSize(int index) const;
    // " 18" for 18 mm, "10.5" for 10.5 mm; empty outside the list.
    virtual QString engineSizeText(int index) const;
    virtual void engineSizeTexts(QStringList &texts) const;

    // Same maker (ignoring case and blanks), same code (ignoring case), and the same diameter, length,
    // burn time, total impulse and average thrust, each rounded.
    static bool isSameMotor(const CEngine &a, const CEngine &b);

    // The selector the automatic motor update drives; the program installs a factory of the real one.
    void setEngineUpdateSelectorFactory(EngineUpdateSelectorFactory factory) { m_selectorFactory = std::move(factory); }
    bool engineUpdateSelectorInstalled() const { return bool(m_selectorFactory); }

    // --- Access

    // The settings object; null before readSettings and after closeSettingsFile.
    QzanConfigFile *settings() const { return m_settings.get(); }
    QString settingsPath() const { return m_settingsPath; }
    // Flags of the last readSettings and settingsFileExists.
    bool settingsLoadFailed() const { return m_loadFailed; }
    bool settingsFileFound() const { return m_fileExists; }
    // Why the settings file was not read; empty when it was, or when there was none.
    QString settingsLoadError() const { return m_loadError; }
    // Where the settings file that was not read is kept; empty when it could not be put aside, which
    // settingsKeepRefusal then explains: no settings are written over that file in this run.
    QString keptSettingsPath() const { return m_keptSettingsPath; }
    QString settingsKeepRefusal() const { return m_keepRefusal; }
    // The default launch conditions and competition settings that new simulations copy.
    SimulationDefinition *launchConditions() { return &defaultLaunchDefinition(); }
    // The preset tables of the launch conditions; null before readSettings.
    CSimulationPresets *simulationPresets() const { return m_presets.get(); }

    // The installer that main starts after the event loop; an empty path clears it.
    void setPendingInstaller(const QString &path);
    bool installerPending() const { return m_installerPending; }
    // The address of the pending installer's path.
    QString *pendingInstallerPath() { return &m_pendingInstaller; }

    SimulationDisplayUnits simulationDisplayUnits() const override;
    // The settings a simulation run reads: the comments, minimum drag velocity and location
    // database of the settings file; the output folder "sim_output/" of the user data folder.
    SimulationSettings simulationSettings() const override;

    // --- Section "Simulation"
    double secondsPerDivision = 0;
    double minStableVelocity = 0; // m/s
    double maxEjectionVelocity = 0; // m/s
    double engineOverhang = 0; // mm
    QString comments;
    bool hideRecommended = false;
    bool useLongColumnNames = false;
    int32_t plotGridSize = 0;
    double optmassStep_mass = 0;
    double optmassStart_mass = 0;
    double optmassEnd_mass = 0;
    int32_t optMassCalcMode = 0;
    bool optmassPlotCoastTime = false;
    bool optmassAutoCalc = false;
    double optmassTolerance = 0;
    bool optmassGenGraphData = false;
    double minCdVelocity_mps = 0;
    QString simDisplayList;
    QString recMotorsDisplayList;
    double crossWindCDBasic = 0;
    bool scrollSimulationView = false;

    // --- Section "Design" (mm)
    double shoulderClearance = 0;
    bool isOpaque = false;
    bool cameraTrackBall = true;
    double ctRange = 0;
    double crRange = 0;
    double xrRange = 0;
    double sRange = 0;
    double btRange = 0;

    // --- Section "UI"
    int32_t activeRocketDesignPage = 0;
    int32_t activeSettingsPage = 0;
    QRect componentDialogRect;
    int32_t splitter0_Cycur = 0;
    int32_t splitter0_Cymin = 0;
    int32_t splitter1_Cycur = 0;
    int32_t splitter1_Cymin = 0;

    // --- Section "Units": unit codes ("ULength" and "UMass" are lengthUnit and massUnit)
    int32_t accelerationUnit = 0; // "UAcceleration"
    int32_t velocityUnit = 0;     // "UVelocity"
    int32_t altitudeUnit = 0;     // "UAltitude"
    int32_t temperatureUnit = 0;  // "UTemperature"
    int32_t barometerUnit = 0;    // "UBarometer"
    int32_t windSpeedUnit = 0;    // "UWindSpeed"
    int32_t descentRateUnit = 0;  // "UDescentRate"
    int32_t forceUnit = 0;        // "UForce"
    bool showMassesInCompTree = false; // "UShowMassesInCompTree"

    // --- Section "EjectionChargeCalculator"
    bool ejectCCShowText = false; // "ECCshowWindowText"

    // --- Sections "Inches", "Millimeters", "Centimeters", "Feet", "Meters"
    GraphPaperSettings graphPaper[PaperUnitCount];

    // --- Section "FPlan": key with the prefix "fplan"
    bool fplanSnapToGrid = false;
    bool fplanShowEndPoints = false;
    bool fplanShowGrid = false;
    bool fplanShowGridValues = false;
    QFont fplanGridLabelFont;
    QzanColor fplanRgbGridLabel;
    QzanColor fplanRgbSelectedPoint;
    QzanColor fplanRgbSelectedLine;
    QzanColor fplanRgbPoint;
    QzanColor fplanRgbLine;
    QzanColor fplanRgbGrid;
    QzanColor fplanRgbBackground;
    double fplanLastChamferRadius = 0; // mm
    int32_t fplanLastChamferCount = 0;

    // --- Section "Databases": "Path" is databasePath, the file names are in databaseNames
    QString mergeFromPath;
    QString mergeToPath;

    // --- Section "EngineDatabase"
    QString engineFilePath;
    QString engineFileList; // full paths joined with "|"
    int32_t engineDiameterFilter = 0;
    QString engineMfgFilter;
    int32_t engineTypeFilter = 0;
    bool engineMfgFilterExact = false;
    QString onlineMotorDatabaseURL; // the online motor database: scheme and host, no trailing "/"

    // --- Section "Reporting"
    QFont titleFont;
    QFont normalFont;
    QFont errorFont;
    QFont pageHeaderFont;
    QFont columnHeaderFont;
    QzanColor titleColor;
    QzanColor normalColor;
    QzanColor errorColor;
    QzanColor pageHeaderColor;
    QzanColor columnHeaderColor;

    // --- Section "Plotting"
    QFont timeScaleFont;
    QFont channelFont;
    int32_t maxPlotSampleCount = 0;

    // --- Component defaults: section + key
    QString streamerMaterial;
    double streamerThickness = 0; // mm
    QString chuteMaterial;
    QString chuteShroud;
    double chuteThickness = 0; // mm
    QString finsMaterial;
    QString noseMaterial;
    QString transitionMaterial;
    QString ringMaterial;
    QString launchLugMaterial;

    // --- Section "Export"
    int32_t exportSelectedColumnsOnly = 0; // "ExportOnlySelected"
    QString exportFilename;
    QString exportSelectedData;
    int32_t exportStartAtCode = 0;
    double exportStartAtValue = 0;
    int32_t exportEndAtCode = 0;
    double exportEndAtValue = 0;
    int32_t exportDelimiter = 0; // character code
    int32_t exportSampleCount = 0;

    // --- Section "Render3D"
    CRender3DOptions render3DOptions;       // "Options"
    CRender3DOptions exportRender3DOptions; // "OptionsExport"
    int32_t render3DMagnification = 0;      // "Magnification"

    // --- Section "STL": key with the prefix "stl"
    bool stlRenderInternals = false;
    int32_t stlExtrusionCurveResolution = 0;
    int32_t stlExtrusionFilterResolution = 0;
    int32_t stlRadialResolution = 0;
    int32_t stlCircumferentialResolution = 0;
    bool stlBinaryFormat = false;

    // --- Section "Render2D"
    CRenderOptions renderOptions;       // "Options"
    CRenderOptions exportRenderOptions; // "OptionsExport"
    CRenderOptions printRenderOptions;  // "OptionsPrint"
    bool exportBaseView = false;

    // --- Section "LaunchLocation"
    QString locationDataBaseName;

    // --- Section "MRU"
    int32_t mruLimit = 0;
    QString mruList;

    // --- Section "Updates"
    QString lastUpdateCheckDate;
    int32_t daysBetweenUpdateChecks = 0;
    bool forceUpdateDownload = false;
    QString updateDownloadURL;

    // --- Section "AutoEngineUpdate"
    bool aeu_tcoEnableAutoEngineUpdateCheck = false;
    bool aeu_tcoCertifiedEnginesFilterCheck = false;
    QString aeu_tcoLastEngineUpdatedDate; // "yyyy-MM-dd"
    bool aeu_tcoAlreadyWarnedForEngineUpdate = false;
    int32_t aeu_tcoAutoEngineUpdateFrequency = 0;

    // --- Section "DatabaseMerger"
    bool enableAutoDatabaseUpdate = false;
    bool alreadyWarnedForDatabaseMerging = false;

    // --- Section "Printing" (with the template colours of CDesignSettings)
    int32_t templateOutlineWidth = 0;      // "nTemplateOutlineWidth"
    QzanColor templateRegistrationColor;   // "rgbTemplateRegistration"
    double marginSize = 0;                 // "dMarginSize", mm
    QString tableFontSize;                 // CSS size name of printed tables; not stored, empty: "medium"

    // --- Option records of their own sections
    FlightProfileOptions flightProfile; // "FlightProfile"
    PlotOptions plotOptions;            // "SimPlot", "PlotColors", "LandingPlot"

    // --- Motor collection
    QHash<QString, QString> manufacturerAliases; // alias -> manufacturer name
    bool engineUpdateRunning = false;            // while autoEngineUpdate runs
    bool forceEngineUpdate = false;              // the next autoEngineUpdate runs whatever its date

    // --- Runtime state, never stored
    // The motor chooser's code search text.
    QString engineSearchCode;
    // Colours of the 2-D drawing.
    QzanColor drawingColors[16];
    // The 2-D measuring tool.
    bool measureMode = false;
    int32_t measuredPartSerial = 999;
    int32_t measureClickState = 0;
    QString measureText; // "Measured Distance: " or the last measured distance (mm)
    static const char *const MeasuredDistancePrefix; // "Measured Distance: "
    // The ejection charge calculator and the 2-D drawing.
    bool ejectionChargeMode = false;
    QString calculatorPrompt;
    double pressurizedTubeSerial = 0;
    double tubeScreenStart = 0;
    double tubeScreenEnd = 0;
    double pressurizedFraction = 0;
    bool dragDone = false;
    int32_t dragHandle = 0;
    bool mouseTracking = false;
    bool panZoomEnabled = false;
    bool realScaleExport = false;
    // Fin-set editors: cant pivot point and ratio; volume (m^3) of the last free-form airfoil fin built.
    double finPivotPoint = 0;
    double finPivotRatio = 0.5;
    double customFinAirfoilVolume = 0;

private:
    struct KeyTableReader;
    struct KeyTableWriter;

    void readMainSettings();
    void writeMainSettings();
    void readEngineFileDefaults();

    // Every motor file of "EngineFilePath" but those named in except selected, stored in "EngineFileList".
    void selectAllEngineFiles(const QStringList &except = QStringList());
    void removeDuplicateEngines();
    void updateEngineSizes();
    // Writes the settings file with that date as the last motor update's; the member keeps its value.
    void saveEngineUpdateDate(const QString &date);

    QString m_settingsPath = QStringLiteral("./OrvexSettings.dat");
    std::unique_ptr<QzanConfigFile> m_settings;
    std::unique_ptr<CSimulationPresets> m_presets;
    bool m_loadFailed = false;
    bool m_fileExists = false;
    QString m_loadError;
    QString m_keptSettingsPath;
    QString m_keepRefusal;
    EngineUpdateSelectorFactory m_selectorFactory;
    QString m_pendingInstaller;
    bool m_installerPending = false;
    bool m_oneShotFlag = false;
    bool m_designsFolderPrepared = false;
    bool m_curveStylesRead = false; // the graph curve styles were read from the settings
};

extern COrvexGlobal *theOrvexGlobal;
