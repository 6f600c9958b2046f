#include "ControllerFixture.h"
#include "LoopbackUpdateServer.h"
#include "UpdateFixture.h"
#include "common/HandedMarkup.h"
#include "common/HostileMarkup.h"
#include "common/LaidOutText.h"
#include "common/OutsideTools.h"
#include "common/ShapedText.h"

#include "app/COXUpdateController.h"
#include "app/COXUpdateDlg.h"

#include <QAction>
#include <QMenu>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

using namespace updatefixture;

namespace {

// What the layout of a shown text may take at most: the change list's view, and a tool tip or a What's
// This page.
constexpr int kViewCharacters = 40000;
constexpr int kViewBlocks = 4000;
constexpr int kTipCharacters = 5000;
constexpr int kTipBlocks = 300;
// The blocks of a change list whose markup nests or holds many cells: one for every 20 characters
// of the 32,000 kept, and the note.
constexpr int kNestedViewBlocks = 32000 / 20 + 1;
// The shaper is no longer called past this many characters: a layout without a bound ends at once.
constexpr qint64 kShownShapedCeiling = 2000000;

// The places that show a text of the update server or of a file.
enum class ShownPlace {
    ChangeListParagraph, // the change list, one paragraph
    ChangeListLines,     // the change list, one short item after the other
    PluginToolTip,       // a plug-in's tool tip, as its file gives it
    PluginWhatsThis,     // its What's This
};

// A change list of at least that many bytes.
QByteArray changeList(ShownPlace place, int bytes)
{
    if (place == ShownPlace::ChangeListParagraph) {
        const QByteArray words = "Faster fin flutter check for every stage. ";
        return "<p>" + words.repeated(bytes / words.size() + 1) + "</p>";
    }
    const QByteArray item = "<li>Faster fin flutter check</li>\n";
    return "<h2>Orvex 11.0.2</h2><ul>" + item.repeated(bytes / item.size() + 1) + "</ul>";
}

// A report plug-in of the Rocket menu whose tool tip and What's This are texts of that many
// characters the script makes.
QString longTextsPlugin(int characters)
{
    return QStringLiteral("var text = 'Kestrel motors wait for their paperwork. ';\n"
                          "while (text.length < %1) text = text + text;\n"
                          "text = text.substring(0, %1);\n"
                          "var OXmenu = OX.menuRocket;\nvar OXsubMenu = \"\";\nvar OXmenuText = \"Long texts\";\n"
                          "var OXtoolTip = text;\nvar OXwhatsThis = text;\nvar OXshortTitle = \"Long texts\";\n"
                          "var OXdataSource = OX.dataRocket;\nvar OXsourceSelect = OX.sourcemultiple;\n"
                          "var OXscriptType = OX.scriptReport;\nvar OXreportFormat = OX.formatTEXT;\n"
                          "function createReport() {\nreturn 1;\n}\n")
        .arg(characters);
}

QAction *pluginEntry(ControllerFixture &f)
{
    for (QAction *action : f.window().findChild<QMenu *>(QStringLiteral("menuRocket"))->actions()) {
        if (action->text() == QLatin1String("Long texts"))
            return action;
    }
    return nullptr;
}

// An update server that publishes a newer release with the change list, and the installation of an
// older one that asks it.
struct ReleaseWithChanges
{
    explicit ReleaseWithChanges(const QByteArray &changes)
    {
        publishRelease(server);
        server.serve(kChangesPath, changes);
        global.installRoot = dir.path() + "/Orvex/";
        global.userDataFolder = dir.path() + "/user/";
        global.updateDownloadURL = server.host();
        QDir().mkpath(global.userDataFolder + "UpdateDownloads");
        writeFile(global.installRoot + "orvexpro.version", stampXml(11, 0, 1, 7));
    }
    QTemporaryDir dir{orvextest::scratchDir("updatetexts") + "/XXXXXX"};
    LoopbackUpdateServer server;
    COrvexGlobal global;
};

} // namespace

// A text of the update server or of a file is shown cut to a bound, saying so: however long it is,
// the layout of what is shown stays within a budget of characters and blocks, and the window that
// shows it opens at once.
class TestTextsShownBounded : public QObject
{
    Q_OBJECT
private slots:
    void aTextIsShownCut_data()
    {
        QTest::addColumn<int>("place");
        QTest::addColumn<int>("bytes");
        const struct
        {
            const char *name;
            ShownPlace place;
        } places[] = {
            {"change list, one paragraph", ShownPlace::ChangeListParagraph},
            {"change list, lines", ShownPlace::ChangeListLines},
            {"plug-in tool tip", ShownPlace::PluginToolTip},
            {"plug-in What's This", ShownPlace::PluginWhatsThis},
        };
        for (const auto &place : places) {
            for (const int megabytes : {4, 20})
                QTest::addRow("%s, %d MB", place.name, megabytes) << int(place.place) << megabytes * 1024 * 1024;
        }
    }
    void aTextIsShownCut()
    {
        QFETCH(int, place);
        QFETCH(int, bytes);
        const ShownPlace at = ShownPlace(place);
        if (at == ShownPlace::ChangeListParagraph || at == ShownPlace::ChangeListLines)
            changeListIsShownCut(at, bytes);
        else
            pluginTextIsShownCut(at, bytes);
    }

    // A change list of markup that nests (tables in tables, lists in lists, quotes in quotes) or holds
    // 10,000 table cells is shown within a bound of its structure, counted before anything is laid out:
    // the blocks, the tables in tables and the levels of indentation of the view's document. Shown, the
    // dialog's layout hands the shaper each character a few times at most.
    void aNestedChangeListIsLaidOutBounded_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QString>("text"); // shown, in order
        const QByteArray item = "Faster fin flutter check";
        // 740 bytes: 28 tables, each in a cell of the one before.
        const QByteArray tables = "<h2>Orvex 11.0.2</h2>" + QByteArray("<table border=1><tr><td>").repeated(28) + "<b>" + item
            + "</b> for the Kestrel, the Wrenfield Starter and every club rocket of the season";
        QTest::newRow("28 nested tables") << tables << QString("Orvex 11.0.2\n" + item);
        QTest::newRow("nested lists") << ("<ul><li>" + item).repeated(4000) << QString(item + "\n" + item);
        QTest::newRow("nested quotes") << ("<blockquote>" + item).repeated(4000) << QString(item + "\n" + item);
        const QByteArray row = "<tr>" + QByteArray("<td>K</td>").repeated(10) + "</tr>";
        QTest::newRow("10,000 cells") << "<table>" + row.repeated(1000) + "</table>" << QString("K   K   K\n") + "K   K";
        // 3,307 bytes, and the 930 rows the 32,000 characters kept hold.
        QTest::newRow("100 rows of colspan 99,999") << hostilemarkup::spannedRows(100, 99999).toUtf8() << QString("x\nx");
        QTest::newRow("930 rows of colspan 99,999") << hostilemarkup::spannedRows(930, 99999).toUtf8() << QString("x\nx");
        QTest::newRow("a row of 100 cells of colspan 65,535")
            << "<table><tr>" + QByteArray("<td colspan=65535>x</td>").repeated(100) + "</tr></table>" << QString("x   x   x");
        QTest::newRow("100 rows of rowspan 99,999") << hostilemarkup::spannedRows(100, 0, 99999).toUtf8() << QString("x\nx");
    }
    void aNestedChangeListIsLaidOutBounded()
    {
        QFETCH(QByteArray, page);
        QFETCH(QString, text);
        const ReleaseWithChanges release(page);
        COXUpdateController controller;
        {
            // Qt's rich-text reading is handed no table cell: a table read whole is not read.
            const handed::Count handedMarkup(0);
            controller.checkForUpdates();
            QCOMPARE(handedMarkup.cells(), 0);
            QVERIFY2(handedMarkup.characters() <= 2 * std::min<qint64>(page.size(), 32000) + 1000,
                     qPrintable(QStringLiteral("%1 characters of markup handed").arg(handedMarkup.characters())));
        }
        QVERIFY(controller.updateAvailable());
        COXUpdateDlg &dialog = *controller.dialog();
        QTextDocument &shown = *dialog.changeListText->document();
        const laidout::Work work = laidout::ofDocument(shown);
        QString why;
        QVERIFY2(laidout::within(work, kViewCharacters, kNestedViewBlocks, why), qPrintable(why));
        const laidout::Nesting nesting = laidout::nestingOf(shown);
        QVERIFY2(nesting.tables <= 3 && nesting.indents <= 8,
                 qPrintable(QStringLiteral("tables %1 deep, indented %2 levels").arg(nesting.tables).arg(nesting.indents)));
        QVERIFY2(work.shown.contains(text), qPrintable(work.shown.left(300)));
        const shaped::Count count(kShownShapedCeiling);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QImage image = dialog.grab().toImage();
        QVERIFY2(count.characters() <= 4 * work.characters + 20000,
                 qPrintable(QStringLiteral("%1 characters shaped for %2").arg(count.characters()).arg(work.characters)));
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(", ", "-").replace(' ', '-');
        QVERIFY(orvextest::saveScreenshot(image, QStringLiteral("ChangeListNested-%1.png").arg(tag)));
    }

    // A change list of ordinary markup (headings, lists, emphasis, links, paragraphs and breaks) looks
    // in the update manager as Qt draws its markup read whole: the view's picture is the same.
    void anOrdinaryChangeListLooksAsWritten_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::newRow("headings and lists")
            << QByteArray("<h2>Orvex 11.0.2</h2>\n<ul>\n<li>Faster fin flutter check</li>\n<li>Motor chooser keeps its "
                          "filters</li>\n</ul>\n<h3>Fixed</h3>\n<ol><li>Kestrel pods <b>separate</b> again</li>"
                          "<li>Wrenfield Starter <i>drawn</i> whole</li></ol>");
        QTest::newRow("paragraphs, emphasis and links")
            << QByteArray("<html><body><h1>What is new</h1><p>Read the <a href=\"https://updates.invalid/notes\">release "
                          "notes</a> before you <strong>install</strong>.<br>Two lines, <em>one</em> paragraph.</p>"
                          "<p>Club rockets of the season: <u>Kestrel</u>, <b><i>Wrenfield</i></b> &amp; Dart.</p>"
                          "<ul><li>Lists<ul><li>in lists</li></ul></li><li>and back</li></ul></body></html>");
    }
    void anOrdinaryChangeListLooksAsWritten()
    {
        QFETCH(QByteArray, page);
        const ReleaseWithChanges release(page);
        COXUpdateController controller;
        controller.checkForUpdates();
        QVERIFY(controller.updateAvailable());
        COXUpdateDlg &dialog = *controller.dialog();
        // The view as high as the whole change list.
        QTextEdit &view = *dialog.changeListText;
        view.setFixedSize(560, 480);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(view.document()->size().height() < view.viewport()->height());
        view.verticalScrollBar()->setValue(0);
        const QImage shown = view.grab().toImage();
        // The same view with the markup read whole, as the manager showed it before it was reduced.
        view.setHtml(QString::fromUtf8(page));
        view.verticalScrollBar()->setValue(0);
        const QImage asWritten = view.grab().toImage();
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(", ", "-").replace(' ', '-');
        QVERIFY(orvextest::saveScreenshot(shown, QStringLiteral("ChangeListOrdinary-%1.png").arg(tag)));
        QVERIFY(orvextest::saveScreenshot(asWritten, QStringLiteral("ChangeListOrdinary-%1-as-written.png").arg(tag)));
        QCOMPARE(shown.size(), asWritten.size());
        int differing = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x)
                differing += shown.pixel(x, y) != asWritten.pixel(x, y);
        }
        QCOMPARE(differing, 0);
    }

private:
    // The update server publishes a newer release with the change list; the client takes a change
    // list of 4 MB at most, and the dialog says why it shows none of a larger one.
    void changeListIsShownCut(ShownPlace at, int bytes)
    {
        const QByteArray page = changeList(at, bytes).left(bytes);
        const ReleaseWithChanges release(page);
        COXUpdateController controller;
        controller.checkForUpdates();
        QVERIFY(controller.updateAvailable());
        COXUpdateDlg &dialog = *controller.dialog();
        const laidout::Work work = laidout::ofDocument(*dialog.changeListText->document());
        QString why;
        QVERIFY2(laidout::within(work, kViewCharacters, kViewBlocks, why), qPrintable(why));
        if (page.size() <= 4 * 1024 * 1024) {
            QVERIFY2(work.shown.startsWith(at == ShownPlace::ChangeListLines ? "Orvex 11.0.2\nFaster fin flutter check\n"
                                                                              : "Faster fin flutter check for every"),
                     qPrintable(work.shown.left(300)));
            QVERIFY2(laidout::cutFrom(work.shown) >= page.size(), qPrintable(work.shown.right(300)));
        } else {
            QCOMPARE(work.shown, QString("The list of changes could not be fetched: reply too large (more than 4 MB)"));
        }
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(", ", "-").replace(' ', '-');
        QVERIFY(orvextest::saveScreenshot(dialog.grab().toImage(),
                                          QStringLiteral("ChangeListCut-%1-%2.png").arg(tag, QGuiApplication::platformName())));
    }

    // A plug-in of the user's plugins folder gives its menu entry a tool tip and a What's This page.
    void pluginTextIsShownCut(ShownPlace at, int characters)
    {
        ControllerFixture f;
        const QString folder = f.global->userDataFolder + QStringLiteral("plugins");
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        writeFile(folder + "/long.js", longTextsPlugin(characters).toUtf8());
        f.start().startupProcess();
        QAction *action = pluginEntry(f);
        QVERIFY(action);
        const QString text = at == ShownPlace::PluginToolTip ? action->toolTip() : action->whatsThis();
        QDir(folder).removeRecursively();
        const laidout::Work work = laidout::of(text, Qt::AutoText);
        QString why;
        QVERIFY2(laidout::within(work, kTipCharacters, kTipBlocks, why), qPrintable(why));
        QVERIFY2(work.shown.startsWith("Kestrel motors wait for their paperwork."), qPrintable(work.shown.left(300)));
        QCOMPARE(laidout::cutFrom(work.shown), qint64(characters));
    }
};

ORVEX_TEST(TestTextsShownBounded)
#include "tst_TextsShownBounded.moc"
