#pragma once

#include "appstate/COrvexGlobal.h"
#include "common/ScriptedPrompts.h"
#include "model/CRocket.h"
#include "results/CSimulationTable.h"
#include "simulation/CSimListColumn.h"
#include "simulation/CSimulation.h"

#include <QDir>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>
#include <vector>

// A simulation table on a page of the given name, fed from a list of simulations the fixture owns,
// with the settings of a first start in a fresh folder and scripted prompts.
struct TableFixture
{
    explicit TableFixture(const QString &pageName = QStringLiteral("simulations"))
    {
        global.userDataFolder = folder.path() + QStringLiteral("/user/");
        global.installRoot = folder.path() + QStringLiteral("/install/");
        QDir().mkpath(global.userDataFolder);
        global.setSettingsFile(QStringLiteral("OrvexSettings.dat"));
        global.readSettings();
        rocket.setName(QStringLiteral("Kestrel Nine"));
        page.setObjectName(pageName);
        table = new CSimulationTable(&page);
        table->setSource([this] {
            QList<CSimulation *> list;
            for (const auto &simulation : simulations)
                list << simulation.get();
            return list;
        });
        table->setRocketSource([this] {
            ++rocketRequests;
            return &rocket;
        });
    }

    // A simulation of the list with its motors' text and maximum altitude (m).
    CSimulation *add(const QString &motors, double altitudeM = 0, bool recommendedList = false)
    {
        simulations.push_back(std::make_unique<CSimulation>());
        CSimulation *simulation = simulations.back().get();
        simulation->setSimulationName(motors);
        simulation->setMaxAltitude(altitudeM);
        simulation->setRecommendedMotor(recommendedList);
        return simulation;
    }

    void refresh() { table->handleRefresh(0x0FFFFFFF); }

    // The cell texts of a column key in row order.
    QStringList column(const QString &key) const
    {
        QStringList texts;
        const int j = columnOf(key);
        for (int row = 0; j >= 0 && row < table->rowCount(); ++row)
            texts << (table->item(row, j) ? table->item(row, j)->text() : QStringLiteral("<none>"));
        return texts;
    }
    int columnOf(const QString &key) const
    {
        const QVector<int> shown = table->shownColumns();
        for (int j = 0; j < shown.size(); ++j)
            if (table->columns().column(shown.at(j))->key == key)
                return j;
        return -1;
    }

    QTemporaryDir folder;
    COrvexGlobal global;
    ScriptedPrompts prompts;
    CRocket rocket;
    QWidget page;
    CSimulationTable *table = nullptr; // owned by the page
    std::vector<std::unique_ptr<CSimulation>> simulations;
    int rocketRequests = 0;
};
