/*
 * Checks the dialog that marks tubes as motor mounts, without a blocking modal loop.
 * ScriptedSelector replaces the modal run: exec() reaches its runDialog(), which shows the dialog,
 * notes the tube names and hands the dialog to the test's lambda, whose button click decides the
 * value exec() returns. TwoStages supplies the design, with a mount marked on the booster alone.
 * The script must be set before exec(), and it writes into the test's local variables, which are
 * checked once exec() is back.
 */
#include "DesignBuilder.h"
#include "common/TestMain.h"
#include "design/CMotorMountSelectorController.h"
#include "design/CMotorMountSelectorDlg.h"
#include "design/CMotorMountTable.h"
#include "model/CDesignSettings.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QSignalSpy>
#include <QtTest>

#include <functional>

namespace {

// A selector whose modal run is the test's script with the dialog shown; the script clicks a
// button (or leaves the dialog open, which then counts as rejected).
class ScriptedSelector : public CMotorMountSelectorController
{
public:
    // Runs once per exec(), inside runDialog(). It usually captures the test's locals by
    // reference, so exec() has to be called while they are alive; left empty, nothing is clicked.
    std::function<void(CMotorMountSelectorDlg &)> script;
    // Copied from column 2 before the script runs, so the names can be checked after the dialog
    // has closed.
    QStringList namesShown;

protected:
    int runDialog() override
    {
        dialog()->show();
        CMotorMountTable *table = dialog()->motorMountTable;
        for (int row = 0; row < table->rowCount(); ++row)
            namesShown << table->item(row, 2)->text();
        if (script)
            script(*dialog());
        // Read before close(), because QDialog treats the closing of a visible dialog as a
        // rejection and then sets the result itself.
        const int result = dialog()->result();
        dialog()->close();
        return dialog()->isVisible() ? 0 : result;
    }
};

// Column 1 holds the tick box of a row. The callers use the pointer unchecked, so the row must be
// one the table has.
QCheckBox *markBox(CMotorMountSelectorDlg &dlg, int row)
{
    return qobject_cast<QCheckBox *>(dlg.motorMountTable->cellWidget(row, 1));
}

// A two-stage design: the sustainer's tube with an inside tube, and the booster's tube.
struct TwoStages
{
    CRocket rocket;
    // These point at tubes added to the rocket above and are not deleted here; use them while this
    // struct lives.
    CBodyTube *upper;
    CBodyTube *inner;
    CBodyTube *booster;

    TwoStages()
    {
        // With two stages the sustainer's parts are in stage3Parts() and the booster's in
        // stage2Parts(). The sustainer starts without a mount, so everyStageHasMotorMount()
        // becomes true once one of its tubes is ticked.
        rocket.setStageCount(2);
        upper = addTube(rocket, rocket.stage3Parts(), QStringLiteral("Upper tube"));
        inner = addTube(rocket, upper->attachedParts(), QStringLiteral("Inner tube"), true);
        inner->setID(24.1);
        booster = addTube(rocket, rocket.stage2Parts(), QStringLiteral("Booster tube"));
        booster->setID(29.2);
        booster->setIsMotorMount(true);
        booster->setMotorDia(29);
    }
};

} // namespace

class TestMotorMountSelector : public QObject
{
    Q_OBJECT

private slots:
    void rowsInStageOrderShowTheMarks()
    {
        TwoStages design;
        ScriptedSelector selector;
        QList<bool> shownMarks;
        QList<qint64> iconKeys;
        selector.script = [&](CMotorMountSelectorDlg &dlg) {
            for (int row = 0; row < dlg.motorMountTable->rowCount(); ++row) {
                shownMarks << markBox(dlg, row)->isChecked();
                // Copies of one pixmap share a cache key, so equal keys mean the same picture: the
                // two sustainer tubes have one icon, the booster tube another.
                iconKeys << dlg.motorMountTable->item(row, 0)->data(Qt::DecorationRole).value<QPixmap>().cacheKey();
                // A failing QVERIFY returns from the lambda alone. Cancel is then not clicked and
                // runDialog() closes the dialog itself.
                QVERIFY(!dlg.motorMountTable->item(row, 0)->data(Qt::DecorationRole).value<QPixmap>().isNull());
            }
            dlg.buttonCancel->click();
        };
        selector.exec(nullptr, &design.rocket);
        QCOMPARE(selector.namesShown,
                 QStringList({QStringLiteral("Upper tube"), QStringLiteral("Inner tube"), QStringLiteral("Booster tube")}));
        QCOMPARE(shownMarks, QList<bool>({false, false, true}));
        // Guards the indexing below.
        QCOMPARE(iconKeys.size(), 3);
        QCOMPARE(iconKeys[0], iconKeys[1]);
        QVERIFY(iconKeys[0] != iconKeys[2]);
    }

    void aTickMarksAtOnceAndOkRecalculates()
    {
        CDesignSettings settings;
        // Tenths of a millimetre: the entry 240 gives the 24.0 mm checked below.
        settings.motorDiameters = {130, 180, 240, 290};
        TwoStages design;
        ScriptedSelector selector;
        bool markedWhileOpen = false;
        selector.script = [&](CMotorMountSelectorDlg &dlg) {
            markBox(dlg, 1)->click();
            // Read before OK is clicked, which proves that the tick itself writes to the tube.
            markedWhileOpen = design.inner->isMotorMount();
            dlg.buttonOk->click();
        };
        QCOMPARE(selector.exec(nullptr, &design.rocket), 1);
        QVERIFY(markedWhileOpen);
        QVERIFY(design.inner->isMotorMount());
        // ID 24.1 mm holds the 24 mm motors (24.0 <= 24.1 + 0.2 < 29).
        QCOMPARE(design.inner->motorDia(), 24.0);
        QCOMPARE(design.booster->motorDia(), 29.0);
        // The inner tube now serves the sustainer and the booster tube its own stage.
        QVERIFY(design.rocket.everyStageHasMotorMount());
    }

    void cancelPutsBackTheMarks()
    {
        TwoStages design;
        ScriptedSelector selector;
        selector.script = [&](CMotorMountSelectorDlg &dlg) {
            // Row 0 gains a mark and row 2 loses one, so Cancel has to undo a change in both
            // directions.
            markBox(dlg, 0)->click();
            markBox(dlg, 2)->click();
            QVERIFY(design.upper->isMotorMount());
            QVERIFY(!design.booster->isMotorMount());
            dlg.buttonCancel->click();
        };
        QCOMPARE(selector.exec(nullptr, &design.rocket), 0);
        QVERIFY(!design.upper->isMotorMount());
        QVERIFY(design.booster->isMotorMount());
        // The motor diameter has to survive the unticking as well as the mark.
        QCOMPARE(design.booster->motorDia(), 29.0);
    }

    void okWithNothingTickedReturnsOne()
    {
        TwoStages design;
        design.booster->setIsMotorMount(false);
        ScriptedSelector selector;
        selector.script = [](CMotorMountSelectorDlg &dlg) { dlg.buttonOk->click(); };
        // The return value tells that OK was clicked, not that the design is complete; a caller
        // has to ask everyStageHasMotorMount() for that.
        QCOMPARE(selector.exec(nullptr, &design.rocket), 1);
        QVERIFY(!design.rocket.everyStageHasMotorMount());
    }

    void helpAsksForItsPage()
    {
        TwoStages design;
        ScriptedSelector selector;
        // Connected before exec(), as the signal is sent while the dialog is up.
        QSignalSpy help(&selector, &CMotorMountSelectorController::helpRequested);
        selector.script = [](CMotorMountSelectorDlg &dlg) {
            QCOMPARE(dlg.buttonHelp->shortcut(), QKeySequence(Qt::Key_F1));
            dlg.buttonHelp->click();
            // Help leaves the dialog open, so the script still has to end it.
            dlg.buttonCancel->click();
        };
        selector.exec(nullptr, &design.rocket);
        QCOMPARE(help.size(), 1);
        QCOMPARE(help.at(0).at(0).toString(), QStringLiteral("Design_MotorMounts"));
    }

    void screenshot()
    {
        TwoStages design;
        ScriptedSelector selector;
        selector.script = [](CMotorMountSelectorDlg &dlg) {
            const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
            // Saving a picture does not create folders; mkpath() also succeeds when the folder is
            // there already.
            QDir().mkpath(folder);
            QVERIFY(dlg.grab().save(folder + QStringLiteral("/CMotorMountSelectorDlg.png")));
            dlg.buttonCancel->click();
        };
        selector.exec(nullptr, &design.rocket);
    }
};

ORVEX_TEST(TestMotorMountSelector)
#include "tst_MotorMountSelector.moc"
