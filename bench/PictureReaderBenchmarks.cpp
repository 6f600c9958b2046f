// Speed of the pictures of files, which the picture reader decodes in a process of its own
// (pictures/PictureProcess.h): a 4096 x 4096 PNG read, the starter design's 3-D scene built with
// that picture as the texture of one part, the 3-D scene of a design of 50 distinct 1024 x 1024
// textures, and a photograph's 1024 x 1024 PNG read as a texture (goal: its processor time through
// the reader, CPU and readerCpuMs, within 1.3 times Arg 0's CPU). Each runs with the pictures
// decoded in this process, as the program did before (Arg 0: the reader's own reading,
// PictureReading), and through the readers (Arg 1). A PNG of 1 x 1 through the reader costs one
// start of it. Each iteration reads the files anew: their times of change move first, so that no
// kept picture serves. The counter readerCpuMs gives the processor time of the readers the
// iteration started (their own work, which the column CPU leaves out). The readers are copies of
// the reader home (pictures/ReaderHome.h), started once per program at the first read; its own
// processor time so far, which no iteration counts, is the counter homeCpuMs.
//
// The scene of 50 textures (sceneOfManyTextures) asks for its textures without waiting and shows its
// parts at once (shownMs); Arg 0 decodes every picture in this process one after another before the
// scene shows, as the program did. Its figures: cpuMs, the processor time of the whole process and of
// the readers it started (goal: through the readers within 1.3 times Arg 0); the wall time (goal: no
// longer than Arg 0); and longestGapMs, the longest time the event loop went without giving a timer
// of 10 ms its event from the start until every texture is shown (goal: at most 100 ms). Of cpuMs,
// readerCpuMs is the readers' own.
//
// The view of those 50 textures in a window (viewOfManyTextures, on an X server): the textures come
// without waiting and the view puts them on their parts, at most Arg MB of them a draw (Arg 0: all
// that came at once, as the program did; Arg -1: textures off, the parts drawn plain). Its figure
// longestGapMs is the longest time the window's event loop went without giving a timer of 10 ms its
// event from the scene's build until every texture is drawn (goal: no more than the plain view's
// plus 100 ms).

#include "PictureReads.h"
#include "appstate/COrvexGlobal.h"
#include "foundation/QzanErrors.h"
#include "foundation/QzanTexture.h"
#include "model/CBodyTube.h"
#include "model/COrvexDoc.h"
#include "model/CRocketPart.h"
#include "pictures/PictureProcess.h"
#include "svg/PictureFile.h"
#include "svg/reader/PictureReading.h"
#include "view3d/PartTexture.h"
#include "view3d/RktConsRender.h"
#include "view3d/RktExtrusionActor.h"
#include "view3d/RktRender3D.h"
#include "view3d/View3DWidgets.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <vtkImageImport.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace picturereads;

constexpr int kSide = 4096;
constexpr qint64 kBound = qint64(kSide) * kSide;

// A picture of some detail in every row, as a texture of a photograph's size has.
QImage detailedPicture(int side)
{
    QImage picture(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y) {
        auto *row = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < side; ++x)
            row[x] = qRgb(x & 0xFF, y & 0xFF, ((x * 7) ^ (y * 13)) & 0xFF);
    }
    return picture;
}

// The folder of the run's files.
QTemporaryDir &runFolder()
{
    static QTemporaryDir folder;
    return folder;
}

// The PNG of the side in the run's folder, written once.
QString pictureFile(int side)
{
    const QString path = runFolder().filePath(QStringLiteral("texture-%1.png").arg(side));
    if (!QFile::exists(path))
        detailedPicture(side).save(path, "PNG");
    return path;
}

// The processor time of the reader home so far, in milliseconds, from /proc/<id>/stat ("id (name)
// state …", its user and system time the 12th and 13th fields after the name, in clock ticks); 0
// where none runs.
double homeCpuMs()
{
    const qint64 home = PictureProcess::homeProcessId();
    QFile stat(QStringLiteral("/proc/%1/stat").arg(home));
    if (home <= 0 || !stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return (fields.value(11).toDouble() + fields.value(12).toDouble()) * 1000.0 / double(::sysconf(_SC_CLK_TCK));
}

// The processor time of the readers started while the state ran, an average per iteration, and the
// home's.
void countReaderCpu(benchmark::State &state, double startMs)
{
    state.counters["readerCpuMs"] = benchmark::Counter(childrenCpuMs() - startMs, benchmark::Counter::kAvgIterations);
    state.counters["homeCpuMs"] = homeCpuMs();
}

// The reader of the benchmark's argument: in this process (0) or the picture reader's (1).
void useReader(const benchmark::State &state)
{
    const PictureFile::Reader reader = state.range(0) == 0 ? PictureFile::Reader(&PictureReading::read)
                                                          : PictureFile::Reader(&PictureProcess::read);
    PictureFile::setReader(reader);
}

// A photograph's texture: the detailed picture with noise in its low bits, whose PNG takes about
// three bytes a pixel.
QString photographFile(int side)
{
    const QString path = runFolder().filePath(QStringLiteral("photograph-%1.png").arg(side));
    if (QFile::exists(path))
        return path;
    QImage picture = detailedPicture(side);
    quint32 noise = 1;
    for (int y = 0; y < side; ++y) {
        auto *row = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < side; ++x) {
            noise = noise * 1664525u + 1013904223u;
            row[x] ^= (noise >> 8) & 0x1F1F1F;
        }
    }
    picture.save(path, "PNG");
    return path;
}

void readPictureOf(benchmark::State &state, const QString &path)
{
    useReader(state);
    const double startMs = childrenCpuMs();
    readAnewEachIteration(state, path, kBound);
    countReaderCpu(state, startMs);
    PictureFile::setReader(&PictureProcess::read);
}

void readPicture(benchmark::State &state, int side)
{
    readPictureOf(state, pictureFile(side));
}

void readLargePng(benchmark::State &state)
{
    readPicture(state, kSide);
}
BENCHMARK(readLargePng)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void readTexturePng(benchmark::State &state)
{
    readPictureOf(state, photographFile(1024));
}
BENCHMARK(readTexturePng)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void readOnePixelPng(benchmark::State &state)
{
    readPicture(state, 1);
}
BENCHMARK(readOnePixelPng)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The starter design's 3-D scene with the 4096 x 4096 PNG, beside the design, on its first body tube.
void starterSceneWithOneTexture(benchmark::State &state)
{
    COrvexGlobal global;
    global.setOption(OrvexOption::EnableTexture, true);
    const QString path = pictureFile(kSide);
    const QString design = runFolder().filePath(QStringLiteral("starter.rkt"));
    QFile::copy(QStringLiteral(ORVEX_EXAMPLE_DESIGNS "/starter_single_stage.rkt"), design);
    COrvexDoc document;
    QString errorText;
    if (document.openFile(design, errorText) != QzanResult::Ok) {
        state.SkipWithError(qPrintable(errorText));
        return;
    }
    CRocketPart *textured = nullptr;
    for (CRocketPart *part : document.rocket().stage3Parts()) {
        if (!textured && part->partType() == PartType::BodyTube)
            textured = part;
    }
    if (!textured) {
        state.SkipWithError("The starter design has no body tube.");
        return;
    }
    QzanTexture texture;
    texture.setFile(QFileInfo(path).fileName());
    textured->setTexture(texture);
    useReader(state);
    const double startMs = childrenCpuMs();
    int drawn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        touch(path);
        state.ResumeTiming();
        RktConsRender scene;
        scene.setRocket(&document.rocket());
        scene.regenerateScene(false);
        scene.awaitTextures();
        drawn = scene.drawnPartCount();
    }
    countReaderCpu(state, startMs);
    PictureFile::setReader(&PictureProcess::read);
    state.counters["drawn"] = drawn;
}
BENCHMARK(starterSceneWithOneTexture)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

constexpr int kTextures = 50;
constexpr int kTextureSide = 1024;

// The PNG of 1024 x 1024 pixels of the number in the run's folder, each number a picture of its own,
// written once.
QString texturePicture(int number)
{
    const QString path = runFolder().filePath(QStringLiteral("texture-%1.png").arg(number));
    if (!QFile::exists(path)) {
        QImage picture = detailedPicture(kTextureSide);
        picture.setPixel(number, number, qRgb(255, 255, 255));
        picture.save(path, "PNG");
    }
    return path;
}

// Processor time of this process (every thread) and of its ended child processes, in milliseconds.
double processCpuMs()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval &time) { return double(time.tv_sec) * 1000.0 + double(time.tv_usec) / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime) + childrenCpuMs();
}

// The longest time, in milliseconds, that this thread's event loop went without giving a timer of
// 10 ms its event while the work ran in it.
double longestTimerGapMs(const std::function<void()> &work)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longest = 0;
    QTimer tick;
    tick.setInterval(10);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longest = std::max(longest, clock.elapsed() - last);
        last = clock.elapsed();
    });
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
        work();
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
    });
    tick.start();
    loop.exec();
    return double(std::max(longest, clock.elapsed() - last));
}

// A design of 50 body tubes, each wearing a texture of its own beside the design.
struct TexturedDesign
{
    CRocket rocket;
    QStringList pictures;

    TexturedDesign()
    {
        rocket.setFileName(runFolder().filePath(QStringLiteral("textured.rkt")));
        for (int i = 0; i < kTextures; ++i) {
            pictures << texturePicture(i);
            auto *tube = new CBodyTube;
            tube->setOD(41.6);
            tube->setID(40.5);
            tube->setLen(20);
            tube->setXb(20 * i);
            QzanTexture texture;
            texture.setFile(QFileInfo(pictures.last()).fileName());
            tube->setTexture(texture);
            rocket.stage3Parts() << tube;
        }
        for (int pass = 0; pass < 2; ++pass)
            rocket.updateParts(UpdateStep::AssignOwner | UpdateStep::Stations | UpdateStep::Recalculate);
    }
};

int texturedParts(const RktConsRender &scene)
{
    const auto &actors = scene.stageActors(1);
    return int(std::count_if(actors.begin(), actors.end(), [](const auto &actor) {
        const auto *part = dynamic_cast<const RktExtrusionActor *>(actor.get());
        return part && part->texture() != nullptr;
    }));
}

// The 3-D scene of the design of 50 distinct textures until every texture is shown: through the
// readers (Arg 1), or, as the program did, every picture decoded in this process and painted one after
// another before the scene shows, each canvas held as the scene holds it (Arg 0).
void sceneOfManyTextures(benchmark::State &state)
{
    COrvexGlobal global;
    TexturedDesign design;
    const bool inProcess = state.range(0) == 0;
    useReader(state);
    double cpuMs = 0;
    double readersMs = 0;
    double shownMs = 0;
    double longestGapMs = 0;
    int textured = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (const QString &picture : design.pictures)
            touch(picture);
        state.ResumeTiming();
        const double cpuStart = processCpuMs();
        const double readersStart = childrenCpuMs();
        RktConsRender scene;
        scene.setRocket(&design.rocket);
        // The canvases decoded here are held through the iteration, as the scene holds its own.
        std::vector<PartTexture::SharedCanvas> canvases;
        longestGapMs = std::max(longestGapMs, longestTimerGapMs([&] {
            if (inProcess) {
                for (const QString &path : design.pictures) {
                    QString reason;
                    const QImage picture = readPictureFile(path, PartTexture::MostPixels, reason);
                    canvases.emplace_back(PartTexture::newImport(PartTexture::paintCanvas(picture, 0, Qt::white)),
                                          [](vtkImageImport *canvas) { canvas->Delete(); });
                }
            }
            // The scene of the pictures decoded here shows them without them (they are not all kept).
            global.setOption(OrvexOption::EnableTexture, !inProcess);
            QElapsedTimer shown;
            shown.start();
            scene.regenerateScene(false);
            shownMs = double(shown.nsecsElapsed()) / 1e6;
            scene.awaitTextures();
        }));
        cpuMs += processCpuMs() - cpuStart;
        readersMs += childrenCpuMs() - readersStart;
        textured = inProcess ? kTextures : texturedParts(scene);
    }
    PictureFile::setReader(&PictureProcess::read);
    state.counters["cpuMs"] = benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
    state.counters["readerCpuMs"] = benchmark::Counter(readersMs, benchmark::Counter::kAvgIterations);
    state.counters["homeCpuMs"] = homeCpuMs();
    state.counters["shownMs"] = shownMs;
    state.counters["longestGapMs"] = longestGapMs;
    state.counters["textured"] = textured;
}
BENCHMARK(sceneOfManyTextures)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void viewOfManyTextures(benchmark::State &state)
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        state.SkipWithError("The 3-D view needs a display with OpenGL: QT_QPA_PLATFORM=xcb under xvfb-run.");
        return;
    }
    const bool plain = state.range(0) < 0;
    COrvexGlobal global;
    global.setOption(OrvexOption::EnableTexture, !plain);
    TexturedDesign design;
    const qint64 bound = state.range(0) > 0 ? state.range(0) << 20 : std::numeric_limits<qint64>::max();
    const int wanted = plain ? 0 : kTextures;
    double longestGapMs = 0;
    double buildMs = 0;
    int textured = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (const QString &picture : design.pictures)
            touch(picture);
        std::unique_ptr<QWidget> widget(View3DWidgets::create());
        widget->resize(1024, 640);
        widget->show();
        RktRender3D view(nullptr, bound);
        view.setSceneName(QStringLiteral("main"));
        view.setRocket(&design.rocket);
        view.attachToWidget(widget.get());
        state.ResumeTiming();
        longestGapMs = std::max(longestGapMs, longestTimerGapMs([&] {
            QElapsedTimer built;
            built.start();
            view.regenerateScene(true);
            view.reRender();
            buildMs = std::max(buildMs, double(built.nsecsElapsed()) / 1e6);
            QElapsedTimer waited;
            waited.start();
            while (texturedParts(view) < wanted && waited.elapsed() < 60000)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }));
        textured = texturedParts(view);
        if (textured < wanted) {
            state.SkipWithError("Not every texture was drawn within a minute.");
            break;
        }
    }
    state.counters["longestGapMs"] = longestGapMs;
    state.counters["buildMs"] = buildMs;
    state.counters["textured"] = textured;
}
BENCHMARK(viewOfManyTextures)->Arg(-1)->Arg(0)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
