#include "BuiltProgram.h"
#include "common/TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMap>
#include <QRegularExpression>
#include <QTest>
#include <QTextDocument>
#include <QTextBrowser>

namespace {

QString sourceRoot()
{
    return QDir(QStringLiteral(ORVEX_TEST_SOURCE "/../..")).absolutePath();
}

QString sourcePages()
{
    return sourceRoot() + QStringLiteral("/data/help/");
}

// Where the built program opens its help pages.
QString programPages()
{
    return builtProgramFolder() + QStringLiteral("Doc/html-orvex/");
}

QString textOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QStringList pageNames()
{
    return QDir(sourcePages()).entryList({QStringLiteral("*.htm")}, QDir::Files, QDir::Name);
}

// The program's source files below the folder: every C++ file and form, outside the tests and the
// build folders of the source tree's top.
QStringList programSources(const QString &folder, bool top)
{
    QStringList files;
    const QDir dir(folder);
    for (const QString &name : dir.entryList({"*.cpp", "*.h", "*.ui"}, QDir::Files))
        files << dir.filePath(name);
    for (const QString &name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (!top || (name != QLatin1String("tests") && name != QLatin1String("build")))
            files << programSources(dir.filePath(name), false);
    return files;
}

// Every help topic the program can ask for, with a file that names it. A topic is named where a help
// call takes it as a literal (setHelpTopic("..."), showHelpPage(QStringLiteral("...")), ...) or where a
// constant whose name ends in HelpTopic(s) or HelpPage(s) holds it or a table of them.
QMap<QString, QString> askedTopics()
{
    static const QRegularExpression call(
        QStringLiteral("\\b\\w*[Hh]elp(?:Topic|Page)\\w*\\s*\\(\\s*(?:(?:QStringLiteral|QLatin1String|QString::fromLatin1)\\s*\\(\\s*)?\"([^\"]*)\""));
    static const QRegularExpression constant(
        QStringLiteral("\\b\\w*[Hh]elp(?:Topic|Page)s?\\s*(?:\\[\\s*\\])?\\s*=\\s*(\\{[^;]*\\}|\"[^\"]*\")"));
    static const QRegularExpression literal(QStringLiteral("\"([^\"]*)\""));
    QMap<QString, QString> topics;
    for (const QString &path : programSources(sourceRoot(), true)) {
        const QString text = textOf(path);
        const QString where = QDir(sourceRoot()).relativeFilePath(path);
        for (auto it = call.globalMatch(text); it.hasNext();)
            topics.insert(it.next().captured(1), where);
        for (auto it = constant.globalMatch(text); it.hasNext();) {
            const QString value = it.next().captured(1);
            for (auto inner = literal.globalMatch(value); inner.hasNext();)
                topics.insert(inner.next().captured(1), where);
        }
    }
    return topics;
}

QStringList linksOf(const QString &page)
{
    static const QRegularExpression href(QStringLiteral("href=\"([^\"]+)\""));
    QStringList links;
    for (auto it = href.globalMatch(page); it.hasNext();)
        links << it.next().captured(1);
    return links;
}

} // namespace

// Every help topic that the program's windows ask for has a page of our own, shipped beside the
// program, and the pages hang together.
class TestHelpPages : public QObject
{
    Q_OBJECT
private slots:
    // The scan finds the topics of each kind of window: the help menus, the component editors and
    // their shared pages, the set-up dialog, the preferences, the plot and print dialogs.
    void theScanFindsTheTopicsOfEveryKindOfWindow_data()
    {
        QTest::addColumn<QString>("topic");
        for (const char *topic :
             {"index", "overview1", "Introduction", "design_componentscreens", "design_bodytube", "Design_InsideTube",
              "Design_CenteringRing", "Design_TubeCoupler", "Design_color", "Design_texture", "Design_MotorMounts",
              "dofSim_EngineLoadout", "dofSim_Uncertainties", "dofSim_PropertiesOverview", "SettingsOverview",
              "Simulation_GraphSelectionScree", "Printing_PrintingOptions"})
            QTest::newRow(topic) << QString::fromLatin1(topic);
    }
    void theScanFindsTheTopicsOfEveryKindOfWindow()
    {
        QFETCH(QString, topic);
        QVERIFY2(askedTopics().contains(topic), qPrintable(topic));
    }

    void everyTopicAskedForHasAShippedPage()
    {
        const QMap<QString, QString> topics = askedTopics();
        QStringList missing;
        for (auto it = topics.cbegin(); it != topics.cend(); ++it) {
            QVERIFY2(QRegularExpression(QStringLiteral("^\\w+$")).match(it.key()).hasMatch(), qPrintable(it.key()));
            const QString page = it.key() + QStringLiteral(".htm");
            if (!QFileInfo(sourcePages() + page).isFile() || !QFileInfo(programPages() + page).isFile())
                missing << QStringLiteral("%1 (asked for in %2)").arg(page, it.value());
        }
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("No page for: ") + missing.join(QStringLiteral(", "))));
    }

    // The program's folder holds the pages of data/help and nothing else.
    void theProgramFolderHoldsTheShippedPages()
    {
        const QStringList filters{QStringLiteral("*.htm"), QStringLiteral("*.css")};
        QCOMPARE(QDir(programPages()).entryList(filters, QDir::Files, QDir::Name),
                 QDir(sourcePages()).entryList(filters, QDir::Files, QDir::Name));
    }

    void everyPageUsesTheStyleSheetAndLinksToShippedPages_data()
    {
        QTest::addColumn<QString>("page");
        for (const QString &page : pageNames())
            QTest::newRow(qPrintable(page)) << page;
    }
    void everyPageUsesTheStyleSheetAndLinksToShippedPages()
    {
        QFETCH(QString, page);
        const QString text = textOf(sourcePages() + page);
        QVERIFY(QRegularExpression(QStringLiteral("<title>[^<]+</title>")).match(text).hasMatch());
        QVERIFY(QRegularExpression(QStringLiteral("<h1>[^<]+</h1>")).match(text).hasMatch());
        QVERIFY(text.contains(QStringLiteral("<link rel=\"stylesheet\" type=\"text/css\" href=\"help.css\">")));
        const QStringList links = linksOf(text);
        QVERIFY(links.contains(QStringLiteral("index.htm")));
        for (const QString &link : links) {
            const QString target = link.section(QLatin1Char('#'), 0, 0);
            QVERIFY2(QFileInfo(sourcePages() + target).isFile(), qPrintable(link));
        }
    }

    void theIndexListsEveryPage()
    {
        const QStringList links = linksOf(textOf(sourcePages() + QStringLiteral("index.htm")));
        for (const QString &page : pageNames())
            QVERIFY2(page == QLatin1String("index.htm") || links.contains(page), qPrintable(page));
    }

    // Each page as a text browser shows it, with its style sheet, for a look at the screenshots.
    void thePagesRenderWithTheirTitle_data() { everyPageUsesTheStyleSheetAndLinksToShippedPages_data(); }
    void thePagesRenderWithTheirTitle()
    {
        QFETCH(QString, page);
        QTextBrowser browser;
        browser.resize(760, 900);
        browser.setSource(QUrl::fromLocalFile(programPages() + page));
        const QString title =
            QRegularExpression(QStringLiteral("<title>([^<]+)</title>")).match(textOf(programPages() + page)).captured(1);
        QCOMPARE(browser.documentTitle(), title);
        QVERIFY(browser.toPlainText().startsWith(QStringLiteral("Index")));
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
        QDir().mkpath(folder);
        // Tall enough for the whole page.
        browser.document()->setTextWidth(browser.viewport()->width());
        browser.resize(760, qMin(int(browser.document()->size().height()) + 40, 6000));
        browser.show();
        QVERIFY(QTest::qWaitForWindowExposed(&browser));
        QVERIFY(browser.grab().save(
            QStringLiteral("%1/help-%2-%3.png").arg(folder, QFileInfo(page).baseName(), QGuiApplication::platformName())));
    }
};

ORVEX_TEST(TestHelpPages)
#include "tst_HelpPages.moc"
