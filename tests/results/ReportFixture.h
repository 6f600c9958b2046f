#pragma once

#include "appstate/COrvexGlobal.h"
#include "model/CBodyTube.h"
#include "model/CRocket.h"
#include "model/CRocketPart.h"
#include "model/CRocketPartClasses.h"
#include "simulation/CSimulation.h"

#include <memory>

// The application object with metric display units, a two-stage rocket with recovery devices in
// both stages and a pod on the upper tube, and a simulation of it that has not flown.
struct ReportFixture
{
    ReportFixture()
    {
        global.lengthUnit = LengthUnit::Millimeter;
        global.altitudeUnit = LengthUnit::Meter;
        global.velocityUnit = VelocityUnit::MeterPerSecond;
        global.windSpeedUnit = VelocityUnit::MeterPerSecond;
        global.temperatureUnit = TemperatureUnit::Celsius;
        global.barometerUnit = PressureUnit::MillimeterHg;
        global.minStableVelocity = 13.4112;

        rocket.setName(QStringLiteral("Kestrel Nine"));
        rocket.setStageCount(2);
        upperTube = add(PartType::BodyTube, rocket.stage3Parts(), "Upper tube");
        mainChute = add(PartType::Parachute, upperTube->attachedParts(), "Main chute");
        drogue = add(PartType::Streamer, upperTube->attachedParts(), "Drogue");
        pod = add(PartType::ExternalPod, upperTube->attachedParts(), "Side pod");
        lowerTube = add(PartType::BodyTube, rocket.stage2Parts(), "Lower tube");
        boosterChute = add(PartType::Parachute, lowerTube->attachedParts(), "Booster chute");
    }

    CRocketPart *add(int32_t type, CRocketPartList &list, const char *name)
    {
        CRocketPart *part = rocket.createPart(type, true);
        if (!part) { // a class the rocket does not create, such as the pod
            part = rocketPartClassOfType(type)->create(&rocket);
            part->setRocket(&rocket);
            rocket.assignSerialNumbers(part);
        }
        part->setName(QLatin1String(name));
        list.append(part);
        return part;
    }

    // A deployed recovery event of the part's serial number, owned by the simulation.
    CSimulationEvent *deploy(int32_t serialNo, double timeS)
    {
        auto *event = new CSimulationEvent;
        event->setPartSerialNo(serialNo);
        event->markDeployed(timeS, 20, 150, 40);
        simulation.simulationEvents().append(event);
        return event;
    }

    COrvexGlobal global;
    CRocket rocket;
    CSimulation simulation;
    CRocketPart *upperTube = nullptr;
    CRocketPart *mainChute = nullptr;
    CRocketPart *drogue = nullptr;
    CRocketPart *pod = nullptr;
    CRocketPart *lowerTube = nullptr;
    CRocketPart *boosterChute = nullptr;
};
