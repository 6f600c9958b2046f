#include "SelectorFixture.h"
#include "common/MarkupTexts.h"
#include "common/ModalDriver.h"
#include "common/TestMain.h"

#include <QTest>

namespace {

const QString kBoxesSearchPath = QStringLiteral("/servlets/search");
const QString kBoxesDownloadPath = QStringLiteral("/servlets/download");
const QString kRefusal = QStringLiteral("The online motor database sent no engine data. Its reason:");

// The ways a text of the online motor database reaches a box.
enum class Path {
    SearchStatistics,       // the error and the echoed criteria of a search reply
    DownloadRefused,        // the error of a download reply in the selector
    AutomaticUpdateRefused, // the same in the automatic motor update
};

// The text as an XML text node holds it.
QByteArray inXml(const QString &text)
{
    return text.toHtmlEscaped().toUtf8();
}

QByteArray statisticsReply(const QString &text)
{
    return "<search-response><error>" + inXml(text) + "</error><criteria><matches>0</matches><criterion><name>"
        + inXml(text) + "</name><value>" + inXml(text) + "</value><matches>0</matches><error>" + inXml(text)
        + "</error></criterion></criteria><results/></search-response>";
}

QByteArray refusedDownload(const QString &text)
{
    return "<download-response><error>" + inXml(text) + "</error></download-response>";
}

// Searches, and downloads every result when asked to, in the selector's dialog.
void searchInTheSelector(bool download)
{
    CEngineDatabaseSelectorController selector;
    ModalDriver driver([&selector, download](QDialog &) {
        CEngineDatabaseSelectorDlg &form = *selector.dialog();
        form.tcoStartSearchButton->click();
        if (!download)
            return;
        form.searchResultsList->selectAll();
        form.tcoDownloadEnginesButton->click();
    });
    selector.execDialog(nullptr);
}

} // namespace

// Whatever markup a text of the online motor database begins with, the boxes show it as written and
// load no picture it names: as plain text after a first line of ours, or escaped in a document the
// program composed.
class TestServiceTextsInBoxes : public QObject
{
    Q_OBJECT
private slots:
    void aServiceTextIsShownAsWritten_data()
    {
        QTest::addColumn<int>("path");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");     // of the box that shows the text
        QTest::addColumn<QString>("firstLine"); // of that box; empty for a document
        for (const markuptexts::MarkupText &markup : markuptexts::markupTexts()) {
            QTest::addRow("search statistics, %s", markup.name)
                << int(Path::SearchStatistics) << markup.text << "127.0.0.1 - Search statistics" << QString();
            QTest::addRow("download refused, %s", markup.name)
                << int(Path::DownloadRefused) << markup.text << "Engine data download" << kRefusal;
            QTest::addRow("automatic update refused, %s", markup.name)
                << int(Path::AutomaticUpdateRefused) << markup.text << "Engine data download" << kRefusal;
        }
    }
    void aServiceTextIsShownAsWritten()
    {
        QFETCH(int, path);
        QFETCH(QString, text);
        QFETCH(QString, title);
        QFETCH(QString, firstLine);
        const bool automatic = Path(path) == Path::AutomaticUpdateRefused;
        std::unique_ptr<SelectorFixture> f =
            automatic ? std::make_unique<UpdateFixture>() : std::make_unique<SelectorFixture>();
        if (Path(path) == Path::SearchStatistics)
            f->server.serve(kBoxesSearchPath, statisticsReply(text));
        else
            f->server.serve(kBoxesSearchPath, searchReply({{23, "Acme", "Q3", "18", "Testing Board"}}));
        f->server.serve(kBoxesDownloadPath, refusedDownload(text));
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(", ", "-").replace(' ', '-');
        markuptexts::ShownBoxes shown(QStringLiteral("ServiceText-") + tag);
        if (automatic)
            f->global.forceAutoEngineUpdate();
        else
            searchInTheSelector(Path(path) == Path::DownloadRefused);

        QStringList titles;
        for (const markuptexts::ShownBoxes::Box &box : shown.boxes) {
            titles << box.title;
            QVERIFY2(box.redPixels == 0, qPrintable(box.title));
        }
        const int index = titles.indexOf(title);
        QVERIFY2(index >= 0, qPrintable(titles.join(" | ")));
        const markuptexts::ShownBoxes::Box &box = shown.boxes.at(index);
        QVERIFY2(box.plainText.contains(text), qPrintable(box.plainText));
        if (firstLine.isEmpty()) {
            QVERIFY(box.richText);
        } else {
            QVERIFY(!box.richText);
            QCOMPARE(box.text, firstLine + "\n" + text);
        }
        QVERIFY(!QFile::exists(f->motor("Acme_Q3.eng")));
    }
};

ORVEX_TEST(TestServiceTextsInBoxes)
#include "tst_ServiceTextsInBoxes.moc"
