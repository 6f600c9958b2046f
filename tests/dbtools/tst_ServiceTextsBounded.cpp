#include "SelectorFixture.h"
#include "common/LaidOutText.h"
#include "common/MarkupTexts.h"
#include "common/ModalDriver.h"
#include "common/TestMain.h"

#include <QListWidget>
#include <QTest>
#include <QTextLayout>

namespace {

const QString kBoundedSearchPath = QStringLiteral("/servlets/search");
const QString kBoundedDownloadPath = QStringLiteral("/servlets/download");

// What the layout of a shown text may take at most: a message box's text, and a line of the search
// results (a manufacturer's and a designation's names).
constexpr int kBoxCharacters = 20000;
constexpr int kBoxBlocks = 2000;
constexpr int kLineCharacters = 2500;

// The places that show a text of the online motor database.
enum class Place {
    SearchStatisticsError,    // the service's error in the search statistics
    SearchStatisticsCriteria, // the criteria it echoes there
    DownloadRefused,          // the error of a download reply, in the selector
    UpdateDownloadRefused,    // the same in the automatic motor update
    UpdateSearchError,        // the service's error of the automatic update's search
    SearchResultName,         // a manufacturer's name in the search results
};

// A text of the service of at least that many bytes: words in one paragraph.
QString serviceText(int bytes)
{
    const QString words = QStringLiteral("Kestrel motors wait for their paperwork. ");
    return words.repeated(bytes / words.size() + 1);
}

// An echoed criterion with a value of a thousand characters.
const QByteArray kCriterion = "<criterion><name>impulse-class</name><value>"
    + QByteArray("K motors only. ").repeated(67) + "</value><matches>3</matches><error>too many</error></criterion>";

// The criteria a reply of that many bytes of them echoes.
int criteriaCount(int bytes)
{
    return bytes / kCriterion.size() + 1;
}

QByteArray statisticsReply(const QString &error, int criteriaBytes)
{
    QByteArray criteria;
    if (criteriaBytes > 0)
        criteria = "<criteria>" + kCriterion.repeated(criteriaCount(criteriaBytes)) + "</criteria>";
    return "<search-response><error>" + error.toUtf8() + "</error>" + criteria + "<results/></search-response>";
}

QByteArray oneMotor()
{
    return searchReply({{23, "Acme", "Q3", "18", "Testing Board"}});
}

// Searches, and downloads every result when asked to, in the selector's dialog; then runs the look
// while the dialog is open.
void searchInTheSelector(CEngineDatabaseSelectorController &selector, bool download,
                         const std::function<void(CEngineDatabaseSelectorDlg &)> &look)
{
    ModalDriver driver([&selector, download, &look](QDialog &) {
        CEngineDatabaseSelectorDlg &form = *selector.dialog();
        form.tcoStartSearchButton->click();
        if (download) {
            form.searchResultsList->selectAll();
            form.tcoDownloadEnginesButton->click();
        }
        look(form);
    });
    selector.execDialog(nullptr);
}

// A client that takes replies of up to 32 MB, with a deadline that only ends a hang.
std::unique_ptr<CEngineDatabaseSelectorController> patientSelector(bool automatic)
{
    auto selector = std::make_unique<CEngineDatabaseSelectorController>(automatic);
    selector->client().setTimeout(10 * 60 * 1000);
    return selector;
}

} // namespace

// A text of the online motor database is shown cut to a bound, saying so: however long the service
// makes it (its replies may hold 32 MB), the layout of what is shown stays within a budget of
// characters and blocks, and the window that shows it opens at once. A function for each place that
// shows such a text, with a row for each size.
class TestServiceTextsBounded : public QObject
{
    Q_OBJECT
private slots:
    void theSearchStatisticsErrorIsShownCut_data() { sizes(); }
    void theSearchStatisticsErrorIsShownCut()
    {
        showsCut(Place::SearchStatisticsError, "127.0.0.1 - Search statistics");
    }

    void theSearchStatisticsCriteriaAreShownCut_data() { sizes(); }
    void theSearchStatisticsCriteriaAreShownCut()
    {
        showsCut(Place::SearchStatisticsCriteria, "127.0.0.1 - Search statistics");
    }

    void aRefusedDownloadIsShownCut_data() { sizes(); }
    void aRefusedDownloadIsShownCut() { showsCut(Place::DownloadRefused, "Engine data download"); }

    void aRefusedAutomaticDownloadIsShownCut_data() { sizes(); }
    void aRefusedAutomaticDownloadIsShownCut() { showsCut(Place::UpdateDownloadRefused, "Engine data download"); }

    void theAutomaticSearchsErrorIsShownCut_data() { sizes(); }
    void theAutomaticSearchsErrorIsShownCut() { showsCut(Place::UpdateSearchError, "Auto Engine Update"); }

    void aManufacturersNameIsShownCut_data() { sizes(); }
    void aManufacturersNameIsShownCut() { showsCut(Place::SearchResultName, QString()); }

private:
    void sizes()
    {
        QTest::addColumn<int>("bytes");
        for (const int megabytes : {4, 20})
            QTest::addRow("%d MB", megabytes) << megabytes * 1024 * 1024;
    }

    // The text of the size at the place: shown in the box of that title, or in the search results.
    void showsCut(Place at, const QString &title)
    {
        QFETCH(int, bytes);
        const bool automatic = at == Place::UpdateDownloadRefused || at == Place::UpdateSearchError;
        std::unique_ptr<SelectorFixture> f =
            automatic ? std::make_unique<UpdateFixture>() : std::make_unique<SelectorFixture>();
        if (automatic)
            f->global.setEngineUpdateSelectorFactory([] { return patientSelector(true); });
        const QString text = serviceText(bytes);
        switch (at) {
        case Place::SearchStatisticsError:
        case Place::UpdateSearchError:
            f->server.serve(kBoundedSearchPath, statisticsReply(text, 0));
            break;
        case Place::SearchStatisticsCriteria:
            f->server.serve(kBoundedSearchPath, statisticsReply(QString(), bytes));
            break;
        case Place::DownloadRefused:
        case Place::UpdateDownloadRefused:
            f->server.serve(kBoundedSearchPath, oneMotor());
            f->server.serve(kBoundedDownloadPath,
                            "<download-response><error>" + text.toUtf8() + "</error></download-response>");
            break;
        case Place::SearchResultName:
            f->server.serve(kBoundedSearchPath, "<search-response><results><result><motor-id>7</motor-id><manufacturer>"
                                                    + text.toUtf8() + "</manufacturer><designation>F10</designation>"
                                                    + "<diameter>18</diameter></result></results></search-response>");
            break;
        }
        const QString tag = QStringLiteral("%1-%2").arg(QString::fromLatin1(QTest::currentTestFunction()),
                                                        QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-'));
        markuptexts::ShownBoxes shown(QStringLiteral("ServiceTextBounded-") + tag);
        laidout::Work work;
        int results = -1;
        if (automatic) {
            f->global.forceAutoEngineUpdate();
        } else {
            const std::unique_ptr<CEngineDatabaseSelectorController> selector = patientSelector(false);
            searchInTheSelector(*selector, at == Place::DownloadRefused, [&](CEngineDatabaseSelectorDlg &form) {
                results = form.searchResultsList->count();
                if (results > 0)
                    work = laidout::of(form.searchResultsList->item(0)->text(), Qt::PlainText);
            });
        }

        QString why;
        if (at == Place::SearchResultName) {
            QCOMPARE(results, 1);
            QVERIFY2(laidout::within(work, kLineCharacters, 1, why), qPrintable(why));
        } else {
            QStringList titles;
            for (const markuptexts::ShownBoxes::Box &box : shown.boxes)
                titles << box.title;
            const int index = titles.indexOf(title);
            QVERIFY2(index >= 0, qPrintable(titles.join(" | ")));
            const markuptexts::ShownBoxes::Box &box = shown.boxes.at(index);
            work = laidout::of(box.text, box.richText ? Qt::RichText : Qt::PlainText);
            QVERIFY2(laidout::within(work, kBoxCharacters, kBoxBlocks, why), qPrintable(why));
        }
        // What is shown begins as the service's text does, and says it was cut from a text at least as
        // long as that: the service's text, or the statistics of all its criteria, each with its name,
        // value, match count and error.
        const QString start = at == Place::SearchStatisticsCriteria ? QStringLiteral("impulse-class") : text.left(200);
        QVERIFY2(work.shown.contains(start), qPrintable(work.shown.left(2000)));
        const qint64 whole = at == Place::SearchStatisticsCriteria
            ? qint64(criteriaCount(bytes)) * (QString("impulse-classMatched: 3too many").size() + 67 * 15)
            : bytes;
        QVERIFY2(laidout::cutFrom(work.shown) >= whole, qPrintable(work.shown.right(300)));
    }
};

ORVEX_TEST(TestServiceTextsBounded)
#include "tst_ServiceTextsBounded.moc"
