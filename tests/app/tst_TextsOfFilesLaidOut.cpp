#include "SimulationFixture.h"
#include "common/OutsideTools.h"
#include "common/ShapedText.h"

#include "appstate/OrvexRefresh.h"
#include "common/ModalDriver.h"
#include "dbtools/COXDatabaseEditDlg.h"
#include "dbtools/COXDatabaseTable.h"
#include "dbtools/CPresetsDatabaseController.h"
#include "dbtools/OXDatabaseSelect.h"
#include "dbtools/OXDatabaseSelectController.h"
#include "design/CComponentEditor.h"
#include "design/CRocketDesignController.h"
#include "design/CRocketPartTree.h"
#include "foundation/widgets/GraphPaper.h"
#include "results/AmbrixPlot.h"
#include "results/QwtPlotManager.h"
#include "simulation/CKMLReader.h"
#include "drawing/CExport2DImage.h"
#include "drawing/CPrintSelectionController.h"
#include "drawing/CPrintSelectionDialog.h"
#include "model/CRocketPart.h"
#include "motors/CEngine.h"
#include "motors/CEngineDatabase.h"
#include "motors/CEngineSet.h"
#include "motors/CPartsDatabase.h"
#include "simulation/SimulationDefinition.h"
#include "svg/widgets/QzanView.h"
#include "tarvel/MainScreen.h"
#include "tarvel/TarvelController.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// The names a file may give: a letter with 999,000 combining marks, a million letters, and a million
// characters of right-to-left overrides nested in each other.
enum class Name { Marks, Letters, Overrides };

const struct
{
    const char *label;
    Name name;
} kNames[] = {{"999,000 marks", Name::Marks}, {"1 M letters", Name::Letters}, {"overrides", Name::Overrides}};

QString hostileName(Name name)
{
    switch (name) {
    case Name::Marks:
        return QLatin1Char('a') + QString(999000, QChar(0x0301));
    case Name::Letters:
        return QString(1000000, QLatin1Char('K'));
    case Name::Overrides:
        return (QChar(0x202E) + QStringLiteral("Kes")).repeated(250000);
    }
    return QString();
}

// The shaper's work for the places that show one name: no text reaches it longer than a bounded name
// with its note (Qt hands it a longer text in pieces of 4,096 characters), and all it shapes stays
// well under one name. Past the ceiling the shaper is no longer called.
constexpr qint64 kLongestShaped = 1100;
constexpr qint64 kShapedCharacters = 200000;
constexpr qint64 kShapedCeiling = 400000;

// The places where a text of a file is measured or painted.
enum class Place {
    DrawingHeader,   // the design's name heading the main window's 2-D view
    DrawingLoadout,  // a motor's designation in its text block
    DrawingImage,    // the 2-D image export, which paints the drawing
    ComponentTree,   // a part's name in the component tree
    SimulationRow,   // a simulation's name in the simulation list
    PluginMenu,      // a plug-in's menu text in the Rocket menu
    RecentFiles,     // a name of the recent-files list of the settings
    KmlSite,         // a placemark's name, imported as the launch site's, in its field
    GraphTitle,      // a graph's title and axis label on the graph paper (a motor's curves)
    PlotTitle,       // a plot's title and axis titles (the design's name, the graph file's titles)
    CatalogueGrid,   // a catalogue row in Rocket > Edit database, open for editing: its cells, fields and material list
    CatalogueSelect, // a catalogue row in the select-from-database dialog
    LaunchSiteList,  // a launch site's name in the list of launch-site presets
    EditorMaterial,  // a part's material in its editor's material list
    TarvelCode,      // a motor's designation in tarvel's motor table
    TarvelMaker,     // a motor's maker in tarvel's manufacturer box
    PrintTemplates,  // a part's name in the print dialog's list of templates
};

// Whether the place reads a design or the plug-ins: a window reads them once.
bool windowPerName(Place place)
{
    switch (place) {
    case Place::DrawingHeader:
    case Place::DrawingLoadout:
    case Place::DrawingImage:
    case Place::ComponentTree:
    case Place::PluginMenu:
    case Place::EditorMaterial:
    case Place::PrintTemplates:
        return true;
    default:
        return false;
    }
}

// A catalogue reads lines of at most 65,536 characters: its name is as much of the file's name as a
// line holds twice beside the record's other fields.
constexpr int kCatalogueName = 30000;

// A file of the program's data folder, removed when it goes.
struct DataFile
{
    DataFile(const COrvexGlobal &global, const QString &name, const QByteArray &bytes) : path(global.dataFilePath(name))
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }
    ~DataFile() { QFile::remove(path); }
    DataFile(const DataFile &) = delete;
    DataFile &operator=(const DataFile &) = delete;
    const QString path;
};

// An Orvex motor file of one motor whose maker, or designation, is the name.
QByteArray motorFileNamed(const QString &name, bool maker)
{
    const QByteArray named = name.toUtf8();
    return "<engine-database>\n  <engine-list>\n    <engine mfg=\"" + (maker ? named : QByteArray("KST")) + "\" code=\""
        + (maker ? QByteArray("K20") : named) + "\" dia=\"29\" len=\"124\">\n      <data>\n"
        + "        <eng-data t=\"0.5\" f=\"20\" m=\"0\" cg=\"62\"/>\n      </data>\n    </engine>\n  </engine-list>\n"
        + "</engine-database>\n";
}

// The example design with the text of an element replaced by the name: the rocket's name, the nose
// cone's or the balsa parts' material.
enum class Named { Rocket, NoseCone, Material };

QString designNamed(const QString &folder, const QString &name, Named named)
{
    QFile file(ControllerFixture::design(QStringLiteral("single_stage_three_fins.rkt")));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QString xml = QString::fromUtf8(file.readAll());
    const struct
    {
        Named named;
        const char *element;
        const char *was;
    } elements[] = {{Named::Rocket, "Name", "Single stage, three fins"},
                    {Named::NoseCone, "Name", "Nose cone"},
                    {Named::Material, "Material", "Balsa"}};
    for (const auto &element : elements) {
        if (element.named != named)
            continue;
        const auto tagged = [&element](const QString &text) {
            return QStringLiteral("<%1>%2</%1>").arg(QLatin1String(element.element), text);
        };
        xml.replace(tagged(QLatin1String(element.was)), tagged(name));
    }
    const QString path = folder + QStringLiteral("/named.rkt");
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(xml.toUtf8()) < 0)
        return QString();
    return path;
}

QString pluginNamed(const QString &name)
{
    return QStringLiteral("var OXmenu = OX.menuRocket;\nvar OXsubMenu = \"\";\nvar OXmenuText = \"%1\";\n"
                          "var OXtoolTip = \"\";\nvar OXwhatsThis = \"\";\nvar OXshortTitle = \"Named\";\n"
                          "var OXdataSource = OX.dataRocket;\nvar OXsourceSelect = OX.sourcemultiple;\n"
                          "var OXscriptType = OX.scriptReport;\nvar OXreportFormat = OX.formatTEXT;\n"
                          "function createReport() {\nreturn 1;\n}\n")
        .arg(name);
}

// A menu as the user opens it.
void openAndPaint(QMenu &menu)
{
    menu.popup(QPoint(0, 0));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    menu.grab();
    menu.hide();
}

// The most combining marks in a row in the text: a letter's marks, which the shaper works through as
// one cluster.
int mostMarksOnALetter(const QString &text)
{
    int most = 0;
    int marks = 0;
    for (const uint character : text.toUcs4()) {
        const QChar::Category category = QChar::category(character);
        const bool mark = category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
            || category == QChar::Mark_Enclosing;
        marks = mark ? marks + 1 : 0;
        most = std::max(most, marks);
    }
    return most;
}

// The widget on the pages of the tabs and stacks that hold it.
void bringIntoView(QWidget *widget)
{
    for (QWidget *child = widget; child && child->parentWidget(); child = child->parentWidget()) {
        if (auto *stack = qobject_cast<QStackedWidget *>(child->parentWidget()))
            stack->setCurrentWidget(child);
    }
}

// The text of the first cell that begins as the name does.
QString cellOfName(const QTableWidget &table, const QString &name)
{
    for (int row = 0; row < table.rowCount(); ++row) {
        for (int column = 0; column < table.columnCount(); ++column) {
            const QTableWidgetItem *cell = table.item(row, column);
            if (cell && cell->text().startsWith(name.left(3)))
                return cell->text();
        }
    }
    return QString();
}

} // namespace

// A text of a file (a name of a design, a part, a simulation, a motor, a plug-in's menu text, a recent
// file) is bounded in characters and in marks on each letter before it is measured or painted: the
// shaper gets a bounded text, however long the file's text is, and the window stays responsive.
class TestTextsOfFilesLaidOut : public QObject
{
    Q_OBJECT
private slots:
    void aNameIsLaidOutBounded_data()
    {
        QTest::addColumn<int>("place");
        const struct
        {
            const char *text;
            Place place;
        } places[] = {
            {"2-D view header", Place::DrawingHeader},   {"2-D text block motor", Place::DrawingLoadout},
            {"2-D image export", Place::DrawingImage},   {"component tree", Place::ComponentTree},
            {"simulation row", Place::SimulationRow},    {"plug-in menu", Place::PluginMenu},
            {"recent files menu", Place::RecentFiles},   {"KML site name", Place::KmlSite},
            {"graph title", Place::GraphTitle},          {"plot title", Place::PlotTitle},
            {"catalogue grid", Place::CatalogueGrid},    {"catalogue select", Place::CatalogueSelect},
            {"launch site list", Place::LaunchSiteList}, {"editor material", Place::EditorMaterial},
            {"tarvel motor table", Place::TarvelCode},   {"tarvel maker", Place::TarvelMaker},
            {"print templates", Place::PrintTemplates},
        };
        for (const auto &place : places)
            QTest::newRow(place.text) << int(place.place);
    }
    // Each of the names in turn; a place that reads a design or the plug-ins does so in a window of its
    // own, the others share one.
    void aNameIsLaidOutBounded()
    {
        QFETCH(int, place);
        std::unique_ptr<SimulationFixture> f;
        for (const auto &[label, name] : kNames) {
            if (!f || windowPerName(Place(place))) {
                f.reset();
                f = std::make_unique<SimulationFixture>();
                f->window().show();
                QVERIFY(QTest::qWaitForWindowExposed(&f->window()));
            }
            layOut(*f, Place(place), name);
            if (QTest::currentTestFailed()) {
                qInfo("The name was the one of %s.", label);
                return;
            }
        }
    }

private:
    static void layOut(SimulationFixture &f, Place place, Name name)
    {
        const QString text = hostileName(name);
        QTemporaryDir dir(orvextest::scratchDir("fileTexts") + "/XXXXXX");
        const shaped::Count shaped(kShapedCeiling);
        QString shown; // the text as the place shows it, where the test can read it
        int whole = 0; // where the place shows the name alone, the characters of the whole name it was given
        switch (place) {
        case Place::DrawingHeader:
        case Place::ComponentTree: {
            const bool part = place == Place::ComponentTree;
            f.controller->fileRead(designNamed(dir.path(), text, part ? Named::NoseCone : Named::Rocket));
            QCOMPARE(f.controller->lastFileResult(), 0);
            f.window().view2DWidget->grab();
            bringIntoView(f.window().rocket_comp_tree);
            f.window().rocket_comp_tree->expandAll();
            f.window().rocket_comp_tree->grab();
            if (part) {
                shown = f.window().rocket_comp_tree->topLevelItem(0)->child(0)->text(0);
                break;
            }
            // The design's field shows the name cut; left as shown, the name stays whole.
            shown = f.window().rocket_Name_edit->text();
            emit f.window().rocket_Name_edit->editingFinished();
            QCOMPARE(f.rocket().name().size(), text.size());
            break;
        }
        case Place::DrawingLoadout:
        case Place::DrawingImage: {
            QVERIFY(f.openSingleStage());
            CBodyTube *mount = SimulationFixture::tubeNamed(f.rocket().stage3Parts(), "Motor mount");
            QVERIFY(mount);
            CEngineSet set = *mount->engineSet();
            set.setEngineCode(text);
            mount->applyLoadout(set);
            f.controller->forceRefresh(OX::Refresh_All);
            f.window().view2DWidget->grab();
            if (place == Place::DrawingImage) {
                const QString path = dir.path() + QStringLiteral("/drawing.png");
                CExport2DImage exporter;
                exporter.setDefaultExtension(QStringLiteral(".png"));
                QVERIFY(exporter.Setup(&f.rocket(), dir.path() + QStringLiteral("/named.rkt"), path));
                QVERIFY(exporter.DoConversion());
                QVERIFY(!QImage(path).isNull());
            }
            break;
        }
        case Place::SimulationRow:
            QVERIFY(f.addRow(text));
            bringIntoView(&f.table());
            f.table().grab();
            shown = cellOfName(f.table(), text);
            break;
        case Place::PluginMenu: {
            const QString folder = f.global->userDataFolder + QStringLiteral("plugins");
            QDir(folder).removeRecursively();
            QDir().mkpath(folder);
            QFile plugin(folder + QStringLiteral("/named.js"));
            QVERIFY(plugin.open(QIODevice::WriteOnly));
            plugin.write(pluginNamed(text).toUtf8());
            plugin.close();
            f.controller->startupProcess();
            QDir(folder).removeRecursively();
            auto *menu = f.window().findChild<QMenu *>(QStringLiteral("menuRocket"));
            openAndPaint(*menu);
            shown = menu->actions().constLast()->text();
            break;
        }
        case Place::RecentFiles:
            f.global->mruList = QStringLiteral("/tmp/") + text + QStringLiteral(".rkt|/tmp/kestrel.rkt");
            f.controller->setupRecentFilesMenu();
            openAndPaint(*f.window().fileOpenRecentMenu);
            shown = f.window().fileOpenRecentMenu->actions().constFirst()->text();
            break;
        case Place::KmlSite: {
            const QString path = dir.path() + QStringLiteral("/site.kml");
            QFile kml(path);
            QVERIFY(kml.open(QIODevice::WriteOnly));
            kml.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?><kml xmlns=\"http://www.opengis.net/kml/2.2\"><Document>"
                      "<Placemark><name>" + text.toUtf8() + "</name><Point><coordinates>-105.1,40.2,1600</coordinates>"
                      "</Point></Placemark></Document></kml>");
            kml.close();
            CKMLReader reader;
            QCOMPARE(reader.readPlacemarks(path), 0);
            QLineEdit field(reader.name);
            field.show();
            QVERIFY(QTest::qWaitForWindowExposed(&field));
            field.grab();
            shown = field.text();
            break;
        }
        case Place::PlotTitle: {
            AmbrixPlot plot;
            QwtPlotManager manager;
            manager.setTitle(text);
            manager.setXAxisTitle(text);
            manager.attachToPlot(&plot);
            plot.resize(600, 400);
            plot.show();
            QVERIFY(QTest::qWaitForWindowExposed(&plot));
            plot.grab();
            shown = plot.title().text();
            break;
        }
        case Place::CatalogueGrid:
        case Place::CatalogueSelect: {
            const QByteArray name = text.left(kCatalogueName).toUtf8();
            whole = kCatalogueName;
            const DataFile tubes(*f.global, QStringLiteral("BTDATA.CSV"),
                                 "Mfg,PartNo,Desc,Units,ID,OD,Length,Material\n" + name + ",KT-1,Kestrel tube,mm,24.1,25.4,457,"
                                     + name + "\n");
            if (place == Place::CatalogueGrid) {
                // The row open for editing: its fields and its material's list show the name too.
                ModalDriver driver = ModalDriver::on<COXDatabaseEditDlg>([&shown](COXDatabaseEditDlg &editor) {
                    QCOMPARE(editor.databaseTable->rowCount(), 1);
                    editor.databaseTable->selectRow(0);
                    QTest::mouseClick(editor.buttonEdit, Qt::LeftButton);
                    editor.grab();
                    shown = editor.databaseTable->item(0, 0)->text();
                    editor.reject();
                });
                f.window().findChild<QAction *>(QStringLiteral("rocketEditBody_tubesAction"))->trigger();
                break;
            }
            CPartsDatabase parts(tubes.path);
            OXDatabaseSelectController select(&f.window());
            select.dialog()->table->setPartsDatabase(&parts);
            select.dialog()->table->buildColumns();
            ModalDriver driver([&shown, &select](QDialog &dialog) {
                dialog.grab();
                QTableWidgetItem *row = select.dialog()->table->item(0, 0);
                QVERIFY(row);
                shown = row->text();
                select.recordSelected(row);
            });
            QCOMPARE(select.execDialog(), 1);
            QCOMPARE(select.selection(), 0);
            break;
        }
        case Place::LaunchSiteList: {
            // A launch site is chosen by its whole name.
            const QString name = text.left(kCatalogueName);
            whole = kCatalogueName;
            SimulationDefinition definition;
            QString site;
            definition.launchSiteToString(site);
            const DataFile sites(*f.global, f.global->databaseName(QStringLiteral("LaunchSiteDatabase")),
                                 "Name,Data\n" + name.toUtf8() + "," + site.toUtf8() + "\n");
            CPresetsDatabaseController presets;
            presets.setPresetKind(&f.window(), QStringLiteral("LaunchSiteDatabase"), &definition);
            ModalDriver driver([&shown, name](QDialog &dialog) {
                auto *table = dialog.findChild<COXDatabaseTable *>();
                QVERIFY(table && table->rowCount() == 1);
                QVERIFY(orvextest::saveScreenshot(dialog.grab().toImage(),
                                                  QStringLiteral("launch-site-list-%1.png").arg(name.at(0).unicode(), 0, 16)));
                shown = table->item(0, 0)->text();
                emit table->itemDoubleClicked(table->item(0, 0));
            });
            presets.choosePresetData();
            QCOMPARE(presets.name().size(), name.size());
            QVERIFY(presets.name() == name);
            break;
        }
        case Place::EditorMaterial: {
            whole = text.size();
            // The nose cone's editor shows its material in the list; left as shown, it stays whole.
            f.controller->fileRead(designNamed(dir.path(), text, Named::Material));
            QCOMPARE(f.controller->lastFileResult(), 0);
            CRocketPart *nose = f.rocket().stage3Parts().first();
            CRocketDesignController *design = f.controller->designController();
            design->refreshComponentTree();
            QVERIFY(design->partTree()->selectNode(0, nose));
            design->editSelected();
            CComponentEditor *editor = design->editor();
            QVERIFY(editor);
            editor->dialog()->grab();
            auto *materials = editor->dialog()->findChild<QComboBox *>(QStringLiteral("compMaterialCombo"));
            QVERIFY(materials);
            shown = materials->currentText();
            editor->dialog()->findChild<QPushButton *>(QStringLiteral("okButton"))->click();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCOMPARE(nose->material().size(), text.size());
            QVERIFY(nose->material() == text);
            break;
        }
        case Place::TarvelCode:
        case Place::TarvelMaker: {
            whole = text.size();
            const bool maker = place == Place::TarvelMaker;
            const QString path = dir.path() + QStringLiteral("/named.oxe");
            QFile motors(path);
            QVERIFY(motors.open(QIODevice::WriteOnly));
            motors.write(motorFileNamed(text, maker));
            motors.close();
            TarvelController tarvel;
            MainScreen screen;
            screen.show();
            QVERIFY(QTest::qWaitForWindowExposed(&screen));
            tarvel.attach(qApp, &screen);
            QVERIFY(tarvel.openFile(path));
            screen.m_EngineTable->selectRow(0);
            screen.grab();
            shown = maker ? screen.engMfgCombo->currentText() : screen.m_EngineTable->item(0, 0)->text();
            // Left as shown, the names stay whole.
            tarvel.storeEngineEdits();
            const CEngine &motor = *tarvel.database()->engines().constFirst();
            QVERIFY((maker ? motor.manufacturer() : motor.code()) == text);
            break;
        }
        case Place::PrintTemplates: {
            whole = text.size();
            f.controller->fileRead(designNamed(dir.path(), text, Named::NoseCone));
            QCOMPARE(f.controller->lastFileResult(), 0);
            CPrintSelectionController print;
            ModalDriver driver([&shown, &print](QDialog &dialog) {
                dialog.grab();
                for (int row = 0; row < print.dialog()->templateTable->rowCount() && shown.isEmpty(); ++row) {
                    const QString name = print.dialog()->templateTable->item(row, 1)->text();
                    if (name.startsWith(QLatin1Char('a')) || name.startsWith(QLatin1Char('K')) || name.startsWith(QChar(0x202E)))
                        shown = name;
                }
                dialog.reject();
            });
            QCOMPARE(print.showDialog(&f.window(), &f.rocket()), 0);
            break;
        }
        case Place::GraphTitle: {
            GraphPaper paper;
            paper.setTitle(text);
            paper.setYAxisLabel(text);
            paper.resize(600, 400);
            paper.show();
            QVERIFY(QTest::qWaitForWindowExposed(&paper));
            paper.grab();
            shown = paper.title();
            break;
        }
        }
        QVERIFY2(shaped.longest() <= kLongestShaped, qPrintable(QString::number(shaped.longest())));
        QVERIFY2(shaped.characters() <= kShapedCharacters, qPrintable(QString::number(shaped.characters())));
        // Every place but the drawing's text block shows the name where the test reads it.
        QCOMPARE(shown.isEmpty(), place == Place::DrawingLoadout || place == Place::DrawingImage);
        if (!shown.isEmpty()) {
            // The name given now, not one given before.
            QVERIFY(shown.contains(text.left(3)));
            const QString note = whole > 0 ? QStringLiteral("(cut: the whole text holds %1 characters)").arg(whole)
                                           : QStringLiteral("(cut: the whole text holds");
            QVERIFY2(shown.contains(note), qPrintable(shown.right(60).toHtmlEscaped()));
            QVERIFY2(mostMarksOnALetter(shown) <= 8, qPrintable(QString::number(mostMarksOnALetter(shown))));
        }
        if (place == Place::DrawingHeader && name == Name::Marks)
            QVERIFY(orvextest::saveScreenshot(f.window().grab().toImage(), QStringLiteral("NameOfMarks.png")));
    }
};

ORVEX_TEST(TestTextsOfFilesLaidOut)
#include "tst_TextsOfFilesLaidOut.moc"
