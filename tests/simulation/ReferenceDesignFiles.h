#pragma once

#include "foundation/QzanErrors.h"
#include "model/COrvexDoc.h"
#include "simulation/SimulationDefaults.h"

#include <QString>

#include <memory>

// A reference design of tests/data/designs, opened ready to use; null when it does not read.
inline std::unique_ptr<COrvexDoc> openReferenceDesign(const QString &fileName)
{
    auto document = std::make_unique<COrvexDoc>();
    QString errorText;
    if (document->openFile(QStringLiteral(ORVEX_TEST_DATA "/designs/") + fileName, errorText) != QzanResult::Ok)
        return nullptr;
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
