#pragma once

#include "model/CRocketPartArray.h"

#include <QList>
#include <QScriptValue>
#include <QWidget>

class CMenuPlugin;
class COrvexController;
class CRocket;
class CRocketPart;
class CSimulation;
class QScriptContext;
class QScriptEngine;

// The host of the script plug-ins: loads the "*.js" files of the user's plug-ins folder into
// descriptors, and gives every script the object "OX" (keyword constants and part-group masks as
// its properties) and the API functions that select simulations and parts and return formatted
// values of the design. A QWidget that is never shown; the program's one host is reached through
// host() by the API functions. GUI thread only.
class CPluginController : public QWidget
{
    Q_OBJECT
public:
    // Part-group masks of selectRocketParts.
    struct PartGroup
    {
        const char *name;
        int mask;
    };
    static const PartGroup kPartGroups[12];
    // The keyword constants, each a property whose value is its own name.
    static const char *const kKeywords[18];

    // Empty lists, no current simulation, rocket or part; defines the script constants and becomes
    // the program's host.
    CPluginController();
    ~CPluginController() override;

    // The host the API functions work on; null when there is none.
    static CPluginController *host();

    // The main controller whose design the scripts see; not owned.
    void setMainController(COrvexController *controller) { m_mainController = controller; }
    // The rocket the scripts see until the next registerScriptApi; not owned.
    void setRocket(CRocket *rocket) { m_rocket = rocket; }
    CRocket *rocket() const { return m_rocket; }

    // The "*.js" files of the plug-ins folder of the user data folder, sorted by name, each loaded
    // into a descriptor whatever its evaluation gives.
    void loadPlugins();
    // The folder loadPlugins reads.
    static QString pluginFolder();
    QList<CMenuPlugin *> plugins() const;
    // The plug-in whose UUID text is uuid; null when none.
    CMenuPlugin *findPlugin(const QString &uuid) const;

    // Takes the main controller's rocket; sets the global "OX" and the API functions of the engine.
    void registerScriptApi(QScriptEngine *engine);
    // Whether the value functions give their texts escaped for HTML: set for the run of a plug-in
    // whose report is HTML, so that a value of the design is shown as written.
    void setValuesForHtml(bool html) { m_valuesForHtml = html; }
    // Sets only the global "OX", as a descriptor is read.
    void registerConstants(QScriptEngine *engine);

    // The state a script works on; a run starts with all of it cleared (clearRunState), so that no
    // script reaches a simulation or part deleted since an earlier run. Not owned.
    QList<CSimulation *> &selectedSimulations() { return m_selectedSimulations; }
    CSimulation *currentSimulation() const { return m_currentSimulation; }
    CRocketPart *currentPart() const { return m_currentPart; }
    const CRocketPartArray &selectedParts() const { return m_selectedParts; }
    void clearRunState();

    // The script API: global functions of every run engine.
    static QScriptValue setDefaultFormatPrefernces(QScriptContext *pContext, QScriptEngine *pEngine);
    static QScriptValue formatValue(QScriptContext *pContext, QScriptEngine *pEngine);
    static QScriptValue getValue(QScriptContext *pContext, QScriptEngine *pEngine);
    static QScriptValue getUnits(QScriptContext *pContext, QScriptEngine *pEngine);
    static QScriptValue getValueWithUnits(QScriptContext *pContext, QScriptEngine *pEngine);
    static QScriptValue getSelectedSimulationCount(QScriptContext *pContext, QScriptEngine *pEngine);
    static QScriptValue selectAllSimulations(QScriptContext *pContext, QScriptEngine *pEngine);
    static QScriptValue setCurrentSimulation(QScriptContext *pContext, QScriptEngine *pEngine);
    static QScriptValue selectRocketParts(QScriptContext *pContext, QScriptEngine *pEngine);
    static QScriptValue getSelectedRocketPartCount(QScriptContext *pContext, QScriptEngine *pEngine);
    static QScriptValue selectCurrentRocketPart(QScriptContext *pContext, QScriptEngine *pEngine);

private:
    void defineScriptConstants();
    // The value functions: returnValue and returnUnits forced when force is set.
    static QScriptValue substitute(QScriptContext *context, bool force, bool returnValue, bool returnUnits);

    QList<CMenuPlugin *> m_plugins; // owned
    QList<CSimulation *> m_selectedSimulations;
    CSimulation *m_currentSimulation = nullptr;
    CRocket *m_rocket = nullptr;
    CRocketPart *m_currentPart = nullptr;
    CRocketPartArray m_selectedParts;
    COrvexController *m_mainController = nullptr;
    bool m_valuesForHtml = false;
};
