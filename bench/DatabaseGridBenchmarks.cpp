// Memory of Rocket > Edit database: the editable grid of a material catalogue (the widest layout, 20
// columns) filled from its file, below, at and beyond the bound of 10,000 records. The counter
// "peakAboveStartMB" is the process's peak resident size while the grid is filled, above its size
// before (goal: under 100 MB at the bound); "fileMB" the catalogue's size; "rows" the rows shown (a
// catalogue beyond the bound shows none). Run one benchmark alone for a peak of its own.

#include "BenchMemory.h"

#include "appstate/COrvexGlobal.h"
#include "dbtools/COXDatabaseTable.h"
#include "foundation/QzanPromptService.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A material catalogue of the given number of records.
QByteArray materials(int records)
{
    QByteArray bytes = "Name,Units,Density,,,,Rocketry,BodyTube,FinSet,LaunchLug,ShockCord,NoseCone,Parachute,"
                       "Streamer,Transition,Ring,Bulkhead,EngineBlock,Sleeve,TubeCoupler,,,,,,,,FixedDimension,"
                       "FixedUnits,FixedValue\n";
    bytes.reserve(records * 100);
    for (int n = 0; n < records; ++n)
        bytes += "Material " + QByteArray::number(n) + ",kg/m3," + QByteArray::number(100 + n % 900)
            + ",,,,Y,Y,N,Y,N,N,N,N,N,Y,N,N,N,N,,,,,,,,None,mm,0\n";
    return bytes;
}

void fillEditableGrid(benchmark::State &state)
{
    QTemporaryDir home;
    COrvexGlobal global;
    global.userDataFolder = home.path() + QStringLiteral("/");
    QDir().mkpath(home.filePath(QStringLiteral("Data")));
    const QString path = global.dataFilePath(QStringLiteral("MATERIAL.CSV"));
    const QByteArray bytes = materials(int(state.range(0)));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        state.SkipWithError("The catalogue cannot be written.");
        return;
    }
    file.close();
    global.materialDatabase.setFileName(path);
    QzanDefaultPrompts prompts;
    QzanPromptService *previous = QzanPromptService::install(&prompts);
    int rows = 0;
    BenchMemory::measurePeak(state, [&] {
        COXDatabaseTable table;
        table.setMaterialDatabase(&global.materialDatabase);
        table.buildEditableColumns();
        rows = table.rowCount();
        return QString();
    });
    QzanPromptService::install(previous);
    state.counters["fileMB"] = double(bytes.size()) / BenchMemory::kMegabyte;
    state.counters["rows"] = rows;
}
BENCHMARK(fillEditableGrid)->Arg(5000)->Arg(10000)->Arg(10001)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
