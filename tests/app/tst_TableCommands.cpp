/*
 * Opens the context menu of a simulation table, picks an entry from it by its text and checks the
 * result: a CSV file in one test, the stored column lists in the other. Each test fills the tables
 * with addRow and forceRefresh, then queues the menu choice and the prompt answer or dialog
 * driver. The call of displayContextMenu comes last, because it opens the menu that the queued
 * choice waits for.
 */
#include "SimulationFixture.h"

#include "common/ModalDriver.h"
#include "results/CColumnOrganizerController.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Chooses the entry of that text in the next popup menu.
void chooseInNextMenu(const QString &text)
{
    // The zero timer fires once an event loop runs, which is to be the menu's own, so this has to
    // be called before the menu is opened. The text is captured by value because this function has
    // returned by then.
    QTimer::singleShot(0, [text] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction *action : menu->actions())
            if (action->text() == text)
                menu->setActiveAction(action);
        QTest::keyClick(menu, Qt::Key_Return);
    });
}

} // namespace

// The simulation tables' context menu in the running program: CSV export and the column organizer
// go through the controller's operation codes.
class TestTableCommands : public QObject
{
    Q_OBJECT
private slots:
    void exportTableWritesTheCsvOfItsTable_data()
    {
        QTest::addColumn<bool>("recommended");
        QTest::newRow("simulations") << false;
        QTest::newRow("recommended motors") << true;
    }
    void exportTableWritesTheCsvOfItsTable()
    {
        QFETCH(bool, recommended);
        SimulationFixture f;
        // Two column codes give the two columns of the expected header, Simulation and Engines
        // loaded.
        f.global->simDisplayList = f.global->recMotorsDisplayList = QStringLiteral("0|3");
        f.addRow(QStringLiteral("[TW-A8-3]"))->setRecommendedMotor(recommended);
        f.controller->forceRefresh(0x0FFFFFFF);
        CSimulationTable *table = recommended ? f.window().recommended_motors_list : f.window().simulation_list;
        QCOMPARE(table->rowCount(), 1);
        table->setCurrentCell(0, 0);
        const QString file = f.global->userDataFolder + QStringLiteral("exported.csv");
        f.prompts.answer(file);
        chooseInNextMenu(QStringLiteral("Export Table ..."));
        table->displayContextMenu(QPoint(4, 4));
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // The recommended table shows the motor without its last part: [TW-A8-3] is written as
        // [TW-A8].
        const QString motors = recommended ? QStringLiteral("[TW-A8]") : QStringLiteral("[TW-A8-3]");
        QCOMPARE(QString::fromUtf8(written.readAll()), "Simulation,Engines loaded,\n0," + motors + ",\n");
    }

    void organizeColumnsOpensTheOrganizerOfTheSimulationsTable()
    {
        SimulationFixture f;
        f.addRow(QStringLiteral("[TW-A8-3]"))->setRecommendedMotor(true);
        f.controller->forceRefresh(0x0FFFFFFF);
        CSimulationTable *table = f.window().recommended_motors_list;
        table->setCurrentCell(0, 0);
        QString organized;
        chooseInNextMenu(QStringLiteral("Organize Columns ..."));
        ModalDriver organizer = ModalDriver::on<ccolumnorganizerdlg>([&organized](ccolumnorganizerdlg &dialog) {
            organized = dialog.listWidget->item(0)->text();
            // With the first entry unchecked, the list expected below begins at 1 and has no 0 in
            // it.
            dialog.listWidget->item(0)->setCheckState(Qt::Unchecked);
            dialog.buttonBox->button(QDialogButtonBox::Ok)->click();
        });
        const QString recommendedList = f.global->recMotorsDisplayList;
        table->displayContextMenu(QPoint(4, 4));
        // The text stays empty unless the organizer opened and its driver ran.
        QVERIFY(!organized.isEmpty());
        // The cell menu organizes the simulations table, whatever table it was opened on.
        QCOMPARE(f.global->simDisplayList, QString("1|2|13|3|4|5|7|22|8"));
        QCOMPARE(f.global->recMotorsDisplayList, recommendedList);
    }
};

ORVEX_TEST(TestTableCommands)
#include "tst_TableCommands.moc"
