/*
 * Checks the application-wide object by itself, without reading a settings file. Constructing it
 * publishes process-wide pointers to the object and its bases, free functions such as
 * currentSimulationDisplayUnits work without being handed it, and destroying it clears the
 * pointers again. The tests build their objects on the stack, so the pointers are null again
 * before the next test starts.
 */
#include "appstate/COrvexGlobal.h"
#include "common/TestMain.h"
#include "simulation/SimulationDisplayUnits.h"

#include <QTest>

class TestCOrvexGlobal : public QObject
{
    Q_OBJECT
private slots:
    void theProcessWidePointersFollowTheObject()
    {
        QCOMPARE(theOrvexGlobal, nullptr);
        QCOMPARE(theDesignSettings, nullptr);
        QCOMPARE(SimulationDefaults::instance(), nullptr);
        {
            COrvexGlobal global;
            QCOMPARE(theOrvexGlobal, &global);
            // The pointer is compared after conversion to the base, since with several base
            // classes a base part can lie at another address than the whole object.
            QCOMPARE(theDesignSettings, static_cast<CDesignSettings *>(&global));
            QCOMPARE(SimulationDefaults::instance(), static_cast<SimulationDefaults *>(&global));
        }
        QCOMPARE(theOrvexGlobal, nullptr);
        QCOMPARE(theDesignSettings, nullptr);
        QCOMPARE(SimulationDefaults::instance(), nullptr);
    }

    void flightDataAreShownInTheChosenUnits()
    {
        COrvexGlobal global;
        global.altitudeUnit = LengthUnit::Meter;
        global.velocityUnit = VelocityUnit::KilometerPerHour;
        global.massUnit = MassUnit::Kilogram;
        global.forceUnit = ForceUnit::PoundForce;
        // The call takes no argument, so the units set above must reach it through shared state
        // while the object is alive.
        const SimulationDisplayUnits units = currentSimulationDisplayUnits();
        QCOMPARE(units.altitude, int32_t(LengthUnit::Meter));
        QCOMPARE(units.velocity, int32_t(VelocityUnit::KilometerPerHour));
        QCOMPARE(units.mass, int32_t(MassUnit::Kilogram));
        QCOMPARE(units.force, int32_t(ForceUnit::PoundForce));
    }

    void runtimeStateStartsCleared()
    {
        COrvexGlobal global;
        QCOMPARE(global.measuredPartSerial, 999);
        QVERIFY(!global.measureMode);
        QVERIFY(!global.engineUpdateRunning);
        QCOMPARE(global.engineDatabase(), nullptr);
        QCOMPARE(global.settings(), nullptr);
        // The path is dereferenced although nothing is pending, so the pointer must lead to an
        // empty string rather than be null.
        QCOMPARE(*global.pendingInstallerPath(), QString());
        global.setPendingInstaller("/tmp/update.run");
        QVERIFY(global.installerPending());
        QCOMPARE(*global.pendingInstallerPath(), QString("/tmp/update.run"));
        // An empty path withdraws the installer set before.
        global.setPendingInstaller(QString());
        QVERIFY(!global.installerPending());
        QCOMPARE(*global.pendingInstallerPath(), QString());
    }
};

ORVEX_TEST(TestCOrvexGlobal)
#include "tst_COrvexGlobal.moc"
