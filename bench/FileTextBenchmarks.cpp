// What a name of a file costs the main window: the shipped example "dual_deploy_high_power.rkt" with
// its design name as written and replaced by "a" and 999,000 combining marks (U+0301), opened in the
// main window (shown off screen) and its side view drawn anew and painted. Goal: the name of marks
// costs about what the example's own name costs (each step well under 0.5 s CPU; unbounded, opening
// held the window for minutes).

#include "app/COrvexController.h"
#include "appstate/COrvexGlobal.h"
#include "appstate/OrvexRefresh.h"
#include "mainwindow/OrvexMainWindow.h"
#include "svg/widgets/QzanView.h"
#include "view3d/View3DWidgets.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

enum class DesignName { AsWritten, Marks };

// The example with its name, written into the folder; empty when it cannot be.
QString exampleNamed(const QTemporaryDir &folder, DesignName name)
{
    QFile example(QStringLiteral(ORVEX_EXAMPLE_DESIGNS "/dual_deploy_high_power.rkt"));
    if (!example.open(QIODevice::ReadOnly))
        return QString();
    QString xml = QString::fromUtf8(example.readAll());
    if (name == DesignName::Marks)
        xml.replace(QStringLiteral("<Name>Quarrymoor Dual Deploy</Name>"),
                    QStringLiteral("<Name>a") + QString(999000, QChar(0x0301)) + QStringLiteral("</Name>"));
    const QString path = folder.filePath(QStringLiteral("named.rkt"));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(xml.toUtf8()) < 0)
        return QString();
    return path;
}

// The program with its main window shown off screen on the side view, its user data in a folder of
// its own.
struct MainWindow
{
    MainWindow()
    {
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            qputenv(View3DWidgets::DisableVariable, "1");
        global = std::make_unique<COrvexGlobal>();
        global->resolvePaths();
        global->userDataFolder = home.path() + QLatin1Char('/');
        COrvexController::setDelayedStartup(false);
        controller = std::make_unique<COrvexController>();
        controller->initialise();
        controller->mainWindow()->resize(1280, 900);
        controller->mainWindow()->show();
        QCoreApplication::processEvents();
    }
    ~MainWindow()
    {
        controller.reset();
        QCoreApplication::processEvents();
    }
    MainWindow(const MainWindow &) = delete;
    MainWindow &operator=(const MainWindow &) = delete;

    QzanView &view() { return *controller->mainWindow()->view2DWidget; }

    QTemporaryDir home;
    std::unique_ptr<COrvexGlobal> global;
    std::unique_ptr<COrvexController> controller;
};

void openDesign(benchmark::State &state, DesignName name)
{
    MainWindow program;
    const QString path = exampleNamed(program.home, name);
    for (auto _ : state) {
        program.controller->fileRead(path);
        program.view().grab();
    }
    if (program.controller->lastFileResult() != 0)
        state.SkipWithError("The design does not open.");
}
BENCHMARK_CAPTURE(openDesign, nameAsWritten, DesignName::AsWritten)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(openDesign, nameOfMarks, DesignName::Marks)->Unit(benchmark::kMillisecond)->Iterations(3);

void paintDrawing(benchmark::State &state, DesignName name)
{
    MainWindow program;
    program.controller->fileRead(exampleNamed(program.home, name));
    if (program.controller->lastFileResult() != 0) {
        state.SkipWithError("The design does not open.");
        return;
    }
    for (auto _ : state) {
        program.controller->forceRefresh(OX::Refresh_Redraw);
        program.view().grab();
    }
}
BENCHMARK_CAPTURE(paintDrawing, nameAsWritten, DesignName::AsWritten)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(paintDrawing, nameOfMarks, DesignName::Marks)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
