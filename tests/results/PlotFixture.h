#pragma once

#include "appstate/COrvexGlobal.h"
#include "appstate/GraphCurveStyle.h"
#include "common/FixedUnits.h"
#include "common/ScriptedPrompts.h"
#include "results/CSimulationPlotSelectHost.h"
#include "simulation/SimulationVariables.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

// Records the help pages asked for and answers the graph chooser from a script.
struct RecordingPlotHost : CSimulationPlotSelectHost
{
    void showHelpPage(const QString &page) override { pages << page; }
    int chooseGraph(QWidget *, CGraphDatabase *) override { return chosenRecord; }

    QStringList pages;
    int chosenRecord = 0; // 0: the user picked nothing
};

// Settings of a first start in a fresh folder, metric display units, scripted prompts, and the
// program-wide curve styles and plot options reset to their defaults.
struct PlotFixture
{
    PlotFixture()
        : units(metricDisplayUnits())
    {
        global.userDataFolder = folder.path() + QStringLiteral("/user/");
        global.installRoot = folder.path() + QStringLiteral("/install/");
        QDir().mkpath(global.userDataFolder + QStringLiteral("Data"));
        global.setSettingsFile(QStringLiteral("OrvexSettings.dat"));
        global.readSettings();
        buildSimulationVariableTable();
        for (GraphCurveStyle &style : graphCurveStyles())
            style = GraphCurveStyle();
    }
    ~PlotFixture()
    {
        for (GraphCurveStyle &style : graphCurveStyles())
            style = GraphCurveStyle();
    }

    // Marks variable i shown (and as the X axis), with a colour and a line style.
    static void show(int i, bool xAxis = false, int lineStyle = 1)
    {
        GraphCurveStyle &style = graphCurveStyles()[size_t(i)];
        style.shown = true;
        style.xAxis = xAxis;
        style.lineStyle = lineStyle;
        style.color.setRgbF(0.1 * (i % 10), 0.5, 1.0 - 0.1 * (i % 10));
    }

    QString graphFile() const { return global.dataFilePath(QStringLiteral("GRAPHS.CSV")); }
    // The lines of the graph database file, read without the code under test.
    QStringList graphLines() const
    {
        QFile file(graphFile());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
            lines.removeLast();
        for (QString &line : lines)
            line = line.trimmed();
        return lines;
    }
    void writeGraphLines(const QStringList &lines) const
    {
        QFile file(graphFile());
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    }

    QTemporaryDir folder;
    COrvexGlobal global;
    FixedUnits units;
    ScriptedPrompts prompts;
    RecordingPlotHost host;
};
