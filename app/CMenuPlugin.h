#pragma once

#include "foundation/QzanElementTableOf.h"

#include <QString>

class CPluginController;
class QAction;
class QMenu;

// The descriptor of one script plug-in: where its menu entry goes and what it produces, read from
// the plug-in file's global variables OXmenu, OXsubMenu, ... (one per element but scriptFile, which
// the host sets to the file's path). Never written to a file.
class CMenuPlugin : public QzanElementTableOf<CMenuPlugin>
{
public:
    // The largest plug-in file that is read: a script of some hundred thousand lines.
    static constexpr qint64 MostScriptBytes = 4 * 1024 * 1024;

    static const char *const kXmlName; // "MenuPlugin"
    static const QzanElementSpecTable &specTable();

    // The elements, in table order.
    enum Field : int {
        Menu,
        SubMenu,
        MenuText,
        ToolTip,
        WhatsThis,
        ShortTitle,
        DataSource,
        SourceSelect,
        ScriptType,
        ReportFormat,
        ScriptFile,
        FieldCount
    };

    CMenuPlugin();
    ~CMenuPlugin() override;

    // Every field empty.
    virtual void resetToDefaults();
    // Copies the fields (not the UUID) into target, or into a new descriptor the caller owns.
    virtual CMenuPlugin *clone(CMenuPlugin *target = nullptr) const;
    virtual bool isEqual(const CMenuPlugin &other) const;

    QString field(Field field) const { return m_fields[field]; }
    void setField(Field field, const QString &text) { m_fields[field] = text; }
    QString menu() const { return m_fields[Menu]; }
    QString subMenu() const { return m_fields[SubMenu]; }
    QString menuText() const { return m_fields[MenuText]; }
    QString shortTitle() const { return m_fields[ShortTitle]; }
    QString sourceSelect() const { return m_fields[SourceSelect]; }
    QString scriptType() const { return m_fields[ScriptType]; }
    QString reportFormat() const { return m_fields[ReportFormat]; }
    QString scriptFile() const { return m_fields[ScriptFile]; }
    void setScriptFile(const QString &path) { m_fields[ScriptFile] = path; }
    // The text form of the UUID of the descriptor's menu action; empty until addToMenu.
    QString uuid() const { return m_uuid; }

    // Evaluates the plug-in file and reads the descriptor variables; an evaluation error is ignored
    // and leaves the engine's error text in the fields the script did not define. Always true.
    bool loadScript(CPluginController *host);
    // Adds an action for the plug-in at the end of the menu, carrying a new UUID as its data; null
    // without a menu. The menu owns the action.
    QAction *addToMenu(QMenu *menu);
    bool isReport() const;
    // Runs the file in a fresh engine with the script API and appends the string form of what
    // createReport returns (or of the exception it raised) to output. Always true.
    bool runReport(CPluginController *host, QString &output);

private:
    friend ElementTable;
    QzanElementMember ownMember(int index) const;

    QString m_uuid;
    QString m_fields[FieldCount];
};
