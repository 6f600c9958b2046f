/*
 * Tracks the current defaults object in one static pointer, which construction sets and
 * destruction clears, and answers settings queries through it, with built-in values while it is
 * null.
 */
#include "simulation/SimulationDefaults.h"

#include "model/CDesignSettings.h"
#include "simulation/SimulationOutputFiles.h"

namespace {

SimulationDefaults *s_instance = nullptr;

} // namespace

SimulationDefaults::SimulationDefaults()
{
    s_instance = this;
}

SimulationDefaults::~SimulationDefaults()
{
    // A newer instance may have taken over the pointer, and destroying the older one must not
    // clear it.
    if (s_instance == this)
        s_instance = nullptr;
}

SimulationDefaults *SimulationDefaults::instance()
{
    return s_instance;
}

SimulationSettings SimulationDefaults::currentSettings()
{
    return s_instance ? s_instance->simulationSettings() : SimulationSettings();
}

QString SimulationDefaults::outputFolder()
{
    QString folder = currentSettings().outputFolder;
    if (folder.isEmpty()) {
        folder = simulationOutputFolderPath();
        if (theDesignSettings)
            theDesignSettings->resolveDataPath(folder);
    }
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}
