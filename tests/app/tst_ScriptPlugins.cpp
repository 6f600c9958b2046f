/*
 * Runs script plug-ins from disk to the screen: a test writes script files into the fixture's
 * plugins folder, starts the controller, triggers the menu entries made from them and compares
 * what the report viewer showed. Scripts are written before start(), which runs the startup that
 * reads them, while rocket values and simulations are set afterwards, because a script reads them
 * when its entry is triggered. A viewer blocks its caller until it closes, so a timer-driven
 * watcher records its contents and clicks OK from inside the viewer's own event loop. Warnings
 * don't open a viewer; they are read from the calls the fixture's prompts recorded.
 */
#include "ControllerFixture.h"
#include "common/MarkupTexts.h"

#include "app/CMenuPlugin.h"
#include "app/CPluginController.h"
#include "model/CRocket.h"
#include "results/CSimulationTable.h"
#include "results/CTextReportController.h"
#include "simulation/CSimulation.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QWhatsThis>

namespace {

// The name is appended without a separator, so userDataFolder has to end with one. init() and
// cleanup() delete this folder with its contents.
QString pluginFolder(const ControllerFixture &f)
{
    return f.global->userDataFolder + QStringLiteral("plugins");
}

// The folder is created on demand, since init() removes it. QFile closes when it goes out of
// scope, so the text is on disk when this returns. A failed open marks the test as failed but
// returns just from this helper, not from the calling test.
void writePlugin(const ControllerFixture &f, const QString &name, const QString &text)
{
    QDir().mkpath(pluginFolder(f));
    QFile file(pluginFolder(f) + QLatin1Char('/') + name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

// A report plug-in for a menu; body is the text of createReport.
QString reportPlugin(const QString &menu, const QString &menuText, const QString &body,
                     const QString &extra = QString())
{
    // The extra text (%4) stands after the default variables, so an assignment in it overrides
    // them: "OXsubMenu = OX.menuExport;" replaces the empty sub-menu. The four-argument arg()
    // replaces the markers in one pass, so a percent sign followed by a digit in a script body is
    // not taken for a marker. The menu text goes unescaped between double quotes and must be valid
    // there.
    return QStringLiteral("var OXmenu = OX.%1;\nvar OXsubMenu = \"\";\nvar OXmenuText = \"%2\";\n"
                          "var OXtoolTip = \"tip\";\nvar OXwhatsThis = \"what\";\nvar OXshortTitle = \"%2\";\n"
                          "var OXdataSource = OX.dataRocket;\nvar OXsourceSelect = OX.sourcemultiple;\n"
                          "var OXscriptType = OX.scriptReport;\nvar OXreportFormat = OX.formatTEXT;\n%4\n"
                          "function createReport() {\n%3\n}\n")
        .arg(menu, menuText, body, extra);
}

// What a report viewer showed; the viewer is closed with OK once seen.
struct ShownReport
{
    QString title;
    // Text as the viewer's document renders it: for an HTML report the tags are gone and entities
    // are decoded.
    QString plainText;
    QString html;
};

// Closes every report viewer that opens while it lives, recording what each showed; the first one
// is also saved as a screenshot under the given name.
class ReportWatcher : public QObject
{
public:
    explicit ReportWatcher(const QString &screenshot = QString()) : m_screenshot(screenshot)
    {
        // Connecting by member pointer lets poll() be a plain private function; the class has no
        // Q_OBJECT macro.
        connect(&m_timer, &QTimer::timeout, this, &ReportWatcher::poll);
        // The timer keeps firing while a modal viewer runs its nested event loop, which is how
        // poll() gets control while the triggering call is still blocked.
        m_timer.start(10);
    }
    // Reports in the order they appeared; it stays empty if no viewer opened.
    QList<ShownReport> shown;

private:
    // Handles at most one viewer per tick. Modal widgets of another class fail the cast and are
    // left open; a viewer that is not visible yet is picked up on a later tick.
    void poll()
    {
        auto *dialog = qobject_cast<CTextReport *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        // Recorded before the click below, while the dialog is still open.
        shown.append({dialog->windowTitle(), dialog->reportText->toPlainText(), dialog->reportText->toHtml()});
        // The report has already been appended, so a size of 1 means this is the first one.
        if (!m_screenshot.isEmpty() && shown.size() == 1) {
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            // The platform name keeps runs on different platforms apart: "CTextReport" on the
            // offscreen platform becomes CTextReport-offscreen.png beside the test program.
            dialog->grab().save(QStringLiteral("%1/%2-%3.png")
                                    .arg(QCoreApplication::applicationDirPath(), m_screenshot,
                                         QGuiApplication::platformName()));
        }
        // Closing the viewer ends its event loop, and the blocked trigger() in choose() can
        // return.
        QTest::mouseClick(dialog->buttonOk, Qt::LeftButton);
    }
    QString m_screenshot;
    QTimer m_timer;
};

// The entries the plug-ins added to a menu (actions carrying a UUID), by text.
QStringList pluginEntries(QMenu *menu)
{
    QStringList texts;
    for (QAction *action : menu->actions()) {
        // The opening brace is how QUuid writes an identifier as text. Actions without data hold
        // an invalid QVariant and fail the type check, so the menu's own entries drop out.
        if (action->data().type() == QVariant::String && action->data().toString().startsWith(QLatin1Char('{')))
            texts << action->text();
    }
    return texts;
}

// Compares the whole text exactly and returns the first match, or null if the menu has none.
QAction *entry(QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// Runs the entry as the menu does and returns the reports shown.
QList<ShownReport> choose(QMenu *menu, const QString &text, const QString &screenshot = QString())
{
    // The watcher has to exist before the trigger, since trigger() does not return until the
    // viewer has closed. An empty result means either that no entry has this text or that no
    // report was shown.
    ReportWatcher watcher(screenshot);
    QAction *action = entry(menu, text);
    if (!action)
        return {};
    action->trigger();
    return watcher.shown;
}

} // namespace

// The plug-ins of the user's plugins folder: their menu entries, the runs from the Rocket and
// Simulation menus, the selection rules, the script API and the report viewer.
class TestScriptPlugins : public QObject
{
    Q_OBJECT

    std::unique_ptr<ControllerFixture> m_f;

    // Call this after the plug-in files are written: they are read during this startup, and the
    // menu entries exist once it returns.
    ScriptedUpdateController &start()
    {
        ScriptedUpdateController &controller = m_f->start();
        controller.startupProcess();
        return controller;
    }
    // Looks the menu up by object name anywhere below the main window; an unknown name gives null.
    QMenu *menu(const char *name) { return m_f->window().findChild<QMenu *>(QLatin1String(name)); }

    // Two simulations in the document, shown in the simulation table's rows; the rows given are selected.
    void showSimulations(const QList<int> &selectedRows)
    {
        // Needs a started controller, because both the document and the table come from it. Row 0
        // then holds the altitude 100 and row 1 holds 250, which the expected reports rely on.
        COrvexDoc &document = *m_f->controller->document();
        QList<CSimulation *> shown;
        for (const char *altitude : {"100", "250"}) {
            auto *simulation = new CSimulation;
            simulation->setElementTextByName("MaxAltitude", QString::fromLatin1(altitude));
            document.addSimulation(simulation);
            shown.append(simulation);
        }
        CSimulationTable *table = m_f->window().simulation_list;
        // The refresh comes before the selection, since a row has to exist in the table before it
        // can be selected.
        m_f->controller->forceRefresh(0x20);
        table->clearSelection();
        // Selects the row across its full width. Ranges add up, so {0, 1} leaves both rows
        // selected; an empty list leaves none.
        for (int row : selectedRows)
            table->setRangeSelected(QTableWidgetSelectionRange(row, 0, row, table->columnCount() - 1), true);
    }

private slots:
    // Qt Test calls this before each test function and, for data-driven tests, before each data
    // row, so no controller or document carries over.
    void init()
    {
        m_f = std::make_unique<ControllerFixture>();
        // Removes scripts left by a run that ended before its cleanup(); they would otherwise add
        // entries of their own.
        QDir(pluginFolder(*m_f)).removeRecursively();
    }
    void cleanup()
    {
        // The folder's path is taken from the fixture, so it is deleted before the fixture goes.
        QDir(pluginFolder(*m_f)).removeRecursively();
        m_f.reset();
    }

    // Covers the top menus, the Export sub-menu and the two context menus, whose plug-ins are
    // loaded but must not turn up in the menus checked here.
    void entriesGoToTheMenusTheirDescriptorsName()
    {
        // Written before a.js on purpose for the check: the expected order follows the file names,
        // not the order of writing.
        writePlugin(*m_f, "b.js", reportPlugin("menuRocket", "B report", "return 1;"));
        writePlugin(*m_f, "a.js", reportPlugin("menuRocket", "A report", "return 1;"));
        writePlugin(*m_f, "c.js", reportPlugin("menuSimulation", "Sim report", "return 1;"));
        writePlugin(*m_f, "d.js", reportPlugin("menuFile", "File entry", "return 1;"));
        // Same menu as d.js, but the sub-menu set here moves the entry from File to Export.
        writePlugin(*m_f, "e.js", reportPlugin("menuFile", "Export entry", "return 1;", "OXsubMenu = OX.menuExport;"));
        writePlugin(*m_f, "f.js", reportPlugin("menuHelp", "Help entry", "return 1;"));
        writePlugin(*m_f, "g.js", reportPlugin("menuSimulationContext", "Context entry", "return 1;"));
        writePlugin(*m_f, "h.js", reportPlugin("menuComponentContext", "Component entry", "return 1;"));
        // OXsubMenu left undefined holds an error text, not an empty one: no File entry.
        writePlugin(*m_f, "i.js", "var OXmenu = OX.menuFile; var OXmenuText = 'No sub-menu';");
        // A complete script under another extension; it must be missing from the list of loaded
        // plug-ins.
        writePlugin(*m_f, "notes.txt", reportPlugin("menuRocket", "Not a plug-in", "return 1;"));
        ScriptedUpdateController &controller = start();

        const QList<CMenuPlugin *> plugins = controller.pluginController()->plugins();
        QStringList files;
        for (const CMenuPlugin *plugin : plugins)
            files << QFileInfo(plugin->scriptFile()).fileName();
        QCOMPARE(files, QStringList({"a.js", "b.js", "c.js", "d.js", "e.js", "f.js", "g.js", "h.js", "i.js"}));
        QCOMPARE(pluginEntries(menu("menuRocket")), QStringList({"A report", "B report"}));
        QCOMPARE(pluginEntries(menu("menuSimulation")), QStringList({"Sim report"}));
        QCOMPARE(pluginEntries(menu("fileMenu")), QStringList({"File entry"}));
        QCOMPARE(pluginEntries(menu("menuExport")), QStringList({"Export entry"}));
        QCOMPARE(pluginEntries(menu("menuHelp")), QStringList({"Help entry"}));
        // Index 8 is i.js, the last by name. It is loaded like the others, but reading its
        // undeclared sub-menu variable yields the engine's error text.
        QVERIFY(plugins.at(8)->subMenu().contains(QStringLiteral("ReferenceError")));
        QAction *action = entry(menu("menuRocket"), "A report");
        QCOMPARE(action->toolTip(), QStringLiteral("tip"));
        QCOMPARE(action->whatsThis(), QStringLiteral("what"));
        // The action carries the plug-in's identifier as its data, and looking that up must return
        // the very same object as the list holds.
        QCOMPARE(controller.pluginController()->findPlugin(action->data().toString()), plugins.at(0));
        // The menus' own actions come first.
        QVERIFY(menu("menuRocket")->actions().indexOf(action) > 0);
    }

    // init() has removed the folder, so this also covers startup without one: the plug-in
    // controller must still exist, with an empty list.
    void withoutPluginsNothingIsAdded()
    {
        ScriptedUpdateController &controller = start();
        QVERIFY(controller.pluginController());
        QVERIFY(controller.pluginController()->plugins().isEmpty());
        QCOMPARE(pluginEntries(menu("menuRocket")), QStringList());
    }

    void aRocketReportIsShownInTheViewer()
    {
        // Uses both call forms of getValue: source and item as two arguments, and the two packed
        // into a single attribute string.
        writePlugin(*m_f, "mass.js",
                    reportPlugin("menuRocket", "Design name",
                                 "return 'Design: ' + getValue('rocket', 'Name') + ' with '"
                                 " + getValue('source=\"rocket\" item=\"StageCount\"') + ' stages';"));
        start();
        m_f->rocket().setElementTextByName("Name", QStringLiteral("Skylark"));
        m_f->rocket().setElementTextByName("StageCount", QStringLiteral("2"));
        const QList<ShownReport> shown = choose(menu("menuRocket"), "Design name");
        QCOMPARE(shown.size(), 1);
        // Without format arguments the stage count comes back as "2." with a trailing point;
        // passing 'f' and 0, as the API test does, gives a plain "250".
        QCOMPARE(shown.at(0).plainText, QStringLiteral("Design: Skylark with 2. stages"));
        // The helper gives the menu text and the short title the same value, so this does not tell
        // which of them the viewer's title uses.
        QCOMPARE(shown.at(0).title, QStringLiteral("Orvex - Design name"));
    }

    void anHtmlReportIsShownAsHtml()
    {
        writePlugin(*m_f, "html.js",
                    reportPlugin("menuRocket", "Html report",
                                 "return '<h1>Parts</h1><p>Body &amp; fins</p>';",
                                 "OXreportFormat = OX.formatHTML;"));
        start();
        const QList<ShownReport> shown = choose(menu("menuRocket"), "Html report", "CTextReport");
        QCOMPARE(shown.size(), 1);
        // The line break between heading and paragraph and the decoded ampersand show that the
        // markup was parsed. A viewer treating it as plain text would show the tags.
        QCOMPARE(shown.at(0).plainText, QStringLiteral("Parts\nBody & fins"));
        QVERIFY(shown.at(0).html.contains(QStringLiteral("<h1")));
    }

    // A value of the design is text, whatever it holds: a text report shows it as written, and an
    // HTML report gets it escaped, so that no markup of the design is drawn or loaded.
    void valuesOfTheDesignAreShownAsWritten_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("body");
        QTest::newRow("text report") << "OX.formatTEXT" << "return 'Design: ' + getValue('rocket', 'Name');";
        QTest::newRow("HTML report") << "OX.formatHTML"
                                     << "return '<p>Design: ' + getValue('rocket', 'Name') + '</p>';";
    }
    void valuesOfTheDesignAreShownAsWritten()
    {
        QFETCH(QString, format);
        QFETCH(QString, body);
        const QString picture = orvextest::scratchDir("plugin-picture") + "/secret.png";
        // The picture really exists, so an image tag taken as markup would have something to load.
        QImage(8, 8, QImage::Format_RGB32).save(picture);
        writePlugin(*m_f, "name.js", reportPlugin("menuRocket", "Design name", body, "OXreportFormat = " + format + ";"));
        start();
        // Mixes an image tag, an entity that is already escaped and a bold tag. The entity must
        // still read "&amp;" in the report, which fails if the value is inserted without being
        // escaped.
        const QString name = "<img src=\"file://" + picture + "\"> &amp; <b>Kestrel</b>";
        m_f->rocket().setElementTextByName("Name", name);
        // Skips the nine characters of "OX.format", so "OX.formatHTML" gives a screenshot name
        // ending in "HTML".
        const QString screenshot = QStringLiteral("PluginReportOfAMarkedUpName-%1").arg(format.mid(9));
        const QList<ShownReport> shown = choose(menu("menuRocket"), "Design name", screenshot);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.at(0).plainText, "Design: " + name);
    }

    void scriptFailuresBecomeTheReport_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("expected"); // the start of the report
        // A result that is not a string is turned into text rather than refused.
        QTest::newRow("a number") << reportPlugin("menuRocket", "Entry", "return 42;") << "42";
        QTest::newRow("an exception in createReport")
            << reportPlugin("menuRocket", "Entry", "throw new Error('no motor');") << "Error: no motor";
        QTest::newRow("an unknown function")
            << reportPlugin("menuRocket", "Entry", "return missingFunction();") << "ReferenceError: ";
        // The variables are assigned before the throw, so the menu and the entry's text are known
        // although the script failed; the error appears when the entry is chosen.
        QTest::newRow("a top-level exception without createReport")
            << "var OXmenu = OX.menuRocket; var OXmenuText = 'Entry'; var OXscriptType = OX.scriptReport;\n"
               "if (typeof createReport == 'undefined') throw new Error('broken start');"
            << "Error: broken start";
    }
    void scriptFailuresBecomeTheReport()
    {
        QFETCH(QString, script);
        QFETCH(QString, expected);
        writePlugin(*m_f, "entry.js", script);
        start();
        const QList<ShownReport> shown = choose(menu("menuRocket"), "Entry");
        QCOMPARE(shown.size(), 1);
        // Compares just the start, leaving the wording and position that the script engine adds
        // open; on a mismatch the full report is printed.
        QVERIFY2(shown.at(0).plainText.startsWith(expected), qPrintable(shown.at(0).plainText));
    }

    // A script that does not parse runs none of its lines, so its request for the Simulation menu
    // is unknown. The entry falls back to the Rocket menu with the file name as its text.
    void aSyntaxErrorGivesAnEntryThatReportsIt()
    {
        writePlugin(*m_f, "broken.js", "var OXmenu = OX.menuSimulation;\nfunction createReport( {\n  return 1;\n}\n");
        start();
        QCOMPARE(pluginEntries(menu("menuRocket")), QStringList({"broken.js"}));
        const QList<ShownReport> shown = choose(menu("menuRocket"), "broken.js");
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.at(0).plainText.startsWith(QStringLiteral("SyntaxError: ")), qPrintable(shown.at(0).plainText));
        // The report closes with the file and line of the error; the broken function header is on
        // the second line of the script.
        QVERIFY(shown.at(0).plainText.endsWith(QStringLiteral("broken.js, line 2")));
    }

    // A script of the test type shows no report, and neither do report scripts placed in the File
    // or Export menu. Choosing them must not raise a prompt either.
    void entriesThatAreNoReportsDoNothing()
    {
        writePlugin(*m_f, "test.js", reportPlugin("menuRocket", "Test entry", "return 1;", "OXscriptType = OX.scriptTest;"));
        writePlugin(*m_f, "file.js", reportPlugin("menuFile", "File entry", "return 1;"));
        writePlugin(*m_f, "export.js",
                    reportPlugin("menuFile", "Export entry", "return 1;", "OXsubMenu = OX.menuExport;"));
        start();
        QCOMPARE(choose(menu("menuRocket"), "Test entry").size(), 0);
        QCOMPARE(choose(menu("fileMenu"), "File entry").size(), 0);
        QCOMPARE(choose(menu("menuExport"), "Export entry").size(), 0);
        QCOMPARE(m_f->prompts.calls().size(), 0);
    }

    void simulationSelectionRules_data()
    {
        QTest::addColumn<QList<int>>("rows");
        // A script expression pasted in as it stands, hence the inner quotes around 'other'.
        QTest::addColumn<QString>("sourceSelect");
        QTest::addColumn<QString>("warning"); // empty: the report runs
        const QString onlyOne = "You can only generate this report for one simulation at a time.";
        const QString select = "Please select the simulation that you wish to report on.\n"
                               "Click on the Flight simulations tab, and then on a simulation.";
        // Three settings times three selections give nine rows. A value that is neither constant
        // behaves like the multiple setting.
        for (const char *source : {"OX.sourcesingle", "OX.sourcemultiple", "'other'"}) {
            // Comparing through QByteArray compares the characters; two plain char pointers would
            // compare addresses.
            const bool single = QByteArray(source) == "OX.sourcesingle";
            // An empty selection is refused whatever the setting, while two rows are refused just
            // for the single one.
            QTest::addRow("none, %s", source) << QList<int>() << source << select;
            QTest::addRow("one, %s", source) << QList<int>({1}) << source << QString();
            QTest::addRow("two, %s", source) << QList<int>({0, 1}) << source << (single ? onlyOne : QString());
        }
    }
    void simulationSelectionRules()
    {
        QFETCH(QList<int>, rows);
        QFETCH(QString, sourceSelect);
        QFETCH(QString, warning);
        // The loop ends when setCurrentSimulation returns false. With two simulations selected,
        // indexes 0 and 1 succeed and 2 stops it.
        writePlugin(*m_f, "sims.js",
                    reportPlugin("menuSimulation", "Sim report",
                                 "var text = getSelectedSimulationCount() + ':';\n"
                                 "for (var i = 0; setCurrentSimulation(i); ++i)\n"
                                 "  text += ' ' + getValueWithUnits('simulation', 'MaxAltitude', 'f', 0, false);\n"
                                 "return text;",
                                 "OXsourceSelect = " + sourceSelect + ";"));
        start();
        showSimulations(rows);
        const QList<ShownReport> shown = choose(menu("menuSimulation"), "Sim report");
        if (warning.isEmpty()) {
            QCOMPARE(m_f->prompts.calls().size(), 0);
            QCOMPARE(shown.size(), 1);
            // Indexes count within the selection, not the table: with row 1 alone selected, index
            // 0 is the simulation of 250, giving "1: 250 m".
            QCOMPARE(shown.at(0).plainText, rows.size() == 1 ? QStringLiteral("1: 250 m")
                                                             : QStringLiteral("2: 100 m 250 m"));
        } else {
            // A refused run shows no viewer and exactly one message.
            QCOMPARE(shown.size(), 0);
            QCOMPARE(m_f->prompts.texts("message"), QStringList({warning}));
            QCOMPARE(m_f->prompts.titles(), QStringList({"Orvex"}));
        }
    }

    void theScriptApiSelectsSimulationsAndParts()
    {
        // Each call's result goes into one list joined with bars. The fin set gives a count of 1,
        // then the body tubes give 2, so a new selection replaces the old one. Passing false adds
        // instead, giving 3. The failing calls that follow return false and leave those three
        // parts selected, so index 3 is out of range and index 2 still works.
        writePlugin(*m_f, "api.js",
                    reportPlugin("menuRocket", "Api",
                                 "var r = [];\n"
                                 "r.push(selectAllSimulations());\n"
                                 "r.push(setCurrentSimulation(2), setCurrentSimulation(), setCurrentSimulation(0, 1));\n"
                                 "r.push(getValue('simulation', 'MaxAltitude', 'f', 0));\n"
                                 "r.push(setCurrentSimulation(1), getValue('simulation', 'MaxAltitude', 'f', 0, false));\n"
                                 "r.push(selectRocketParts(1, OX.FinSets), getSelectedRocketPartCount());\n"
                                 "r.push(selectRocketParts(1, OX.BodyTubes), getSelectedRocketPartCount());\n"
                                 "r.push(selectRocketParts(1, OX.FinSets, false), getSelectedRocketPartCount());\n"
                                 "r.push(selectRocketParts(0, OX.AllParts), getSelectedRocketPartCount());\n"
                                 "r.push(selectRocketParts(1), selectCurrentRocketPart(3), selectCurrentRocketPart(2));\n"
                                 "r.push(getValue('part', 'Name'));\n"
                                 "return r.join('|');"));
        start();
        m_f->controller->fileRead(ControllerFixture::design("single_stage_three_fins.rkt"));
        // Comes after the design is read, so that the two simulations belong to the loaded
        // document. No row is selected: the script makes its own selection.
        showSimulations({});
        const QList<ShownReport> shown = choose(menu("menuRocket"), "Api");
        QCOMPARE(shown.size(), 1);
        // The sustainer holds two body tubes and one fin set (counted in the design file); the
        // fin set is the third selected part after the two tubes.
        const QStringList expected = {"2", "false", "false", "false", "simulation.MaxAltitude Not found", "true", "250", "true", "1", "true", "2", "true", "3", "false", "3",
                                      "false", "false", "true", finSetName()};
        // Splitting at the bars turns the report back into single results, so a mismatch names the
        // index that differs.
        QCOMPARE(shown.at(0).plainText.split('|'), expected);
    }

    void everyRunStartsWithoutSelections()
    {
        // The sustainer holds six parts (nose cone, two body tubes, fin set, launch lug, parachute).
        writePlugin(*m_f, "first.js",
                    reportPlugin("menuRocket", "First",
                                 "selectAllSimulations(); setCurrentSimulation(0);\n"
                                 "selectRocketParts(1, OX.AllParts); selectCurrentRocketPart(0);\n"
                                 "return getSelectedSimulationCount() + ' ' + getSelectedRocketPartCount();"));
        writePlugin(*m_f, "second.js",
                    reportPlugin("menuRocket", "Second",
                                 "return getSelectedSimulationCount() + ' ' + getSelectedRocketPartCount() + ' '"
                                 " + getValue('part', 'Name') + ' ' + getValue('simulation', 'MaxAltitude');"));
        start();
        m_f->controller->fileRead(ControllerFixture::design("single_stage_three_fins.rkt"));
        showSimulations({});
        // Two simulations and six parts. value(0) gives an empty report if none was shown, so the
        // comparison fails instead of reading past the list.
        QCOMPARE(choose(menu("menuRocket"), "First").value(0).plainText, QStringLiteral("2 6"));
        CPluginController *host = m_f->controller->pluginController();
        // The host still holds the first script's choices after its run, so there is something to
        // clear. Hence the reset belongs to the start of the next run, not to the end of this one.
        QVERIFY(host->currentPart());
        QVERIFY(host->currentSimulation());
        QCOMPARE(choose(menu("menuRocket"), "Second").value(0).plainText,
                 QStringLiteral("0 0 part.Name Not found simulation.MaxAltitude Not found"));
    }

    // The constants are readable through OX, but the inherited deleteLater and close must be
    // undefined there; a script could otherwise close or delete the host object.
    void scriptsCannotReachTheHostsWidget()
    {
        writePlugin(*m_f, "host.js",
                    reportPlugin("menuRocket", "Host", "return typeof OX.deleteLater + ' ' + typeof OX.close"
                                                       " + ' ' + OX.menuRocket + ' ' + OX.AllParts + ' ' + OX.MototMounts;"));
        start();
        QCOMPARE(choose(menu("menuRocket"), "Host").value(0).plainText,
                 QStringLiteral("undefined undefined menuRocket -1 1"));
        QVERIFY(m_f->controller->pluginController());
    }

    // A plug-in's tool tip and What's This are shown as written, whatever markup they begin with.
    void aPluginsHelpTextsAreShownAsWritten_data()
    {
        QTest::addColumn<QString>("text");
        for (const markuptexts::MarkupText &markup : markuptexts::markupTexts())
            QTest::addRow("%s", markup.name) << markup.text;
    }
    void aPluginsHelpTextsAreShownAsWritten()
    {
        QFETCH(QString, text);
        QString plugin = reportPlugin("menuRocket", "Marked report", "return 1;");
        // The search includes the quotes, so just the two descriptor strings are swapped. The text
        // is inserted raw and must be valid inside a double-quoted script string.
        plugin.replace("\"tip\"", "\"" + text + "\"").replace("\"what\"", "\"" + text + "\"");
        writePlugin(*m_f, "marked.js", plugin);
        start();
        QAction *action = entry(menu("menuRocket"), "Marked report");
        QVERIFY(action);
        QCOMPARE(markuptexts::shownAs(action->toolTip()), text);
        QCOMPARE(markuptexts::shownAs(action->whatsThis()), text);
        // As the menu shows them.
        markuptexts::watchedPictureOpened();
        QToolTip::showText(QPoint(100, 100), action->toolTip());
        QLabel *tip = markuptexts::shownToolTip();
        QVERIFY(tip);
        QString why;
        QVERIFY2(markuptexts::showsAsWritten(*tip, text, why), qPrintable(why));
        // Hides the tip before the next pop-up is examined.
        QToolTip::hideText();
        QWhatsThis::showText(QPoint(100, 100), action->whatsThis());
        QWidget *page = nullptr;
        // Qt's What's This window is a private class, so it is found by class name among the
        // top-level widgets. The condition keeps an earlier match when a later widget does not
        // fit.
        for (QWidget *widget : QApplication::topLevelWidgets())
            page = widget->inherits("QWhatsThat") && widget->isVisible() ? widget : page;
        QVERIFY(page);
        // The page is not a label and can't go through the check used for the tool tip, so its
        // pixels are examined instead.
        QCOMPARE(markuptexts::redPixels(page->grab().toImage()), 0);
        QVERIFY(!markuptexts::watchedPictureOpened());
        QWhatsThis::hideText();
    }

private:
    // Reads the expected name from the loaded rocket, so the test does not repeat it. Unless stage
    // 1 holds exactly one fin set, the result is empty.
    QString finSetName()
    {
        CRocketPartArray parts;
        m_f->rocket().collectStageParts(1, parts, PartSelection::FinSets, true);
        QString name;
        if (parts.count() == 1)
            parts.at(0)->elementTextByName("Name", name);
        return name;
    }

};

// The .moc include that follows is needed because a class with Q_OBJECT is declared in a source
// file rather than a header.
ORVEX_TEST(TestScriptPlugins)
#include "tst_ScriptPlugins.moc"
