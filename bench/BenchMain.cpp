// Runs every benchmark of this folder; arguments as Google Benchmark's (e.g. --benchmark_filter=Design).
// "orvex_bench --write-large-design PARTS PATH" writes the design of that many parts (LargeDesign.h,
// every node of its tree expanded) to the path instead, for the program's own window
// (bench/window-steps).

#include "LargeDesign.h"

#include "components/ComponentClasses.h"
#include "sim6dof/RegisterFlightEngine.h"
#include "simulation/SimulationClasses.h"

#include <QApplication>
#include <QTextStream>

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
    if (argc == 4 && qstrcmp(argv[1], "--write-large-design") == 0) {
        QString errorText;
        const bool written = largedesign::save(QString::fromLocal8Bit(argv[3]), QByteArray(argv[2]).toInt(), errorText,
                                               largedesign::Tree::Expanded);
        if (!written)
            QTextStream(stderr) << errorText << '\n';
        return written ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
