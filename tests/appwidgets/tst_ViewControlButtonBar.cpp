/*
 * Drives the view toolbar with a settings object and rockets, and reads the outcome from its
 * widgets, the settings and signal spies. Input arrives in three ways: a refresh from a rocket, a
 * change of a combo box's index, or a direct call of a slot. The settings are shared state: the
 * bar takes toggles, measuring mode and measured text from them, and clears the mode itself on
 * entering the 3-D view. They are therefore made before the bar and outlive it.
 */
#include "appstate/COrvexGlobal.h"
#include "appwidgets/ViewControlButtonBar.h"
#include "common/TestMain.h"
#include "model/CRocket.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Counts start at construction, so signals sent earlier are not seen. Several tests build their
// spies only after a preparing step for that reason.
struct Spies
{
    explicit Spies(ViewControlButtonBar *bar)
        : plan(bar, &ViewControlButtonBar::viewAs_2Dplan)
        , base(bar, &ViewControlButtonBar::viewAs_2Dbase)
        , top(bar, &ViewControlButtonBar::viewAs_2Dtop)
        , threeD(bar, &ViewControlButtonBar::viewAs_3D)
        , stages1(bar, &ViewControlButtonBar::viewStages1)
        , stages2(bar, &ViewControlButtonBar::viewStages2)
        , stages3(bar, &ViewControlButtonBar::viewStages3)
    {
    }
    // Every name other than plan, base and top yields the 3-D spy, so a data row has to spell its
    // signal exactly.
    QSignalSpy *view(const QString &name)
    {
        return name == "plan" ? &plan : name == "base" ? &base : name == "top" ? &top : &threeD;
    }
    QSignalSpy *stages(int count) { return count == 1 ? &stages1 : count == 2 ? &stages2 : &stages3; }
    // Comparing this sum with the count of one spy proves that the other three views stayed
    // silent.
    int viewSignals() const { return plan.count() + base.count() + top.count() + threeD.count(); }
    int stageSignals() const { return stages1.count() + stages2.count() + stages3.count(); }
    QSignalSpy plan, base, top, threeD, stages1, stages2, stages3;
};

// The bar is never shown here, so isVisible() would be false for all its children. isHidden()
// still tells which of them were hidden on their own account.
bool shown(QWidget *widget)
{
    return !widget->isHidden();
}

} // namespace

class TestViewControlButtonBar : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init and cleanup around each data row too, so no row sees the measuring mode
    // or the indexes another one left behind.
    void init()
    {
        m_global = std::make_unique<COrvexGlobal>();
        m_bar = std::make_unique<ViewControlButtonBar>();
        m_bar->setupCombos();
    }
    void cleanup()
    {
        // The bar goes first, while the settings it uses still exist.
        m_bar.reset();
        m_global.reset();
    }

    void formHasItsControls()
    {
        QCOMPARE(m_bar->objectName(), QString("ViewControlButtonBar_gui"));
        QCOMPARE(m_bar->windowTitle(), QString("toolbar"));
        QCOMPARE(m_bar->measureUnitComboBox->count(), 4);
        // The order matters: the index of a unit is the number that measureUnitChanged takes.
        const QStringList units{"In.", "mm", "Ft.", "cm"};
        for (int i = 0; i < units.size(); ++i)
            QCOMPARE(m_bar->measureUnitComboBox->itemText(i), units.at(i));
        QCOMPARE(m_bar->measureButton->toolTip(), QString("Measure "));
        QVERIFY(m_bar->measureButton->isCheckable());
        QVERIFY(m_bar->cameraTrackballToggle->isCheckable());
        // Renders the picture of the checked state instead of only asking for an icon; a picture
        // that can't be loaded gives a null pixmap.
        QVERIFY(!m_bar->cameraTrackballToggle->icon().pixmap(25, QIcon::Normal, QIcon::On).isNull());
        QVERIFY(!m_bar->zoomIn2D->icon().isNull());
        QCOMPARE(m_bar->cameraController->whatsThis(), QString("Display the camera controller window"));
    }

    void togglesFollowTheSettings_data()
    {
        QTest::addColumn<bool>("opaque");
        QTest::addColumn<bool>("trackBall");
        // The two values differ in both rows, so a bar that mixed up the two settings would fail.
        QTest::newRow("defaults") << false << true;
        QTest::newRow("changed") << true << false;
    }
    void togglesFollowTheSettings()
    {
        QFETCH(bool, opaque);
        QFETCH(bool, trackBall);
        m_global->isOpaque = opaque;
        m_global->cameraTrackBall = trackBall;
        // The bar from init was built before the settings changed. A new one is needed, because
        // the toggles are expected to be right straight after construction, without setupCombos.
        ViewControlButtonBar bar;
        QCOMPARE(bar.viewOpacityToggle->isChecked(), opaque);
        QCOMPARE(bar.cameraTrackballToggle->isChecked(), trackBall);
    }

    void combosHoldTheChoicesAsItemData()
    {
        // The list order is not the order of the view types: item 1 holds type 3 (top), item 2
        // type 1 (base) and item 3 type 2 (3-D).
        const QList<int> viewTypes{0, 3, 1, 2};
        QCOMPARE(m_bar->viewComboBox->count(), 4);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(m_bar->viewComboBox->itemData(i).toInt(), viewTypes.at(i));
            QVERIFY(m_bar->viewComboBox->itemText(i).isEmpty());
            QVERIFY(!m_bar->viewComboBox->itemIcon(i).isNull());
        }
        QCOMPARE(m_bar->stageViewSelectionCombo->count(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(m_bar->stageViewSelectionCombo->itemData(i).toInt(), i + 1);
        // At a size of zero the box draws no item icon; the picture of the current view is in the
        // style sheet checked below.
        QCOMPARE(m_bar->viewComboBox->iconSize(), QSize(0, 0));
        QCOMPARE(m_bar->viewComboBox->currentIndex(), 0);
        QCOMPARE(m_bar->stageViewSelectionCombo->styleSheet(), QString("QListView::item {height:30px;}"));
        QVERIFY(m_bar->viewComboBox->styleSheet().contains("url(:/images/camera_2d.png)"));
        // Item 0 is a 2-D view, so the tools are already set for 2-D before any refresh.
        QVERIFY(!shown(m_bar->cameraController));
        QVERIFY(shown(m_bar->zoomIn2D));
        QVERIFY(shown(m_bar->measureButton));
    }

    // "type" is the rocket's number for the view and "item" its place in the list. They agree only
    // for the side view, so a refresh that used the type as an index would fail in the other rows.
    void refreshShowsTheRocketsView_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("signal");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("picture");
        QTest::newRow("side") << 0 << 0 << "plan" << "The current view is: 2D Side" << "camera_2d.png";
        QTest::newRow("base") << 1 << 2 << "base" << "The current view is: 2D Base" << "camera_2d_base.png";
        QTest::newRow("3-D") << 2 << 3 << "threeD" << "The current view is: 3D" << "camera_3d.png";
        QTest::newRow("top") << 3 << 1 << "top" << "The current view is: 2D Top" << "camera_2d_top.png";
    }
    void refreshShowsTheRocketsView()
    {
        QFETCH(int, type);
        QFETCH(int, item);
        QFETCH(QString, signal);
        QFETCH(QString, line);
        QFETCH(QString, picture);
        for (bool editor : {false, true}) {
            // A new bar for each pass starts again at item 0, so the second pass can't succeed on
            // the index the first one left.
            ViewControlButtonBar bar;
            bar.setupCombos();
            Spies spies(&bar);
            CRocket rocket;
            // The other pair of view values holds a different view, so the flag is seen to choose.
            rocket.setViewType(editor ? (type + 1) % 4 : type);
            // For type 3 with the editor flag set, the plain value is (3 + 1) % 4 = 0 and the edit
            // value 3, so only reading the edit value leads to item 1.
            rocket.setViewTypeEdit(editor ? type : (type + 1) % 4);
            // Set again in each pass, since the 3-D view clears it.
            m_global->measureMode = true;
            bar.refreshState(&rocket, editor);
            QCOMPARE(bar.viewComboBox->currentIndex(), item);
            // A view may be announced more than once in a refresh; the next check only demands
            // that no other view is.
            QVERIFY(spies.view(signal)->count() >= 1);
            QCOMPARE(spies.viewSignals(), spies.view(signal)->count());
            QCOMPARE(bar.viewComboBox->toolTip(), "Change the rocket design display type.\n" + line);
            QVERIFY(bar.viewComboBox->styleSheet().contains("url(:/images/" + picture + ")"));
            const bool is3D = type == 2;
            QCOMPARE(shown(bar.cameraController), is3D);
            QCOMPARE(shown(bar.editLighting), is3D);
            QCOMPARE(shown(bar.viewOpacityToggle), is3D);
            QCOMPARE(shown(bar.cameraTrackballToggle), is3D);
            QCOMPARE(shown(bar.zoomIn2D), !is3D);
            QCOMPARE(shown(bar.zoomOut2D), !is3D);
            QCOMPARE(shown(bar.measureButton), !is3D);
            // The 3-D view ends a measurement; the 2-D views keep it.
            QCOMPARE(m_global->measureMode, !is3D);
            QCOMPARE(bar.measureButton->isChecked(), !is3D);
        }
    }

    void refreshShowsTheRocketsStages_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("line");
        QTest::newRow("1") << 1 << "Currently showing: Sustainer";
        QTest::newRow("2") << 2 << "Currently showing: Sustainer and one booster";
        QTest::newRow("3") << 3 << "Currently showing: Sustainer and two boosters";
    }
    void refreshShowsTheRocketsStages()
    {
        QFETCH(int, count);
        QFETCH(QString, line);
        Spies spies(m_bar.get());
        CRocket rocket;
        rocket.setViewStageCount(count);
        // The edit count always differs: 1 gives 2, 2 gives 3 and 3 gives 1. Reading it in spite
        // of the false flag would select the wrong item.
        rocket.setViewStageCountEdit(count % 3 + 1);
        m_bar->refreshState(&rocket, false);
        QCOMPARE(m_bar->stageViewSelectionCombo->currentIndex(), count - 1);
        QCOMPARE(m_bar->stageViewSelectionCombo->toolTip(), "Change the visible stage selection.\n" + line);
        QVERIFY(m_bar->stageViewSelectionCombo->styleSheet().contains(
            QString("url(:/images/camera_stages_%1.png)").arg(count)));
        // Index 0 is current after filling, so only a change of index emits.
        QCOMPARE(spies.stages(count)->count(), count == 1 ? 0 : 1);
        QCOMPARE(spies.stageSignals(), spies.stages(count)->count());
    }

    void choosingAStageEmitsItsSignal()
    {
        Spies spies(m_bar.get());
        // Moves away from index 0 first, because setting the index that is already current emits
        // nothing.
        m_bar->stageViewSelectionCombo->setCurrentIndex(2);
        m_bar->stageViewSelectionCombo->setCurrentIndex(0);
        QCOMPARE(spies.stages3.count(), 1);
        QCOMPARE(spies.stages1.count(), 1);
        QVERIFY(m_bar->stageViewSelectionCombo->styleSheet().contains("camera_stages_1.png"));
    }

    void unknownValuesLeaveTheCombosAlone()
    {
        CRocket rocket;
        // A valid refresh first moves both boxes off index 0, to items 3 and 1, so a fallback to
        // the first item would be noticed below.
        rocket.setViewType(2);
        rocket.setViewStageCount(2);
        m_bar->refreshState(&rocket, false);
        const QString viewTip = m_bar->viewComboBox->toolTip();
        const QString stageTip = m_bar->stageViewSelectionCombo->toolTip();
        Spies spies(m_bar.get());
        // Both values lie just outside their ranges, 0 to 3 for the view and 1 to 3 for the
        // stages.
        rocket.setViewType(4);
        rocket.setViewStageCount(0);
        m_bar->refreshState(&rocket, false);
        QCOMPARE(m_bar->viewComboBox->currentIndex(), 3);
        QCOMPARE(m_bar->stageViewSelectionCombo->currentIndex(), 1);
        QCOMPARE(m_bar->viewComboBox->toolTip(), viewTip);
        QCOMPARE(m_bar->stageViewSelectionCombo->toolTip(), stageTip);
        QCOMPARE(spies.viewSignals() + spies.stageSignals(), 0);
        // Nothing is compared afterwards: the test only needs the call without a rocket to return.
        m_bar->refreshState(nullptr, false);
    }

    void measuredDistanceInTheChosenUnit_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("label");
        // 254 mm = 10 in = 0.833333 ft = 25.4 cm.
        QTest::newRow("in") << 0 << "Measured Distance: 10";
        QTest::newRow("mm") << 1 << "Measured Distance: 254";
        // The one row that shows rounding: 254 / 304.8 = 0.8333 is written with three decimals.
        QTest::newRow("ft") << 2 << "Measured Distance: 0.833";
        QTest::newRow("cm") << 3 << "Measured Distance: 25.4";
    }
    void measuredDistanceInTheChosenUnit()
    {
        QFETCH(int, unit);
        QFETCH(QString, label);
        m_global->measureMode = true;
        // The settings hold the distance as text in millimetres, whatever unit is chosen; the
        // label alone is converted.
        m_global->measureText = "254";
        // Called directly, so the slot has to bring the combo box to the same unit itself.
        m_bar->measureUnitChanged(unit);
        QCOMPARE(m_bar->measureUnitComboBox->currentIndex(), unit);
        QCOMPARE(m_bar->measureLabel->text(), label);
        QVERIFY(shown(m_bar->measureUnitComboBox));
        QVERIFY(shown(m_bar->measureHelplabel));
        QVERIFY(m_bar->measureButton->isChecked());
    }

    void choosingAUnitInTheListRewritesTheDistance()
    {
        m_global->measureMode = true;
        m_global->measureText = "254";
        Spies spies(m_bar.get());
        // Goes through the combo box's own signal instead of calling the slot, which also proves
        // the connection. 254 mm / 10 = 25.4 cm.
        m_bar->measureUnitComboBox->setCurrentIndex(3);
        QCOMPARE(m_bar->measureLabel->text(), QString("Measured Distance: 25.4"));
        // The current view is announced again.
        QCOMPARE(spies.plan.count(), 1);
    }

    void choosingThe3DViewEndsTheMeasurement()
    {
        m_global->measureMode = true;
        m_global->measureText = "254";
        // Puts the bar visibly into measuring, so the checks below see a change and not a starting
        // state.
        m_bar->measureUnitChanged(1);
        QVERIFY(m_bar->measureButton->isChecked());
        // Item 3 is the 3-D view. No rocket takes part: the index alone ends the measurement.
        m_bar->viewComboBox->setCurrentIndex(3);
        QVERIFY(!m_global->measureMode);
        QVERIFY(m_bar->measureLabel->text().isEmpty());
        QVERIFY(!m_bar->measureButton->isChecked());
        QVERIFY(!shown(m_bar->measureButton));
        QVERIFY(!shown(m_bar->measureUnitComboBox));
    }

    void withoutAMeasurementTheToolIsQuiet()
    {
        m_global->measureMode = false;
        // Called directly because index 0 is already current and setting it would emit nothing.
        m_bar->viewAs_Changed(0);
        QVERIFY(m_bar->measureLabel->text().isEmpty());
        QVERIFY(!shown(m_bar->measureUnitComboBox));
        QVERIFY(!shown(m_bar->measureHelplabel));
        QVERIFY(shown(m_bar->measureButton));
        Spies spies(m_bar.get());
        // -1 is the index a QComboBox has when no item is current; it must not be taken for a
        // view.
        m_bar->viewAs_Changed(-1);
        QCOMPARE(spies.viewSignals(), 0);
    }

private:
    // Declared before the bar, so it is also destroyed after it should the fixture go without
    // cleanup.
    std::unique_ptr<COrvexGlobal> m_global;
    std::unique_ptr<ViewControlButtonBar> m_bar;
};

ORVEX_TEST(TestViewControlButtonBar)
#include "tst_ViewControlButtonBar.moc"
