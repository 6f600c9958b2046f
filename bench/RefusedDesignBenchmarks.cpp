// Memory of refusing a small design that would make too many simulations: 2 MB of 100,001 empty
// simulation elements, which the reader refuses at its bound. The counter "peakResidentMB" is the
// process's peak resident size afterwards (goal under 200 MB).

#include "foundation/QzanErrors.h"
#include "model/COrvexDoc.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

constexpr int kSimulationElements = 100001;

QByteArray designOfEmptySimulations(int count)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<OrvexDocument><DesignInformation></DesignInformation>"
           "<SimulationResultsList>"
        + QByteArray("<SimulationResults/>").repeated(count) + "</SimulationResultsList></OrvexDocument>\n";
}

double peakResidentMB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0; // kilobytes on Linux
}

void refuseDesignOfTooManySimulations(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("many-simulations.rkt"));
    QFile file(path);
    if (!folder.isValid() || !file.open(QIODevice::WriteOnly)
        || file.write(designOfEmptySimulations(kSimulationElements)) < 0) {
        state.SkipWithError("The design cannot be written.");
        return;
    }
    file.close();
    for (auto _ : state) {
        COrvexDoc document;
        QString errorText;
        if (document.loadFile(path, errorText) != QzanResult::XmlParse) {
            state.SkipWithError("The design was not refused.");
            return;
        }
    }
    state.counters["peakResidentMB"] = peakResidentMB();
}
BENCHMARK(refuseDesignOfTooManySimulations)->Unit(benchmark::kMillisecond);

} // namespace
