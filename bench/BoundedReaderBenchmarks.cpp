// Readers of hostile files stay within their bounds: the time of reading each file, and the
// counter "peakResidentMB", the process's peak resident size afterwards (run one benchmark alone,
// e.g. --benchmark_filter=LongKml, for a figure of its own).
// - A KML launch site whose coordinates run 25 MB: only the first tuple is read (goal under 1 s
//   and 150 MB).
// - A KML file of folders nested 50,000 deep (850 KB): refused at 256 levels (goal under 10 ms).
// - A 50 KB light set file of lights nested 1,000 deep: refused at 32 levels (goal under 10 ms and
//   50 MB).
// - A 4 KB design whose fin set has 1,000,000 fins: opened with 32 (goal under 50 ms).

#include "components/CFinSet.h"
#include "foundation/QzanErrors.h"
#include "model/COrvexDoc.h"
#include "simulation/CKMLReader.h"
#include "view3d/QzanLightSet.h"
#include "view3d/QzanLightSet_File.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

double peakResidentMB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0; // kilobytes on Linux
}

// The bytes written into a fresh folder; the path, or an empty text when it cannot be written.
QString writtenFile(const QTemporaryDir &folder, const QString &name, const QByteArray &bytes)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    if (!folder.isValid() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

QByteArray kmlOfLongCoordinates(int tuples)
{
    QByteArray coordinates = "-80.6,28.6,3";
    coordinates.reserve(tuples * 25);
    for (int i = 1; i < tuples; ++i)
        coordinates += " -80.60" + QByteArray::number(i % 100000) + ",28.60" + QByteArray::number(i % 99991) + ",3";
    return "<kml><Document><Placemark><name>Track</name><Point><coordinates>" + coordinates
        + "</coordinates></Point></Placemark></Document></kml>";
}

void readLongKmlCoordinates(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString path = writtenFile(folder, QStringLiteral("long.kml"), kmlOfLongCoordinates(1000000));
    if (path.isEmpty()) {
        state.SkipWithError("The KML file cannot be written.");
        return;
    }
    for (auto _ : state) {
        CKMLReader reader;
        if (reader.readPlacemarks(path) != 0 || reader.longitude != -80.6) {
            state.SkipWithError("The first tuple was not read.");
            return;
        }
    }
    state.counters["peakResidentMB"] = peakResidentMB();
}
BENCHMARK(readLongKmlCoordinates)->Unit(benchmark::kMillisecond);

void refuseDeepKml(benchmark::State &state)
{
    const QByteArray bytes = "<kml><Document>" + QByteArray("<Folder>").repeated(50000)
        + QByteArray("</Folder>").repeated(50000) + "</Document></kml>";
    QTemporaryDir folder;
    const QString path = writtenFile(folder, QStringLiteral("deep.kml"), bytes);
    if (path.isEmpty()) {
        state.SkipWithError("The KML file cannot be written.");
        return;
    }
    for (auto _ : state) {
        CKMLReader reader;
        if (reader.readPlacemarks(path) != -1) {
            state.SkipWithError("The deep file was not refused.");
            return;
        }
    }
    state.counters["peakResidentMB"] = peakResidentMB();
}
BENCHMARK(refuseDeepKml)->Unit(benchmark::kMillisecond);

void refuseDeepLightSet(benchmark::State &state)
{
    const QByteArray bytes = "<LightSet><light-list>" + QByteArray("<Light id=\"1\"><children>").repeated(1000)
        + QByteArray("</children></Light>").repeated(1000) + "</light-list><lightkit-list/></LightSet>";
    QTemporaryDir folder;
    const QString path = writtenFile(folder, QStringLiteral("GLIGHTS.DBS"), bytes);
    if (path.isEmpty()) {
        state.SkipWithError("The light set file cannot be written.");
        return;
    }
    for (auto _ : state) {
        QzanLightSet set;
        QzanLightSet_File file;
        if (file.readFile(path, &set) != QzanResult::XmlParse) {
            state.SkipWithError("The deep light set was not refused.");
            return;
        }
    }
    state.counters["peakResidentMB"] = peakResidentMB();
}
BENCHMARK(refuseDeepLightSet)->Unit(benchmark::kMillisecond);

void openDesignOfAMillionFins(benchmark::State &state)
{
    const QByteArray bytes =
        "<OrvexDocument><FileVersion>4</FileVersion><DesignInformation><RocketDesign><Stage3Parts>"
        "<BodyTube><OD>40.</OD><ID>39.</ID><Len>300.</Len><AttachedParts><FinSet><FinCount>1000000</FinCount>"
        "<RootChord>70.</RootChord><TipChord>30.</TipChord><SemiSpan>50.</SemiSpan><Thickness>3.</Thickness>"
        "<AttachedParts></AttachedParts></FinSet></AttachedParts></BodyTube></Stage3Parts></RocketDesign>"
        "</DesignInformation><SimulationResultsList/></OrvexDocument>";
    QTemporaryDir folder;
    const QString path = writtenFile(folder, QStringLiteral("fins.rkt"), bytes);
    if (path.isEmpty()) {
        state.SkipWithError("The design cannot be written.");
        return;
    }
    // The log line of the count read at its bound, once per opening, stays out of the figures.
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    for (auto _ : state) {
        COrvexDoc document;
        QString errorText;
        if (document.openFile(path, errorText) != QzanResult::Ok
            || document.rocket().stage3Parts().at(0)->attachedParts().at(0)->finCount() != CFinSet::MaxFinCount) {
            state.SkipWithError("The design did not open with its fins at the bound.");
            break;
        }
    }
    qInstallMessageHandler(previous);
    state.counters["peakResidentMB"] = peakResidentMB();
}
BENCHMARK(openDesignOfAMillionFins)->Unit(benchmark::kMillisecond);

} // namespace
