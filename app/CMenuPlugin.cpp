#include "app/CMenuPlugin.h"

#include "app/CPluginController.h"
#include "app/global/OrvexConstants.h"
#include "foundation/QzanElementSpecTable.h"

#include <QAction>
#include <QDebug>
#include <QFile>
#include <QMenu>
#include <QScriptEngine>
#include <QUuid>

#include <iterator>

namespace {

const QzanElementSpec kElements[] = {
    {"menu", QzanElementKind::Attribute, QzanValueType::Text},
    {"subMenu", QzanElementKind::Attribute, QzanValueType::Text},
    {"menuText", QzanElementKind::Attribute, QzanValueType::Text},
    {"toolTip", QzanElementKind::Attribute, QzanValueType::Text},
    {"whatsThis", QzanElementKind::Element, QzanValueType::Text},
    {"shortTitle", QzanElementKind::Attribute, QzanValueType::Text},
    {"dataSource", QzanElementKind::Attribute, QzanValueType::Text},
    {"sourceSelect", QzanElementKind::Attribute, QzanValueType::Text},
    {"scriptType", QzanElementKind::Attribute, QzanValueType::Text},
    {"reportFormat", QzanElementKind::Attribute, QzanValueType::Text},
    {"scriptFile", QzanElementKind::Attribute, QzanValueType::Text},
};
static_assert(std::size(kElements) == CMenuPlugin::FieldCount, "one element per field");

// The file evaluated in the engine; an unreadable file evaluates as an empty script.
QScriptValue evaluateFile(QScriptEngine &engine, const QString &path)
{
    QFile file(path);
    QString text;
    if (file.open(QIODevice::ReadOnly))
        text = QString::fromUtf8(file.readAll());
    return engine.evaluate(text, path, 1);
}

} // namespace

const char *const CMenuPlugin::kXmlName = "MenuPlugin";

const QzanElementSpecTable &CMenuPlugin::specTable()
{
    static const QzanElementSpecTable table(kElements);
    return table;
}

CMenuPlugin::CMenuPlugin() = default;

CMenuPlugin::~CMenuPlugin() = default;

QzanElementMember CMenuPlugin::ownMember(int index) const
{
    if (index < 0 || index >= FieldCount)
        return {};
    return const_cast<QString *>(&m_fields[index]);
}

void CMenuPlugin::resetToDefaults()
{
    for (QString &field : m_fields)
        field.clear();
}

CMenuPlugin *CMenuPlugin::clone(CMenuPlugin *target) const
{
    if (!target)
        target = new CMenuPlugin;
    copyOwnElements(*target);
    return target;
}

bool CMenuPlugin::isEqual(const CMenuPlugin &other) const
{
    return ownElementsEqual(other);
}

bool CMenuPlugin::loadScript(CPluginController *host)
{
    QScriptEngine engine;
    if (host)
        host->registerConstants(&engine);
    evaluateFile(engine, scriptFile());
    for (int field = 0; field < ScriptFile; ++field) {
        const QString variable = QStringLiteral("OX%1").arg(QLatin1String(elementName(field)));
        m_fields[field] = engine.evaluate(variable).toString();
    }
    return true;
}

QAction *CMenuPlugin::addToMenu(QMenu *menu)
{
    if (!menu)
        return nullptr;
    m_uuid = QUuid::createUuid().toString();
    QAction *action = menu->addAction(m_fields[MenuText]);
    action->setToolTip(m_fields[ToolTip]);
    action->setWhatsThis(m_fields[WhatsThis]);
    action->setData(m_uuid);
    return action;
}

bool CMenuPlugin::isReport() const
{
    return m_fields[ScriptType] == OrvexText::ScriptReport;
}

bool CMenuPlugin::runReport(CPluginController *host, QString &output)
{
    QScriptEngine engine;
    if (host)
        host->registerScriptApi(&engine);
    qDebug().noquote() << QStringLiteral("Loading script: ") + scriptFile();
    const QScriptValue loaded = evaluateFile(engine, scriptFile());
    if (engine.hasUncaughtException())
        qDebug().noquote() << QStringLiteral("Script exception: ") + loaded.toString();

    QScriptValue createReport = engine.globalObject().property(QStringLiteral("createReport"));
    output.clear();
    const QScriptValue result = createReport.call();
    qDebug().noquote() << QStringLiteral("createReport returned: ") + result.toString();
    output += result.toString();
    return true;
}
