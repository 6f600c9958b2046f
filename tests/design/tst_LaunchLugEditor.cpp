/*
 * Opens the launch lug editor on a lug and checks its binding, the ranges of its sliders and dial,
 * and the way typed values reach the part. Ranges are read from the binder found through its
 * label, so they are tested without moving a slider. The lug sits in the airframe's parts list,
 * except in one case that keeps it in a loose list to see the location range without a parent.
 */
#include "EditorActions.h"
#include "EditorFixture.h"
#include "common/TestMain.h"
#include "components/CLaunchLug.h"
#include "design/CLaunchLugController.h"
#include "editors/CLaunchLugEditor.h"
#include "foundation/widgets/UIValueWithUnits.h"

#include <QDial>
#include <QLabel>
#include <QSlider>

#include <cmath>

namespace {

// The binder whose label is the widget of that name.
const UIValueWithUnits *lugBinderLabelled(const EditorFixture &f, const char *label)
{
    // Matches by label widget; a null result means that no value with units is bound to that
    // label.
    for (UIDataMapBase *binder : f.editor->binders()) {
        auto *units = qobject_cast<UIValueWithUnits *>(binder);
        if (units && units->label() == f.widget<QLabel>(label))
            return units;
    }
    return nullptr;
}

} // namespace

class TestLaunchLugEditor : public QObject
{
    Q_OBJECT
private slots:
    void bindingLogsNoWarning()
    {
        EditorFixture f;
        auto *lug = static_cast<CLaunchLug *>(addPart(f.document.rocket(), f.airframe->attachedParts(),
                                                      PartType::LaunchLug, "Lug"));
        // In place before the open, so that warnings raised during binding are collected.
        EditorWarnings log;
        auto *editor = f.open<CLaunchLugController>(lug);
        QCOMPARE(log.warnings, QStringList());
        QCOMPARE(editor->dialog()->objectName(), QString("CLaunchLugEditor_gui"));
        QCOMPARE(editor->helpTopic(), QString("Design_LaunchLug"));
        QTest::qWait(50);
        QVERIFY(editor->dialog()->grab().save(screenshotPath("CLaunchLugEditor_gui")));
    }

    // The sliders' spans: the ID's beyond the OD's, the location to the parent's length or 60 in.
    void spansOfTheSlidersAndTheDial_data()
    {
        QTest::addColumn<bool>("attached");
        QTest::addColumn<QString>("label");
        QTest::addColumn<double>("minimum");
        QTest::addColumn<double>("maximum");
        QTest::newRow("OD") << true << "lugODLabel" << 0.0 << 12 * 25.4;
        // 12.8 in. is 325.12 mm, against 304.8 mm for the OD.
        QTest::newRow("ID") << true << "lugIDLabel" << 0.0 << 12.8 * 25.4;
        QTest::newRow("length") << true << "lugLenLabel" << 0.0 << 60 * 25.4;
        // 300 mm is the length of the fixture's tube; the same row without a parent falls back to
        // 60 in., or 1524 mm.
        QTest::newRow("location on the tube") << true << "compXbLabel" << 0.0 << 300.0;
        QTest::newRow("location alone") << false << "compXbLabel" << 0.0 << 60 * 25.4;
        // Just short of -180 degrees, and 180.
        QTest::newRow("radial angle") << true << "compRadialAngleLabel" << -179.99 * M_PI / 180 << M_PI;
    }
    void spansOfTheSlidersAndTheDial()
    {
        QFETCH(bool, attached);
        QFETCH(QString, label);
        QFETCH(double, minimum);
        QFETCH(double, maximum);
        EditorFixture f;
        // Stays empty in the attached cases. Otherwise it holds the lug, which then has no parent
        // part to set its location range.
        CRocketPartList loose;
        CRocketPartList &list = attached ? f.airframe->attachedParts() : loose;
        auto *lug = static_cast<CLaunchLug *>(addPart(f.document.rocket(), list, PartType::LaunchLug, "Lug"));
        f.open<CLaunchLugController>(lug);
        const UIValueWithUnits *binder = lugBinderLabelled(f, qPrintable(label));
        QVERIFY(binder);
        QVERIFY2(qAbs(binder->minimum() - minimum) < 0.01, qPrintable(QString::number(binder->minimum())));
        QVERIFY2(qAbs(binder->maximum() - maximum) < 0.01, qPrintable(QString::number(binder->maximum())));
        // The editor goes first because it is bound to the lug, and a loose lug is deleted right
        // after.
        f.editor.reset();
        if (!attached)
            qDeleteAll(loose);
    }

    // Typed values reach the lug in millimetres and radians, and the part is recalculated.
    void typedValuesReachTheLug()
    {
        EditorFixture f;
        auto *lug = static_cast<CLaunchLug *>(addPart(f.document.rocket(), f.airframe->attachedParts(),
                                                      PartType::LaunchLug, "Lug"));
        f.open<CLaunchLugController>(lug);
        type(f.widget<QLineEdit>("lugODEdit"), "6.35");
        type(f.widget<QLineEdit>("lugIDEdit"), "5.5");
        type(f.widget<QLineEdit>("lugLenEdit"), "40");
        type(f.widget<QLineEdit>("compXbEdit"), "120");
        type(f.widget<QLineEdit>("compRadialAngleEdit"), "45");
        QCOMPARE(lug->od(), 6.35);
        QCOMPARE(lug->id(), 5.5);
        QCOMPARE(lug->len(), 40.0);
        QCOMPARE(lug->xb(), 120.0);
        // 45 degrees is atan(1) in radians; the tolerance covers the unit conversion.
        QVERIFY(qAbs(lug->radialAngle() - std::atan(1.0)) < 1e-4);
        QVERIFY(f.host.refreshes.contains(0x41));
    }
};

ORVEX_TEST(TestLaunchLugEditor)
#include "tst_LaunchLugEditor.moc"
