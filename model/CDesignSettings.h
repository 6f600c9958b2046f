#pragma once

#include "foundation/QzanColor.h"
#include "motors/CMaterialDatabase.h"

#include <QHash>
#include <QList>
#include <QString>

#include <cstdint>
#include <memory>

class CEngineDatabase;

// Indexes of the boolean option table.
namespace OrvexOption {
enum : int {
    EnableTexture = 20,
    AllowDatabasePathOverload = 23,
    PrintPlacementDrawingFins = 34,
    PrintPlacementDrawingLaunchLugs = 35,
    PrintPlacementDrawingPods = 36,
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
    std::unique_ptr<CEngineDatabase> engineDatabase;

    // Distinct diameters of the loaded motors in tenths of a millimetre, ascending.
    QList<int> motorDiameters;

private:
    bool m_options[OptionCount] = {};
};

extern CDesignSettings *theDesignSettings;
