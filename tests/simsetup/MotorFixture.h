#pragma once

#include "common/ModalDriver.h"
#include "appstate/COrvexGlobal.h"
#include "motors/CEngine.h"
#include "motors/CEngineDatabase.h"
#include "motors/CEngineSet.h"
#include "motors/CEngine_type.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QVector>

#include <functional>
#include <memory>

// An invented motor: maker, code, diameter and length (mm), burn time (s), total impulse (N s),
// average thrust (N), delays (s) and type.
struct FixtureMotor
{
    const char *maker;
    const char *code;
    double diameterMm;
    double lengthMm;
    double burnS;
    double impulseNs;
    double thrustN;
    QVector<int32_t> delays;
    int type;
};

inline const FixtureMotor kFixtureMotors[] = {
    {"Korvo", "C6R", 18, 70, 1.85, 10.0, 5.4, {3, 5, 7}, CEngine_type::SingleUse},
    {"Korvo", "D12R", 24, 70, 1.65, 20.0, 12.1, {3, 5, 7}, CEngine_type::SingleUse},
    {"Korvo", "A10R", 13, 45, 0.26, 2.5, 9.6, {0, 3}, CEngine_type::SingleUse},
    {"Lindel", "T2", 6, 25, 0.5, 0.6, 1.2, {2, 1000}, CEngine_type::SingleUse},
    {"Lindel", "E30N", 24, 95, 1.2, 36.0, 30.0, {4, 7}, CEngine_type::Reloadable},
    {"Lindel", "H40N", 24, 150, 2.0, 80.0, 40.0, {}, CEngine_type::Hybrid},
};

// A global of the program with its settings file in a temporary folder and the fixture motors as
// its motor collection.
struct MotorFixture
{
    QTemporaryDir home{QDir::tempPath() + "/orvex-simsetup-XXXXXX"};
    std::unique_ptr<COrvexGlobal> global = std::make_unique<COrvexGlobal>();

    MotorFixture() { open(); }

    void open()
    {
        global->userDataFolder = home.path() + "/";
        QDir(home.path()).mkpath("Data");
        global->setSettingsFile("OrvexSettings.dat");
        global->readSettings();
        auto motors = std::make_unique<CEngineDatabase>();
        QList<CEngine *> engines;
        for (const FixtureMotor &fixture : kFixtureMotors) {
            auto *engine = new CEngine;
            engine->setManufacturer(fixture.maker);
            engine->setCode(fixture.code);
            engine->setDiameter(fixture.diameterMm);
            engine->setLength(fixture.lengthMm);
            engine->setBurnTime(fixture.burnS);
            engine->setTotalImpulse(fixture.impulseNs);
            engine->setAverageThrust(fixture.thrustN);
            engine->setDelays(fixture.delays);
            engine->setTypeValue(fixture.type);
            engines.append(engine);
        }
        motors->setEngines(engines);
        global->setEngineDatabase(std::move(motors));
    }

    // Writes the settings file and reads it back into a fresh global.
    void reopen()
    {
        global->writeSettings();
        QVERIFY(global->closeSettingsFile());
        global = std::make_unique<COrvexGlobal>();
        open();
    }
};

// A loadout of a mount of that diameter holding the motor, or nothing for an empty code.
inline std::unique_ptr<CEngineSet> fixtureLoadout(int serialNo, double diameterMm, const QString &maker,
                                                  const QString &code, double delay)
{
    auto loadout = std::make_unique<CEngineSet>();
    loadout->setMountSerialNo(serialNo);
    loadout->setEngineDiameter(diameterMm);
    loadout->setEngineManufacturer(maker);
    loadout->setEngineCode(code);
    loadout->setEjectionDelay(delay);
    return loadout;
}

