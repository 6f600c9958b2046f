#pragma once

#include "foundation/QzanColor.h"
#include "motors/CMaterialDatabase.h"

#include <QHash>
#include <QList>
#include <QString>

#include <cstdint>
#include <memory>

class CEngineDatabase;

// Indexes of the boolean option table, named after their settings keys; 0, 29 and 39 to 63 have none.
namespace OrvexOption {
enum : int {
    PromptOnDelete = 1,
    PrintTempRings = 2,
    UseOnlyRocketryMaterials = 3,
    PrintSimulations = 4,
    PrintSimAll = 5,
    PrintSimSummary = 6,
    PrintSimDetails = 7,
    PrintSimGraphs = 8,
    PrintRocket = 9,
    PrintRocketDrawing = 10,
    PrintRocketTemplates = 11,
    PrintRocketPartsList = 12,
    PrintTempFins = 13,
    PrintTempNose = 14,
    PrintTempTans = 15,
    AutoAttachDrawingWnd = 16,
    AutoSizeDrawingWnd = 17,
    AllowMultipleEdits = 18,
    EnableAutoSizeRings = 19,
    EnableTexture = 20,
    AllowTemplateExport = 21,
    AllowDatabaseImports = 22,
    AllowDatabasePathOverload = 23,
    AllowGlideCP = 24,
    PrintDrawingSide = 25,
    PrintDrawingTop = 26,
    PrintDrawingBase = 27,
    PrintPDF = 28,
    PrintRecSims = 30,
    Enable2DSelect = 31,
    Enable3DSelect = 32,
    PrintFinPlacementGuideGroup = 33,
    PrintPlacementDrawingFins = 34,
    PrintPlacementDrawingLaunchLugs = 35,
    PrintPlacementDrawingPods = 36,
    PrintTempTubes = 37,
    PrintPlacementDrawingTubeFinsAndRingTails = 38,
};
}

// What the design model reads of the program's settings: folders, display units, record
// databases, options, template colours and the loaded motors. The program's global object derives
// from it; the model reaches it through theDesignSettings, which the constructor sets and the
// destructor clears, and works with built-in defaults while there is none.
class CDesignSettings
{
public:
    static constexpr int OptionCount = 64;

    CDesignSettings();
    virtual ~CDesignSettings();

    CDesignSettings(const CDesignSettings &) = delete;
    CDesignSettings &operator=(const CDesignSettings &) = delete;

    // An entry of the option table; false outside it.
    bool option(int index) const;
    // The address of an entry, for binders that edit it in place; null outside the table.
    bool *optionRef(int index);
    // Outside the table nothing is stored.
    virtual void setOption(int index, bool value);

    // A path beginning with "./" gets the install root, resp. the user data folder, in place of
    // those two characters; any other path stays as it is.
    void resolveRootPath(QString &path) const;
    void resolveDataPath(QString &path) const;
    // The full path of a file of the database folder: the user data folder's "Data/", or the
    // configured databasePath when option AllowDatabasePathOverload is set.
    virtual QString dataFilePath(const QString &name) const;
    // The record-database file name under a settings key of section "Databases"; empty for a key
    // that names no database.
    QString databaseName(const QString &key) const;
    // Closes the material database and points it at the "MaterialsDatabase" file of the data folder.
    virtual void reopenMaterialsDatabase();

    // Folders, each ending with "/".
    QString installRoot;
    QString userDataFolder;

    // Display units (length and mass unit codes).
    int32_t lengthUnit = 0;
    int32_t massUnit = 2;

    // Section "Databases": file names by key and the configured folder "Path".
    QHash<QString, QString> databaseNames;
    QString databasePath = QStringLiteral("./Data");
    CMaterialDatabase materialDatabase;

    // Section "Printing": colours and registration-mark size (mm) of template pages.
    QzanColor templateOutlineColor{QStringLiteral("black")};
    QzanColor templateFillColor{QStringLiteral("gray")};
    QzanColor templateHoleFillColor{QStringLiteral("white")};
    double templateRegistrationSize = 6.35;

    // Section "Simulation", key "UseSimplifiedFlightEvents".
    bool useSimplifiedFlightEvents = true;

    // The loaded motors; null until the motor files are opened.
    virtual CEngineDatabase *engineDatabase() const;
    // Takes over the collection, deleting the one held before.
    void setEngineDatabase(std::unique_ptr<CEngineDatabase> database);

    // Distinct diameters of the loaded motors in tenths of a millimetre, ascending.
    QList<int> motorDiameters;

private:
    bool m_options[OptionCount] = {};
    std::unique_ptr<CEngineDatabase> m_engineDatabase;
};

extern CDesignSettings *theDesignSettings;
