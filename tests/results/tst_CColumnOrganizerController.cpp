/*
 * Opens the column organizer on a real simulation table and checks the entries it lists and the
 * display list it stores. A display list is a string of column indices joined by '|', and the
 * page's name picks the one in use: simDisplayList for "simulations", recMotorsDisplayList for
 * "recommended_motors". Most tests go through organize(), which arms a driver, builds the
 * controller and returns once the dialog is closed. Settings are therefore changed before that
 * call, values collected inside the callback and compared afterwards.
 */
#include "TableFixture.h"

#include "common/ModalDriver.h"
#include "common/TestMain.h"
#include "results/CColumnOrganizerController.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

namespace {

QString screenshotPath(const QString &name)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    // Saving a pixmap creates no folder, so the path has to exist first.
    QDir().mkpath(folder);
    return QStringLiteral("%1/%2.png").arg(folder, name);
}

// Runs the organizer of the table; act works in the shown dialog, which is then closed with OK.
void organize(CSimulationTable &table, const std::function<void(ccolumnorganizerdlg &)> &act)
{
    // The driver has to be armed before the controller is built, because the constructor itself
    // runs the modal dialog and does not return until it closes. With the order swapped nothing
    // would press OK.
    ModalDriver driver = ModalDriver::on<ccolumnorganizerdlg>([&act](ccolumnorganizerdlg &dialog) {
        act(dialog);
        dialog.buttonBox->button(QDialogButtonBox::Ok)->click();
    });
    const CColumnOrganizerController organizer(&table, nullptr);
}

// Keeps the list's row order, so a comparison covers the order of the checked entries as well as
// the choice.
QStringList checkedTexts(const QListWidget &list)
{
    QStringList texts;
    for (int row = 0; row < list.count(); ++row)
        if (list.item(row)->checkState() == Qt::Checked)
            texts << list.item(row)->text();
    return texts;
}

QStringList headers(const CSimListColumn &columns, const QList<int> &indices)
{
    QStringList texts;
    for (int i : indices)
        texts << columns.column(i)->longHeader;
    return texts;
}

// A document of six simulations with varied results.
void fillDocument(TableFixture &f, bool recommended)
{
    const struct
    {
        const char *motors;
        double altitudeM;
        int state;
        bool verdict;
    } rows[] = {{"[TW-A8-3]", 61.2, 0, true},  {"[TW-B6-4]", 142.7, 1, true}, {"[TW-C6-5]", 251.0, 2, false},
                {"[TW-C6-7]", 248.3, 3, true}, {"[TW-D12-5]", 0, 4, false},  {"[TW-E9-6]", 0, 5, true}};
    // The results follow from the altitude: 61.2 gives a velocity of about 29.1, an apogee time of
    // 1.53 and a delay of 1.02, while the two rows with altitude 0 get zeros.
    for (const auto &row : rows) {
        CSimulation *s = f.add(QLatin1String(row.motors), row.altitudeM, recommended);
        s->setFinalState(row.state);
        s->setMaxVelocity(row.altitudeM / 2.1);
        s->setTimeToApogee(row.altitudeM / 40);
        s->setOptimalDelay(row.altitudeM / 60);
        s->setComments(QStringLiteral("Field day %1").arg(row.state + 1));
        s->setNinetyDegDanger(row.verdict);
    }
}

} // namespace

// The column organizer: the list it shows and the display list every change writes.
class TestCColumnOrganizerController : public QObject
{
    Q_OBJECT
private slots:
    void theShownColumnsComeFirstInDisplayOrder()
    {
        TableFixture f;
        QCOMPARE(f.global.simDisplayList, QString("0|1|2|13|3|4|5|7|22|8"));
        fillDocument(f, false);
        f.refresh();
        QStringList shown;
        QStringList all;
        bool titled = false;
        organize(*f.table, [&](ccolumnorganizerdlg &dialog) {
            titled = dialog.windowTitle() == QLatin1String("Column Organizer");
            dialog.grab().save(screenshotPath("ccolumnorganizerdlg"));
            shown = checkedTexts(*dialog.listWidget);
            for (int row = 0; row < dialog.listWidget->count(); ++row)
                all << dialog.listWidget->item(row)->text();
        });
        QVERIFY(titled);
        const CSimListColumn &columns = f.table->columns();
        // Column 13 stands between 2 and 3, which tells display order apart from index order.
        QCOMPARE(shown, headers(columns, {0, 1, 2, 13, 3, 4, 5, 7, 22, 8}));
        // The unchecked columns have to follow in ascending index order.
        QList<int> others;
        for (int i = 0; i < columns.columnCount(); ++i)
            if (!QList<int>({0, 1, 2, 13, 3, 4, 5, 7, 22, 8}).contains(i))
                others << i;
        QCOMPARE(all, shown + headers(columns, others));
        // Opening and closing changes nothing.
        QCOMPARE(f.global.simDisplayList, QString("0|1|2|13|3|4|5|7|22|8"));
    }

    void aDisplayListEntryThatIsNoNumberNamesTheFirstColumn()
    {
        TableFixture f;
        // The x reads as column 0 and 99 gives no checked entry, which leaves 0 and 4. Nothing is
        // changed in the dialog, so the stored text stays as it is.
        f.global.simDisplayList = QStringLiteral("x|4|99");
        QStringList shown;
        organize(*f.table, [&](ccolumnorganizerdlg &dialog) { shown = checkedTexts(*dialog.listWidget); });
        QCOMPARE(shown, headers(f.table->columns(), {0, 4}));
        QCOMPARE(f.global.simDisplayList, QString("x|4|99"));
    }

    void uncheckingEveryEntryStoresAnEmptyList()
    {
        TableFixture f;
        f.add("[A8R]");
        f.refresh();
        organize(*f.table, [](ccolumnorganizerdlg &dialog) {
            for (int row = 0; row < dialog.listWidget->count(); ++row)
                dialog.listWidget->item(row)->setCheckState(Qt::Unchecked);
        });
        QCOMPARE(f.global.simDisplayList, QString());
        // An empty list reads as column 0, as every list entry that is no number does.
        QCOMPARE(f.table->shownColumns(), QVector<int>{0});
    }

    void aCheckAppliesAtOnce()
    {
        TableFixture f;
        f.global.simDisplayList = QStringLiteral("3");
        f.add("[A8R]");
        f.refresh();
        QStringList during;
        organize(*f.table, [&](ccolumnorganizerdlg &dialog) {
            const QString comments = f.table->columns().column(17)->longHeader;
            dialog.listWidget->findItems(comments, Qt::MatchExactly).first()->setCheckState(Qt::Checked);
            // Read while the dialog is still open, so the result cannot come from OK. The table
            // reports 3 columns although the list names two: the count is not the number of list
            // entries.
            during << f.global.simDisplayList << QString::number(f.table->columnCount());
        });
        QCOMPARE(during, QStringList({"3|17", "3"}));
    }

    void aDropStoresTheNewOrder()
    {
        TableFixture f(QStringLiteral("recommended_motors"));
        f.global.recMotorsDisplayList = QStringLiteral("27|2|14");
        organize(*f.table, [](ccolumnorganizerdlg &dialog) {
            QListWidget &list = *dialog.listWidget;
            // takeItem hands the entry over and insertItem gives it back to the list: 14 moves
            // from row 2 to row 0, which turns 27|2|14 into 14|27|2.
            list.insertItem(0, list.takeItem(2));
            // Moving items by code is no drop, so the signal that makes the organizer store the
            // order is sent by hand.
            emit dialog.listWidget->itemDropped();
        });
        QCOMPARE(f.global.recMotorsDisplayList, QString("14|27|2"));
        QCOMPARE(f.global.simDisplayList, QString("0|1|2|13|3|4|5|7|22|8"));
    }

    void theHeaderMenuOrganizesItsOwnTable()
    {
        TableFixture f(QStringLiteral("recommended_motors"));
        f.global.recMotorsDisplayList = QStringLiteral("27|2|14");
        // The menu blocks inside sendEvent, so the key press is queued beforehand and runs in the
        // menu's own event loop. If no menu is open, the parent below stays null and the test
        // fails.
        QTimer::singleShot(0, [] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            menu->setActiveAction(menu->actions().first());
            QTest::keyClick(menu, Qt::Key_Return);
        });
        QWidget *parent = nullptr;
        ModalDriver organizer = ModalDriver::on<ccolumnorganizerdlg>([&parent](ccolumnorganizerdlg &dialog) {
            parent = dialog.parentWidget();
            // Row 0 is column 27, so unchecking it leaves 2|14.
            dialog.listWidget->item(0)->setCheckState(Qt::Unchecked);
            dialog.buttonBox->button(QDialogButtonBox::Ok)->click();
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(5, 5));
        QApplication::sendEvent(f.table->horizontalHeader(), &event);
        QCOMPARE(parent, static_cast<QWidget *>(f.table));
        QCOMPARE(f.global.recMotorsDisplayList, QString("2|14"));
        QCOMPARE(f.global.simDisplayList, QString("0|1|2|13|3|4|5|7|22|8"));
    }

    void bothTablesFilledFromADocument_data()
    {
        QTest::addColumn<QString>("page");
        QTest::newRow("simulations") << "simulations";
        QTest::newRow("recommended motors") << "recommended_motors";
    }
    void bothTablesFilledFromADocument()
    {
        QFETCH(QString, page);
        TableFixture f(page);
        fillDocument(f, page == "recommended_motors");
        auto *layout = new QVBoxLayout(&f.page);
        layout->addWidget(f.table);
        f.page.resize(1100, 300);
        f.page.show();
        f.refresh();
        QVERIFY(QTest::qWaitForWindowExposed(&f.page));
        QCOMPARE(f.table->rowCount(), 6);
        f.page.grab().save(screenshotPath("CSimulationTable-" + page));
    }
};

// The moc file is included after the class because Q_OBJECT is used in a source file; without it
// the class's meta-object would be missing at link time.
ORVEX_TEST(TestCColumnOrganizerController)
#include "tst_CColumnOrganizerController.moc"
