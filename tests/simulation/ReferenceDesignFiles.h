#pragma once

#include "foundation/QzanErrors.h"
#include "model/COrvexDoc.h"
#include "simulation/SimulationDefaults.h"

#include <QString>

#include <memory>

// A reference design of tests/data/designs, opened as the program opens a design and
// recalculated; null when it does not read.
inline std::unique_ptr<COrvexDoc> openReferenceDesign(const QString &fileName)
{
    auto document = std::make_unique<COrvexDoc>();
    QString errorText;
    if (document->loadFile(QStringLiteral(ORVEX_TEST_DATA "/designs/") + fileName, errorText) != QzanResult::Ok)
        return nullptr;
    CRocket &rocket = document->rocket();
    rocket.updateParts(UpdateStep::AssignOwner);
    rocket.updateParts(UpdateStep::Recalculate);
    rocket.repairLoadedValues();
    rocket.setRecalculate(true);
    rocket.RecalculateData();
    return document;
}

// New simulations launch from a dry sea-level site of the standard atmosphere: 15 °C, 760 mm Hg.
struct SeaLevelDefaults : SimulationDefaults
{
    SeaLevelDefaults()
    {
        SimulationDefinition &site = defaultLaunchDefinition();
        site.launchAltitudeM = 0;
        site.launchTemperatureC = 15;
        site.launchBarometerMmHg = 760;
        site.launchHumidityPercent = 0;
        site.launchLatitudeDeg = 0;
    }
};
