// Speed and memory of large designs (LargeDesign.h): 1,000, 2,000 and 10,000 parts (the design
// file's bound), one part in six a centering ring that finds its holes among the tubes. Goals at the
// bound: opening a design ready to use under 5 s; adding one body tube and recalculating every part
// under 0.5 s; building and drawing the 3-D view (off screen, on an X server: run under xvfb-run)
// under 15 s and 1 GB, its parts drawn at most RktConsRender::MostDrawnParts. The counter
// "peakAboveStartMB" is the process's peak resident size while a benchmark runs, above its size
// before; "parts" the design's parts, "drawn" the parts the 3-D view draws.

#include "BenchMemory.h"
#include "LargeDesign.h"

#include "foundation/QzanErrors.h"
#include "model/CBodyTube.h"
#include "model/COrvexDoc.h"
#include "view3d/RktRender3D.h"

#include <QWidget>

#include <benchmark/benchmark.h>

namespace {

// Opens the design of the benchmark's part count into the document; false, with the run marked
// failed, when it cannot.
bool openDesign(benchmark::State &state, COrvexDoc &document)
{
    QString errorText;
    const QString path = largedesign::file(int(state.range(0)), errorText);
    if (path.isEmpty() || document.openFile(path, errorText) != QzanResult::Ok) {
        state.SkipWithError(qPrintable(QStringLiteral("The design does not open: ") + errorText));
        return false;
    }
    return true;
}

void openLargeDesign(benchmark::State &state)
{
    QString errorText;
    const QString path = largedesign::file(int(state.range(0)), errorText);
    if (path.isEmpty()) {
        state.SkipWithError(qPrintable(errorText));
        return;
    }
    int parts = 0;
    BenchMemory::measurePeak(state, [&] {
        COrvexDoc document;
        QString errorText;
        if (document.openFile(path, errorText) != QzanResult::Ok)
            return errorText;
        benchmark::DoNotOptimize(document.rocket().calculatedMass(1));
        parts = largedesign::partCount(document);
        return QString();
    });
    state.counters["parts"] = parts;
}
BENCHMARK(openLargeDesign)->Arg(1000)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

// A body tube added at the end of the sustainer, as the design window adds one, then every part and
// the rocket recalculated; the tube is taken out again between the iterations.
void addOnePartAndRecalculate(benchmark::State &state)
{
    COrvexDoc document;
    if (!openDesign(state, document))
        return;
    CRocket &rocket = document.rocket();
    for (auto _ : state) {
        auto *tube = static_cast<CBodyTube *>(rocket.createPart(PartType::BodyTube, true));
        tube->setOD(41.6);
        tube->setID(40.5);
        tube->setLen(300);
        rocket.stage3Parts().append(tube);
        rocket.computeStation(tube);
        tube->setRecalculate(true);
        tube->calculateMass(false);
        rocket.updateParts(UpdateStep::Recalculate);
        benchmark::DoNotOptimize(rocket.calculatedMass(1));
        state.PauseTiming();
        rocket.stage3Parts().removeOne(tube);
        delete tube;
        state.ResumeTiming();
    }
    state.counters["parts"] = largedesign::partCount(document) + 1;
}
BENCHMARK(addOnePartAndRecalculate)->Arg(1000)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The main window's 3-D view of the design, off screen: its scene built and drawn once.
void build3DView(benchmark::State &state)
{
    COrvexDoc document;
    if (!openDesign(state, document))
        return;
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        state.SkipWithError("The 3-D view needs an X server: run under xvfb-run.");
        return;
    }
    int drawn = 0;
    BenchMemory::measurePeak(state, [&] {
        RktRender3D view(nullptr, RktRender3D::TextureBytesPerDraw);
        view.setSceneName(QStringLiteral("main"));
        view.setRocket(&document.rocket());
        view.setupOffscreen(800, 600);
        view.regenerateScene(true);
        view.reRender();
        drawn = view.drawnPartCount();
        return QString();
    });
    state.counters["parts"] = largedesign::partCount(document);
    state.counters["drawn"] = drawn;
}
BENCHMARK(build3DView)->Arg(1000)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
