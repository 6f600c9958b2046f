#include "app/CMenuPlugin.h"

#include "app/CPluginController.h"
#include "appstate/OrvexConstants.h"
#include "foundation/QzanElementSpecTable.h"
#include "foundation/RegularFile.h"
#include "foundation/ShownText.h"

#include <QAction>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QScriptEngine>
#include <QScriptSyntaxCheckResult>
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

// The text of a plug-in file; false, with the error naming the file, for a file that cannot be read.
bool readScript(const QString &path, QString &text, QString &error)
{
    RegularFile file(path);
    QString reason;
    if (!openRegularFile(file, CMenuPlugin::MostScriptBytes, reason)) {
        error = QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), reason);
        return false;
    }
    text = QString::fromUtf8(file.readAll());
    return true;
}

// The error of a script that does not parse, with its file name and line; empty for a script that does.
QString syntaxError(const QString &text, const QString &path)
{
    const QScriptSyntaxCheckResult check = QScriptEngine::checkSyntax(text);
    if (check.state() != QScriptSyntaxCheckResult::Error)
        return QString();
    return QStringLiteral("SyntaxError: %1\n%2, line %3")
        .arg(check.errorMessage(), QFileInfo(path).fileName())
        .arg(check.errorLineNumber());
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
    QString text;
    QString error;
    if (readScript(scriptFile(), text, error))
        error = syntaxError(text, scriptFile());
    if (!error.isEmpty()) {
        // A file that cannot be read or does not parse names no menu: it gets a Rocket menu entry that
        // reports the error.
        const QString path = scriptFile();
        resetToDefaults();
        m_fields[ScriptFile] = path;
        m_fields[Menu] = OrvexText::MenuRocket;
        m_fields[MenuText] = QFileInfo(path).fileName();
        m_fields[ToolTip] = error;
        m_fields[WhatsThis] = error;
        m_fields[ShortTitle] = m_fields[MenuText];
        m_fields[ScriptType] = OrvexText::ScriptReport;
        m_fields[ReportFormat] = OrvexText::FormatTEXT;
        return true;
    }
    QScriptEngine engine;
    if (host)
        host->registerConstants(&engine);
    engine.evaluate(text, scriptFile(), 1);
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
    QAction *action = menu->addAction(shownText(m_fields[MenuText], TextKind::Plain, ShownLength::Line));
    action->setToolTip(shownText(m_fields[ToolTip], TextKind::Written, ShownLength::Line));
    action->setWhatsThis(shownText(m_fields[WhatsThis], TextKind::Written, ShownLength::Message));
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
    if (host) {
        host->registerScriptApi(&engine);
        host->setValuesForHtml(m_fields[ReportFormat] == OrvexText::FormatHTML);
    }
    qDebug().noquote() << QStringLiteral("Loading script: ") + scriptFile();
    QString text;
    if (!readScript(scriptFile(), text, output))
        return true;
    const QScriptValue loaded = engine.evaluate(text, scriptFile(), 1);
    QScriptValue createReport = engine.globalObject().property(QStringLiteral("createReport"));
    output.clear();
    if (engine.hasUncaughtException()) {
        qDebug().noquote() << QStringLiteral("Script exception: ") + loaded.toString();
        // Without a report function the error is the report, so that a failing plug-in never
        // shows an empty report.
        if (!createReport.isFunction()) {
            const QString error = syntaxError(text, scriptFile());
            output += error.isEmpty() ? QStringLiteral("%1\n%2, line %3")
                                            .arg(loaded.toString(), QFileInfo(scriptFile()).fileName())
                                            .arg(engine.uncaughtExceptionLineNumber())
                                      : error;
            return true;
        }
    }
    const QScriptValue result = createReport.call();
    qDebug().noquote() << QStringLiteral("createReport returned: ") + result.toString();
    output += result.toString();
    return true;
}
