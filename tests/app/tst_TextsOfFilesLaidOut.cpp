#include "SimulationFixture.h"
#include "common/OutsideTools.h"
#include "common/ShapedText.h"

#include "appstate/OrvexRefresh.h"
#include "design/CRocketPartTree.h"
#include "foundation/widgets/GraphPaper.h"
#include "results/AmbrixPlot.h"
#include "results/QwtPlotManager.h"
#include "simulation/CKMLReader.h"
#include "drawing/CExport2DImage.h"
#include "model/CRocketPart.h"
#include "motors/CEngineSet.h"
#include "svg/widgets/QzanView.h"

#include <QAction>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <functional>

namespace {

// The names a file may give: a letter with 999,000 combining marks, a million letters, and a million
// characters of right-to-left overrides nested in each other.
enum class Name { Marks, Letters, Overrides };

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
};

// The example design with the rocket's name, or the nose cone's, replaced by the name.
QString designNamed(const QString &folder, const QString &name, bool part)
{
    QFile file(ControllerFixture::design(QStringLiteral("single_stage_three_fins.rkt")));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QString xml = QString::fromUtf8(file.readAll());
    const QString was = part ? QStringLiteral("<Name>Nose cone</Name>") : QStringLiteral("<Name>Single stage, three fins</Name>");
    xml.replace(was, QStringLiteral("<Name>") + name + QStringLiteral("</Name>"));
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

// The text of the first cell of the row that begins as the name does.
QString cellOfName(const QTableWidget &table, const QString &name)
{
    for (int column = 0; column < table.columnCount(); ++column) {
        const QTableWidgetItem *cell = table.item(0, column);
        if (cell && cell->text().startsWith(name.left(3)))
            return cell->text();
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
        QTest::addColumn<int>("name");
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
        };
        const struct
        {
            const char *text;
            Name name;
        } names[] = {{"999,000 marks", Name::Marks}, {"1 M letters", Name::Letters}, {"overrides", Name::Overrides}};
        for (const auto &place : places) {
            for (const auto &name : names)
                QTest::addRow("%s, %s", place.text, name.text) << int(place.place) << int(name.name);
        }
    }
    void aNameIsLaidOutBounded()
    {
        QFETCH(int, place);
        QFETCH(int, name);
        const QString text = hostileName(Name(name));
        SimulationFixture f;
        f.window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.window()));
        QTemporaryDir dir(orvextest::scratchDir("fileTexts") + "/XXXXXX");
        const shaped::Count shaped(kShapedCeiling);
        QString shown; // the text as the place shows it, where the test can read it
        switch (Place(place)) {
        case Place::DrawingHeader:
        case Place::ComponentTree: {
            const bool part = Place(place) == Place::ComponentTree;
            f.controller->fileRead(designNamed(dir.path(), text, part));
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
            if (Place(place) == Place::DrawingImage) {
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
        if (!shown.isEmpty()) {
            QVERIFY2(shown.contains(QStringLiteral("(cut: the whole text holds")), qPrintable(shown.left(40).toHtmlEscaped()));
            QVERIFY2(mostMarksOnALetter(shown) <= 8, qPrintable(QString::number(mostMarksOnALetter(shown))));
        }
        if (Place(place) == Place::DrawingHeader && Name(name) == Name::Marks)
            QVERIFY(orvextest::saveScreenshot(f.window().grab().toImage(), QStringLiteral("NameOfMarks.png")));
    }
};

ORVEX_TEST(TestTextsOfFilesLaidOut)
#include "tst_TextsOfFilesLaidOut.moc"
