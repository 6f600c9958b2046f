/*
 * Gives plug-in scripts their window on the open design. The constructor fills the constants and
 * makes the object the current host; the engine calls the API as plain static functions, so they
 * find their state through host(). A script works in two steps: a select function fills a list,
 * then a zero-based index into that list picks the current simulation or part. The value functions
 * all pass through substitute, which reads the rocket and those current objects. The selections
 * hold bare pointers, so clearRunState has to come before a script runs on a changed design.
 */
#include "app/CPluginController.h"

#include "app/CMenuPlugin.h"
#include "app/COrvexController.h"
#include "app/COrvexSubstitution.h"
#include "appstate/COrvexGlobal.h"
#include "appstate/OrvexPaths.h"
#include "model/COrvexDoc.h"
#include "model/CRocket.h"
#include "simulation/CSimulation.h"

#include <QDir>
#include <QScriptContext>
#include <QScriptEngine>

#include <cmath>
#include <limits>

namespace {

CPluginController *theHost = nullptr;

// A script number truncated to an integer; numbers outside the integer range stay outside every
// index range.
int indexArgument(const QScriptValue &value)
{
    // toInteger drops the fraction and turns NaN into 0, so 2.9 gives 2 and a NaN index means the
    // first entry.
    const double number = value.toInteger();
    // Infinity and anything at or beyond the largest int end as -1, because converting such a
    // double to int is undefined. The callers' test for index < 0 then refuses it.
    if (!(std::fabs(number) < static_cast<double>(std::numeric_limits<int>::max())))
        return -1;
    return static_cast<int>(number);
}

} // namespace

// Scripts read these masks as properties of OX by exact spelling, so a changed name breaks the
// scripts that use it. The array size is fixed here and in the class: with fewer entries the rest
// would be zero-filled, and a null name would reach setProperty.
const CPluginController::PartGroup CPluginController::kPartGroups[12] = {
    {"MototMounts", PartSelection::MotorMounts},
    {"AllRings", PartSelection::Rings},
    {"RecoveryDevices", PartSelection::RecoveryDevices},
    {"AllCenteringRings", PartSelection::CenteringRings},
    {"OuterAirframeParts", PartSelection::OuterParts},
    {"CPContributors", PartSelection::AerodynamicParts},
    {"TemplateParts", PartSelection::StructuralParts},
    {"BodyTubes", PartSelection::BodyTubes},
    {"FinSets", PartSelection::FinSets},
    {"ExcludeRemovedParts", PartSelection::ExcludeRemoved},
    {"ExternalPods", PartSelection::ExternalPods},
    {"AllParts", PartSelection::All},
};

const char *const CPluginController::kKeywords[18] = {
    "menuFile",      "menuExport",     "menuRocket",   "menuSimulation", "menuHelp",
    "menuSimulationContext", "menuComponentContext", "dataSimulation", "dataRocket", "dataComponent",
    "sourcesingle",  "sourcemultiple", "scriptReport", "scriptTest",     "scriptPlot",
    "formatHTML",    "formatTEXT",     "formatCSV",
};

CPluginController::CPluginController()
{
    defineScriptConstants();
    theHost = this;
}

CPluginController::~CPluginController()
{
    // The last controller constructed is the host, so an earlier one that dies must leave the
    // newer one in place.
    if (theHost == this)
        theHost = nullptr;
    qDeleteAll(m_plugins);
}

CPluginController *CPluginController::host()
{
    return theHost;
}

void CPluginController::defineScriptConstants()
{
    // None of these names is a declared property, so setProperty adds dynamic ones, which the
    // script engine shows on the wrapped object.
    for (const char *keyword : kKeywords)
        setProperty(keyword, QString::fromLatin1(keyword));
    for (const PartGroup &group : kPartGroups)
        setProperty(group.name, group.mask);
}

QString CPluginController::pluginFolder()
{
    QString folder = QStringLiteral("./") + OrvexFolder::Plugins;
    if (theOrvexGlobal)
        theOrvexGlobal->resolveDataPath(folder);
    return folder;
}

// Appends to m_plugins without emptying it, so a second call would list each script again. The
// script path is set before loadScript, and the descriptor is kept without looking at how the load
// went.
void CPluginController::loadPlugins()
{
    const QDir folder(pluginFolder());
    const QFileInfoList files =
        folder.entryInfoList({QStringLiteral("*.js")}, QDir::Files, QDir::Name);
    for (const QFileInfo &file : files) {
        auto *plugin = new CMenuPlugin;
        plugin->setScriptFile(file.absoluteFilePath());
        plugin->loadScript(this);
        m_plugins.append(plugin);
    }
}

QList<CMenuPlugin *> CPluginController::plugins() const
{
    return m_plugins;
}

// Linear search in load order: if two scripts carry the same UUID, the one whose file name sorts
// first wins.
CMenuPlugin *CPluginController::findPlugin(const QString &uuid) const
{
    for (CMenuPlugin *plugin : m_plugins) {
        if (plugin->uuid() == uuid)
            return plugin;
    }
    return nullptr;
}

void CPluginController::registerConstants(QScriptEngine *engine)
{
    // Only the constants: the widget's own slots (deleteLater, close, show) stay out of reach.
    const QScriptEngine::QObjectWrapOptions options = QScriptEngine::ExcludeSuperClassContents
        | QScriptEngine::ExcludeDeleteLater | QScriptEngine::ExcludeChildObjects;
    // QtOwnership keeps the engine's garbage collector from deleting this controller, which
    // outlives the engines it is registered with.
    engine->globalObject().setProperty(QStringLiteral("OX"),
                                       engine->newQObject(this, QScriptEngine::QtOwnership, options));
}

void CPluginController::registerScriptApi(QScriptEngine *engine)
{
    // The main controller's rocket replaces one given by setRocket, even when it is null; without
    // a main controller the setRocket value stays.
    if (m_mainController)
        m_rocket = m_mainController->rocket();
    registerConstants(engine);
    const struct
    {
        const char *name;
        QScriptEngine::FunctionSignature function;
    } functions[] = {
        {"setDefaultFormatPrefernces", setDefaultFormatPrefernces},
        {"formatValue", formatValue},
        {"getSelectedSimulationCount", getSelectedSimulationCount},
        {"selectAllSimulations", selectAllSimulations},
        {"setCurrentSimulation", setCurrentSimulation},
        {"getValue", getValue},
        {"getUnits", getUnits},
        {"getValueWithUnits", getValueWithUnits},
        {"selectRocketParts", selectRocketParts},
        {"getSelectedRocketPartCount", getSelectedRocketPartCount},
        {"selectCurrentRocketPart", selectCurrentRocketPart},
    };
    for (const auto &entry : functions)
        engine->globalObject().setProperty(QLatin1String(entry.name), engine->newFunction(entry.function));
}

// Resets only the selections and the current objects. The rocket, the HTML flag and the format
// defaults a script has set carry over to the next run.
void CPluginController::clearRunState()
{
    m_selectedSimulations.clear();
    m_currentSimulation = nullptr;
    m_currentPart = nullptr;
    m_selectedParts.clear();
}

// --- The script API

QScriptValue CPluginController::setDefaultFormatPrefernces(QScriptContext *pContext, QScriptEngine *)
{
    COrvexSubstitution::FormatDefaults &defaults = COrvexSubstitution::formatDefaults();
    // In argument order from the third on: argument 2 is flags[0], argument 4 is flags[2]. The
    // bound of 5 in the loop keeps the index inside this array.
    bool *const flags[] = {&defaults.convertUnits, &defaults.returnValue, &defaults.returnUnits};
    for (int i = 0; i < pContext->argumentCount() && i < 5; ++i) {
        const QScriptValue argument = pContext->argument(i);
        // An argument of the wrong type leaves its default as it was, so a script can pass null
        // for the format and still set the precision.
        if (i == 0 && argument.isString())
            defaults.format = argument.toString();
        else if (i == 1 && argument.isNumber())
            defaults.precision = argument.toInt32();
        else if (i > 1 && argument.isBool())
            *flags[i - 2] = argument.toBool();
    }
    return QScriptValue(true);
}

QScriptValue CPluginController::substitute(QScriptContext *context, bool force, bool returnValue, bool returnUnits)
{
    COrvexSubstitution substitution;
    // The constructor has already taken the format defaults, so arguments that are left out keep
    // them. The forced flags come afterwards and therefore win over flags the script passed.
    substitution.parseScriptArguments(context);
    if (force) {
        substitution.setReturnValue(returnValue);
        substitution.setReturnUnits(returnUnits);
    }
    const CPluginController *self = host();
    if (self)
        substitution.setObjects(self->m_rocket, self->m_currentPart, self->m_currentSimulation);
    QString text;
    // The result can be ignored because a failed lookup puts its not-found message into text, and
    // the script receives that as the value.
    substitution.resolve(text);
    return QScriptValue(self && self->m_valuesForHtml ? text.toHtmlEscaped() : text);
}

QScriptValue CPluginController::formatValue(QScriptContext *pContext, QScriptEngine *)
{
    // With force false the two flags are not used; the script's own arguments or the defaults
    // decide what is returned.
    return substitute(pContext, false, false, false);
}

QScriptValue CPluginController::getValue(QScriptContext *pContext, QScriptEngine *)
{
    return substitute(pContext, true, true, false);
}

QScriptValue CPluginController::getUnits(QScriptContext *pContext, QScriptEngine *)
{
    return substitute(pContext, true, false, true);
}

QScriptValue CPluginController::getValueWithUnits(QScriptContext *pContext, QScriptEngine *)
{
    return substitute(pContext, true, true, true);
}

QScriptValue CPluginController::getSelectedSimulationCount(QScriptContext *, QScriptEngine *)
{
    const CPluginController *self = host();
    return QScriptValue(self ? self->m_selectedSimulations.size() : 0);
}

QScriptValue CPluginController::selectAllSimulations(QScriptContext *, QScriptEngine *)
{
    CPluginController *self = host();
    if (!self)
        return QScriptValue(0);
    // Emptied first, so repeated calls do not add duplicates and a missing document gives 0. The
    // current simulation is not touched.
    self->m_selectedSimulations.clear();
    if (self->m_mainController && self->m_mainController->document()) {
        for (CDesignSimulation *simulation : self->m_mainController->document()->simulations()) {
            // Entries that are not a CSimulation are skipped, so script indexes count the kept
            // ones: if the second of three is skipped, the count is 2 and index 1 is the third.
            if (auto *flown = dynamic_cast<CSimulation *>(simulation))
                self->m_selectedSimulations.append(flown);
        }
    }
    return QScriptValue(self->m_selectedSimulations.size());
}

QScriptValue CPluginController::setCurrentSimulation(QScriptContext *pContext, QScriptEngine *)
{
    CPluginController *self = host();
    if (!self || pContext->argumentCount() != 1 || !pContext->argument(0).isNumber())
        return QScriptValue(false);
    const int index = indexArgument(pContext->argument(0));
    // The list is empty until selectAllSimulations or the host fills it, so every index fails
    // before that. A refused index leaves the previous simulation current.
    if (index < 0 || index >= self->m_selectedSimulations.size())
        return QScriptValue(false);
    self->m_currentSimulation = self->m_selectedSimulations.at(index);
    return QScriptValue(true);
}

QScriptValue CPluginController::selectRocketParts(QScriptContext *pContext, QScriptEngine *)
{
    CPluginController *self = host();
    if (!self || pContext->argumentCount() < 2)
        return QScriptValue(false);
    const QScriptValue stageArgument = pContext->argument(0);
    const QScriptValue maskArgument = pContext->argument(1);
    // A stage that is not a number becomes 0, which is refused below, as is a mask of 0. The
    // selection then stays unchanged.
    const int stage = stageArgument.isNumber() ? indexArgument(stageArgument) : 0;
    // ToInt32: -1, or any number with all 32 bits set, selects every group.
    const int mask = maskArgument.isNumber() ? maskArgument.toInt32() : 0;
    // Passing false as third argument adds to the parts already selected, which lets a script
    // gather several stages in successive calls. A third argument that is not a boolean counts as
    // true.
    const bool clearFirst = pContext->argumentCount() > 2 && pContext->argument(2).isBool()
                                ? pContext->argument(2).toBool()
                                : true;
    if (stage == 0 || mask == 0 || !self->m_rocket)
        return QScriptValue(false);
    self->m_rocket->collectStageParts(stage, self->m_selectedParts, mask, clearFirst);
    // True means the request was accepted, not that parts were found; a script learns that from
    // getSelectedRocketPartCount.
    return QScriptValue(true);
}

QScriptValue CPluginController::getSelectedRocketPartCount(QScriptContext *, QScriptEngine *)
{
    const CPluginController *self = host();
    return QScriptValue(self ? self->m_selectedParts.count() : 0);
}

QScriptValue CPluginController::selectCurrentRocketPart(QScriptContext *pContext, QScriptEngine *)
{
    CPluginController *self = host();
    if (!self || pContext->argumentCount() < 1 || !pContext->argument(0).isNumber())
        return QScriptValue(false);
    const int index = indexArgument(pContext->argument(0));
    if (index < 0 || index >= self->m_selectedParts.count())
        return QScriptValue(false);
    // Stays current when the selection is later replaced, until another part is chosen or the run
    // state is cleared.
    self->m_currentPart = self->m_selectedParts.at(index);
    return QScriptValue(true);
}
