// Runs every benchmark of this folder; arguments as Google Benchmark's (e.g. --benchmark_filter=Design).

#include "components/ComponentClasses.h"
#include "sim6dof/RegisterFlightEngine.h"
#include "simulation/SimulationClasses.h"

#include <QApplication>

#include <benchmark/benchmark.h>

int main(int argc, char **argv)
{
    // The database merge shows its progress dialog; no screen is needed for it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    registerComponentClasses();
    registerSimulationClasses();
    registerFlightEngine();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
