// What a user waits for in the main window with a large design open (LargeDesign.h, every node of
// the component tree expanded), the windows off screen and drawn: opening the design, in the running
// program and with the program's start; a click on a part's node; in the body tube editor of its
// "Payload tube" one length change (typed, then Tab), and OK after it; adding a body tube through
// the design window (the click that opens its editor, and OK after its sizes); the catalogue
// chooser's OK as a new tube's editor opens; the cluster wizard on the last section's motor mount
// (opening it, choosing the pattern of two, Finish); pasting a part; deleting one; and scaling the
// design up and down by a factor; at 1,000, 2,000 and 10,000 parts (the design file's bound: the adds
// start one part short of the count); and showing the 3-D view. The window is that of a 1280 x 1024
// screen as the program lays it out, the whole design in the 2-D view: run with QT_QPA_PLATFORM=xcb under
// xvfb-run -s '-screen 0 1280x1024x24' (on a smaller screen, such as the offscreen one, the runs are
// skipped). Goals at the bound, in CPU time of the whole process: opening under 2 s (with the
// program's start too), the 3-D view under 15 s, every other step under 0.2 s. "peakAboveStartMB" is
// the largest rise of the peak resident size over a timed step; "parts" the design's parts after it;
// "drawn2D" and "composed2D" the parts the main 2-D view draws and composed anew in the last step,
// "view2DWidth" and "view2DHeight" its size; "compositions2D" and "paints2D" the compositions of its
// drawing and its paints per step, "editorCompositions2D" and "editorPaints2D" the compositions of
// an editor's 2-D drawing and the paints of its view per step; "partUpdates" the design's part
// masses computed per step and "recalculations" the recalculations of its sums, stations and CP per
// step; "drawn3D" the parts the 3-D view draws; "previewDrawn" the parts the wizard's preview draws
// and "previewPartUpdates" the part masses computed for its copy of the design as it opens.

#include "BenchMemory.h"
#include "LargeDesign.h"

#include "app/COrvexController.h"
#include "appstate/COrvexGlobal.h"
#include "dbtools/OXDatabaseSelect.h"
#include "design/CClusterWizardController.h"
#include "design/CComponentEditor.h"
#include "design/CRocketDesignController.h"
#include "design/CRocketPartTree.h"
#include "foundation/QzanPromptService.h"
#include "mainwindow/OrvexMainWindow.h"
#include "model/CBodyTube.h"
#include "model/COrvexDoc.h"
#include "model/CRocket.h"
#include "model/PartTreeWalk.h"
#include "render2d/CRender.h"
#include "svg/widgets/QzanView.h"
#include "tests/common/ModalDriver.h"
#include "view3d/RktRender3D.h"
#include "view3d/View3DWidgets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QWizard>

#include <benchmark/benchmark.h>

// Under callgrind (--instr-atstart=no) only the timed steps are measured; elsewhere these do nothing.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define ORVEX_MEASURE_START() CALLGRIND_START_INSTRUMENTATION
#define ORVEX_MEASURE_STOP() CALLGRIND_STOP_INSTRUMENTATION
#else
#define ORVEX_MEASURE_START()
#define ORVEX_MEASURE_STOP()
#endif

#include <functional>
#include <memory>

namespace {

// The screen of the user's window.
const QSize kScreenSize(1280, 1024);
// The height the program asks for its views' dock; the window gives it what the tabs leave.
constexpr int kDockHeight = 1000;

// Unsaved changes are not kept: each run starts from the design's file. Every other question gets
// its default answer.
class BenchPrompts : public QzanDefaultPrompts
{
public:
    BenchPrompts() { QzanPromptService::install(this); }
    ~BenchPrompts() override { QzanPromptService::install(nullptr); }
    BenchPrompts(const BenchPrompts &) = delete;
    BenchPrompts &operator=(const BenchPrompts &) = delete;

    Button question(QObject *, const QString &, const QString &, Buttons buttons, Button defaultButton) override
    {
        return buttons.testFlag(No) ? No : defaultButton;
    }
    // A number asked for is the one set here.
    bool numberInput(QObject *, const QString &, const QString &, double &value, double, double, int) override
    {
        value = number;
        return true;
    }

    double number = 1;
};

// Runs what is waiting: posted events, deferred deletes, timers due and the paints they ask for.
void settle()
{
    for (int round = 0; round < 4; ++round) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Whether the screen holds the user's window; false, with the run marked failed, when it does not.
bool screenFits(benchmark::State &state)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (screen && screen->availableGeometry().width() >= kScreenSize.width()
        && screen->availableGeometry().height() >= kScreenSize.height())
        return true;
    state.SkipWithError("The window needs a 1280 x 1024 screen: QT_QPA_PLATFORM=xcb under "
                        "xvfb-run -s '-screen 0 1280x1024x24'.");
    return false;
}

// The first part of the design's stage lists with the name, walking depth first; the last with
// fromEnd.
CRocketPart *partNamed(CRocket &rocket, const QString &name, bool fromEnd = false)
{
    CRocketPart *found = nullptr;
    for (const CRocketPartList *list : {&rocket.stage3Parts(), &rocket.stage2Parts(), &rocket.stage1Parts()}) {
        parttree::forEach(*list, [&](CRocketPart *part) {
            if (part->name() == name && (!found || fromEnd))
                found = part;
        });
    }
    return found;
}

// The program with its main window shown off screen, its user data in a folder of its own.
class Program
{
public:
    // With the catalogue of body tubes in the user's data a new tube offers its chooser.
    enum class Catalogue { None, BodyTubes };

    explicit Program(Catalogue catalogue = Catalogue::None)
    {
        prepareHome(m_home.path(), catalogue);
        start(m_home.path());
        m_global->setOption(OrvexOption::PromptOnDelete, false);
        m_global->reopenMaterialsDatabase();
        settle();
    }

    // The program started as its main function starts it, with a design named on its command line,
    // in a user data folder a first start has set up: its settings read, its window made and shown,
    // its delayed start-up run (databases, delivered files, plug-in menus), then the design read and
    // shown. Null when the design was not opened within a minute.
    static std::unique_ptr<Program> started(const QString &home, const QString &design)
    {
        std::unique_ptr<Program> program(new Program(Unstarted()));
        program->start(home, design);
        QElapsedTimer waited;
        waited.start();
        while (program->m_controller->designFileName() != design && waited.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        settle();
        if (program->m_controller->designFileName() != design)
            return nullptr;
        return program;
    }

    // The user data of a first start: the shipped material database, as the first start puts it
    // there, and with the catalogue the body tubes; no other parts database, so that a new part
    // offers no database choice. The question of the start-up was answered: delivered files are
    // merged.
    static void prepareHome(const QString &home, Catalogue catalogue = Catalogue::None)
    {
        const QDir folder(home);
        folder.mkpath(QStringLiteral("Data"));
        const auto copyData = [&folder](const char *name) {
            QFile::copy(QStringLiteral(ORVEX_DATA_FILES "/") + QLatin1String(name),
                        folder.filePath(QStringLiteral("Data/") + QLatin1String(name)));
        };
        copyData("MATERIAL.CSV");
        if (catalogue == Catalogue::BodyTubes)
            copyData("BTDATA.CSV");
        QFile settings(folder.filePath(QStringLiteral("OrvexSettings.dat")));
        if (!settings.exists() && settings.open(QIODevice::WriteOnly))
            settings.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<OrvexSettings>\n<DatabaseMerger>\n"
                           "<EnableAutoDatabaseUpdate>1</EnableAutoDatabaseUpdate>\n"
                           "<AlreadyWarnedForDatabaseMerging>1</AlreadyWarnedForDatabaseMerging>\n"
                           "</DatabaseMerger>\n</OrvexSettings>\n");
    }

    ~Program()
    {
        m_controller.reset();
        settle();
        m_global.reset();
    }

    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    // Reads the design of the benchmark's part count less short parts; false, with the run marked
    // failed, when it cannot.
    bool open(benchmark::State &state, int shortParts = 0)
    {
        if (!screenFits(state))
            return false;
        const QString errorText = read(int(state.range(0)) - shortParts);
        if (!errorText.isEmpty())
            state.SkipWithError(qPrintable(errorText));
        return errorText.isEmpty();
    }

    // Reads the design of that many parts; why not, or empty when it was read.
    QString read(int parts)
    {
        QString errorText;
        const QString path = largedesign::file(parts, errorText, largedesign::Tree::Expanded);
        if (path.isEmpty())
            return errorText;
        m_controller->fileRead(path);
        settle();
        return m_controller->lastFileResult() != 0 ? QStringLiteral("The design does not open.") : QString();
    }

    COrvexController &controller() { return *m_controller; }
    BenchPrompts &prompts() { return m_prompts; }
    CRocket &rocket() { return *m_controller->rocket(); }
    CRocketDesignController &design() { return *m_controller->designController(); }
    CRocketPartTree &tree() { return *m_controller->mainWindow()->rocket_comp_tree; }
    int parts() { return largedesign::partCount(*m_controller->document()); }

    // The part's node becomes current, as a click on it makes it.
    bool select(CRocketPart *part) { return part && tree().selectNode(0, part); }
    void click(const char *button)
    {
        if (auto *found = m_controller->mainWindow()->findChild<QAbstractButton *>(QLatin1String(button)))
            found->click();
        settle();
    }
    // The open editor's field of that name; null without an editor or field.
    template <class T> T *editorWidget(const char *name)
    {
        CComponentEditor *editor = design().editor();
        return editor && editor->dialog() ? editor->dialog()->findChild<T *>(QLatin1String(name)) : nullptr;
    }
    // The first part of that name deleted with the design window's button.
    void remove(const QString &name)
    {
        select(partNamed(rocket(), name));
        click("comp_delete");
    }
    // Types the text into the open editor's field and leaves it with Tab.
    bool type(const char *field, const QString &text)
    {
        auto *edit = editorWidget<QLineEdit>(field);
        if (!edit)
            return false;
        edit->setFocus();
        edit->selectAll();
        edit->insert(text);
        emit edit->editingFinished();
        settle();
        return true;
    }
    // Chooses the entry of the open editor's combo box as a click does.
    bool choose(const char *comboBox, int entry)
    {
        auto *combo = editorWidget<QComboBox>(comboBox);
        if (!combo || entry >= combo->count())
            return false;
        combo->setCurrentIndex(entry);
        emit combo->activated(entry);
        settle();
        return true;
    }
    // OK of the open editor; false when it stays open.
    bool okEditor()
    {
        if (auto *ok = editorWidget<QPushButton>("okButton"))
            ok->click();
        settle();
        return !design().isEditingComponent();
    }

private:
    struct Unstarted
    {
    };
    explicit Program(Unstarted) {}

    // The program's objects as its main function makes them, the window of a 1280 x 1024 screen, its
    // views' dock as tall as the program makes it, the component tree's page shown for the clicks on
    // its nodes. With a design, the delayed start-up is armed and opens it.
    void start(const QString &home, const QString &design = QString())
    {
        // Off screen there is no OpenGL: a plain widget stands in for the 3-D view.
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            qputenv(View3DWidgets::DisableVariable, "1");
        m_global = std::make_unique<COrvexGlobal>();
        m_global->resolvePaths();
        m_global->userDataFolder = home + QLatin1Char('/');
        COrvexController::setDelayedStartup(!design.isEmpty());
        m_controller = std::make_unique<COrvexController>();
        m_controller->setCommandLineFile(design);
        m_controller->initialise();
        OrvexMainWindow &window = *m_controller->mainWindow();
        window.resize(kScreenSize);
        for (int page = 0; page < window.mainTabForm->count(); ++page) {
            if (window.mainTabForm->widget(page)->isAncestorOf(window.rocket_comp_tree))
                window.mainTabForm->setCurrentIndex(page);
        }
        window.show();
        window.resizeDocks({window.viewDocWidget}, {kDockHeight}, Qt::Vertical);
    }

    QTemporaryDir m_home;
    BenchPrompts m_prompts;
    std::unique_ptr<COrvexGlobal> m_global;
    std::unique_ptr<COrvexController> m_controller;
};

// Counts the paint events of the main 2-D view and of the other 2-D views (an editor's).
class BenchPaintCounter : public QObject
{
public:
    int mainPaints = 0;
    int otherPaints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && qobject_cast<QzanView *>(watched))
            ++(watched->objectName() == QLatin1String("view2DWidget") ? mainPaints : otherPaints);
        return false;
    }
};

// The timed step of an iteration and the rise of the peak resident size over it; the rest of the
// iteration is not timed. With the program, the main drawing's parts drawn and composed anew by the
// last step, the compositions of the drawing and the paints of the main 2-D view per step, the
// paints of the other 2-D views (an editor's) per step, and the design's part updates (each a part's
// mass computed) and recalculations of its sums, stations and CP per step. A program started within
// the step is given after it: its counts are then those since its start.
class TimedSteps
{
public:
    explicit TimedSteps(benchmark::State &state, Program *program = nullptr) : m_state(state), m_program(program) {}
    ~TimedSteps() { m_state.counters["peakAboveStartMB"] = m_peakAboveStartMb; }

    // Called while the timing is paused; a program started within the step is named to stop.
    void start(bool programStarts = false)
    {
        if (programStarts)
            m_program = nullptr;
        BenchMemory::resetPeak();
        m_start = BenchMemory::residentKilobytes();
        m_before = Counts();
        if (m_program)
            m_before = countsOf(*m_program);
        qApp->installEventFilter(&m_paints);
        ORVEX_MEASURE_START();
        m_state.ResumeTiming();
    }
    void stop(Program *started = nullptr)
    {
        m_state.PauseTiming();
        ORVEX_MEASURE_STOP();
        qApp->removeEventFilter(&m_paints);
        m_peakAboveStartMb = qMax(m_peakAboveStartMb, (BenchMemory::peakResidentKilobytes() - m_start) / 1024.0);
        if (started)
            m_program = started;
        if (const CRender *drawing = m_program ? m_program->controller().render2D() : nullptr) {
            m_state.counters["drawn2D"] = drawing->drawnPartCount();
            m_state.counters["composed2D"] = drawing->composedPartCount();
            const QWidget *view = m_program->controller().mainWindow()->view2DWidget;
            m_state.counters["view2DWidth"] = view->width();
            m_state.counters["view2DHeight"] = view->height();
            const Counts after = countsOf(*m_program);
            m_compositions += after.compositions - m_before.compositions;
            m_partUpdates += after.partUpdates - m_before.partUpdates;
            m_recalculations += after.recalculations - m_before.recalculations;
            if (after.editorDrawing)
                m_editorCompositions += after.editorCompositions
                                        - (after.editorDrawing == m_before.editorDrawing ? m_before.editorCompositions : 0);
            perStep("compositions2D", m_compositions);
            perStep("paints2D", m_paints.mainPaints);
            perStep("editorPaints2D", m_paints.otherPaints);
            perStep("editorCompositions2D", m_editorCompositions);
            perStep("partUpdates", m_partUpdates);
            perStep("recalculations", m_recalculations);
        }
        if (const RktRender3D *view = m_program ? m_program->controller().view3D() : nullptr)
            m_state.counters["drawn3D"] = view->drawnPartCount();
    }

private:
    struct Counts
    {
        qint64 compositions = 0;
        const CRender *editorDrawing = nullptr;
        qint64 editorCompositions = 0;
        qint64 partUpdates = 0;
        qint64 recalculations = 0;
    };

    static Counts countsOf(Program &program)
    {
        Counts counts;
        if (const CRender *drawing = program.controller().render2D())
            counts.compositions = drawing->compositionCount();
        const CComponentEditor *editor = program.design().editor();
        counts.editorDrawing = editor ? editor->drawing2D() : nullptr;
        counts.editorCompositions = counts.editorDrawing ? counts.editorDrawing->compositionCount() : 0;
        counts.partUpdates = program.rocket().partMassComputations();
        counts.recalculations = program.rocket().dataRecalculations();
        return counts;
    }

    void perStep(const char *name, qint64 total)
    {
        m_state.counters[name] = benchmark::Counter(double(total), benchmark::Counter::kAvgIterations);
    }

    benchmark::State &m_state;
    Program *m_program;
    qint64 m_start = 0;
    double m_peakAboveStartMb = 0;
    Counts m_before;
    qint64 m_compositions = 0;
    qint64 m_editorCompositions = 0;
    qint64 m_partUpdates = 0;
    qint64 m_recalculations = 0;
    BenchPaintCounter m_paints;
};

// The controller reads the design and every window shows it.
void openDesignInWindow(benchmark::State &state)
{
    if (!screenFits(state))
        return;
    Program program;
    TimedSteps timed(state, &program);
    for (auto _ : state) {
        state.PauseTiming();
        {
            // Written before the timing, read in it.
            QString errorText;
            if (largedesign::file(int(state.range(0)), errorText, largedesign::Tree::Expanded).isEmpty()) {
                state.SkipWithError(qPrintable(errorText));
                break;
            }
        }
        timed.start();
        const QString failure = program.read(int(state.range(0)));
        timed.stop();
        // A run marked failed takes no more timing calls.
        if (!failure.isEmpty()) {
            state.SkipWithError(qPrintable(failure));
            break;
        }
        state.ResumeTiming();
    }
    state.counters["parts"] = program.parts();
}
BENCHMARK(openDesignInWindow)->Arg(1000)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(1);

// The program started with the design named on its command line (Program::started), an earlier
// start having set up the user's data; timed from the program's objects on until its window shows
// the design. The process's own start and its application object, made once for all benchmarks,
// are not timed.
void openWithProgramStart(benchmark::State &state)
{
    if (!screenFits(state))
        return;
    QString errorText;
    const QString design = largedesign::file(int(state.range(0)), errorText, largedesign::Tree::Expanded);
    QTemporaryDir home;
    Program::prepareHome(home.path());
    if (design.isEmpty() || !Program::started(home.path(), design)) {
        state.SkipWithError(design.isEmpty() ? qPrintable(errorText) : "The design does not open.");
        return;
    }
    settle();
    TimedSteps timed(state);
    std::unique_ptr<Program> program;
    for (auto _ : state) {
        state.PauseTiming();
        program.reset();
        settle();
        timed.start(true);
        program = Program::started(home.path(), design);
        timed.stop(program.get());
        state.ResumeTiming();
        if (!program) {
            state.SkipWithError("The design does not open.");
            break;
        }
        state.counters["parts"] = program->parts();
    }
}
BENCHMARK(openWithProgramStart)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(1);

const QString kEditedTube = QStringLiteral("Payload tube");

// The length typed in inches, one of two in turn, so that every step changes the tube.
QString nextLength(int &turn)
{
    return (++turn % 2) ? QStringLiteral("25") : QStringLiteral("26");
}

// The length of the payload tube typed and Tab pressed, its editor open.
void editorLengthChange(benchmark::State &state)
{
    Program program;
    if (!program.open(state))
        return;
    program.select(partNamed(program.rocket(), kEditedTube));
    program.click("comp_edit");
    TimedSteps timed(state, &program);
    int turn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString length = nextLength(turn);
        timed.start();
        const bool typed = program.type("bodyLenEdit", length);
        timed.stop();
        state.ResumeTiming();
        if (!typed) {
            state.SkipWithError("The body tube editor has no length field.");
            break;
        }
    }
    program.okEditor();
    state.counters["parts"] = program.parts();
}
BENCHMARK(editorLengthChange)->Arg(1000)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(5);

// OK of the payload tube's editor after one length change.
void editorOkAfterLengthChange(benchmark::State &state)
{
    Program program;
    if (!program.open(state))
        return;
    TimedSteps timed(state, &program);
    int turn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        program.select(partNamed(program.rocket(), kEditedTube));
        program.click("comp_edit");
        const bool typed = program.type("bodyLenEdit", nextLength(turn));
        timed.start();
        const bool closed = program.okEditor();
        timed.stop();
        state.ResumeTiming();
        if (!typed || !closed) {
            state.SkipWithError("The body tube editor did not take the length or close.");
            break;
        }
    }
    state.counters["parts"] = program.parts();
}
BENCHMARK(editorOkAfterLengthChange)->Arg(1000)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(5);

// A click on a part's node in the component tree, which selects the part in every view; the payload
// tube and a section's main parachute in turn.
void selectPart(benchmark::State &state)
{
    Program program;
    if (!program.open(state))
        return;
    CRocketPart *const parts[] = {partNamed(program.rocket(), kEditedTube),
                                  partNamed(program.rocket(), QStringLiteral("Main parachute"), true)};
    TimedSteps timed(state, &program);
    int turn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CRocketPart *part = parts[++turn % 2];
        timed.start();
        const bool selected = program.select(part);
        settle();
        timed.stop();
        state.ResumeTiming();
        if (!selected) {
            state.SkipWithError("The part's node was not found.");
            break;
        }
    }
    state.counters["parts"] = program.parts();
}
BENCHMARK(selectPart)->Arg(1000)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(6);

// The step of adding a body tube timed: the click that adds it and opens its editor, or OK of that
// editor.
enum class AddStep { Click, Ok };

// A body tube added after the payload tube with the design window's button: its editor opens, and
// after its sizes and material were chosen (not timed) OK closes it. The tube is deleted again
// between the iterations.
void addBodyTube(benchmark::State &state, AddStep timedStep)
{
    Program program;
    if (!program.open(state, 1))
        return;
    TimedSteps timed(state, &program);
    for (auto _ : state) {
        state.PauseTiming();
        program.select(partNamed(program.rocket(), kEditedTube));
        if (timedStep == AddStep::Click)
            timed.start();
        program.click("comp_bodytube");
        if (timedStep == AddStep::Click)
            timed.stop();
        const bool typed = program.type("bodyODEdit", QStringLiteral("1.64"))
                           && program.type("bodyIDEdit", QStringLiteral("1.6"))
                           && program.type("bodyLenEdit", QStringLiteral("12")) && program.choose("compMaterialCombo", 1);
        if (timedStep == AddStep::Ok)
            timed.start();
        const bool closed = program.okEditor();
        if (timedStep == AddStep::Ok)
            timed.stop();
        state.counters["parts"] = program.parts();
        if (!typed || !closed) {
            state.SkipWithError("The new tube's editor did not open or close.");
            break;
        }
        program.remove(QStringLiteral("Body tube"));
        state.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(addBodyTube, click, AddStep::Click)
    ->Arg(1000)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(5);
BENCHMARK_CAPTURE(addBodyTube, ok, AddStep::Ok)
    ->Arg(1000)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(5);

// A body tube added after the payload tube with the catalogue of body tubes in the user's data: the
// chooser opens with the tube's editor, and its OK, the catalogue's first tube chosen, is timed up to
// the editor showing the tube. The tube is deleted again between the iterations.
void chooserOk(benchmark::State &state)
{
    Program program(Program::Catalogue::BodyTubes);
    if (!program.open(state, 1))
        return;
    TimedSteps timed(state, &program);
    for (auto _ : state) {
        state.PauseTiming();
        program.select(partNamed(program.rocket(), kEditedTube));
        bool chosen = false;
        bool exposed = false;
        ModalDriver driver([&](QDialog &dialog) {
            auto *chooser = qobject_cast<OXDatabaseSelect *>(&dialog);
            if (!chooser || chooser->table->rowCount() == 0)
                return;
            emit chooser->table->itemClicked(chooser->table->item(0, 0));
            chosen = chooser->okButton->isEnabled();
            // The window system shows the editor under the chooser a moment after the chooser is
            // driven: as for a user reading the chooser, the editor has painted before the OK.
            if (const CComponentEditor *editor = program.design().editor())
                exposed = QTest::qWaitForWindowExposed(editor->dialog());
            timed.start();
            chooser->okButton->click();
        });
        program.click("comp_bodytube");
        if (chosen)
            timed.stop();
        state.counters["parts"] = program.parts();
        const bool closed = program.okEditor();
        if (!chosen || !exposed || !closed) {
            state.SkipWithError("The chooser did not offer a tube, or the tube's editor did not show or close.");
            break;
        }
        program.remove(QStringLiteral("Body tube"));
        state.ResumeTiming();
    }
}
BENCHMARK(chooserOk)->Arg(1000)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(5);

// The step of the cluster wizard timed.
enum class WizardStep { Open, PatternChoice, Finish };

// The cluster wizard on the motor mount of the design's last section, made a 38 mm tube first so
// that two fit into its airframe: the pattern of two tubes, then Finish, which adds one tube. Each
// iteration starts from the design's file.
void clusterWizard(benchmark::State &state, WizardStep timedStep)
{
    Program program;
    TimedSteps timed(state, &program);
    int previewDrawn = 0;
    qint64 previewPartUpdates = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!program.open(state, 1))
            break;
        auto *mount = static_cast<CBodyTube *>(partNamed(program.rocket(), QStringLiteral("Motor mount"), true));
        mount->setOD(40);
        mount->setID(38.4);
        program.controller().forceRefresh(0x41);
        program.select(mount);
        settle();
        const int before = program.parts();
        ModalDriver driver([&](QDialog &dialog) {
            auto *wizard = dynamic_cast<CClusterWizardController *>(&dialog);
            if (timedStep == WizardStep::Open)
                timed.stop();
            if (!wizard)
                return;
            if (const CRocket *copy = wizard->server().previewRocket())
                previewPartUpdates = copy->partMassComputations();
            wizard->next();
            settle();
            if (timedStep == WizardStep::PatternChoice)
                timed.start();
            emit wizard->findChild<QPushButton *>(QStringLiteral("cluster2Button"))->pressed();
            settle();
            if (timedStep == WizardStep::PatternChoice)
                timed.stop();
            previewDrawn = wizard->drawing() ? wizard->drawing()->drawnPartCount() : -1;
            while (wizard->currentId() < wizard->pageIds().last())
                wizard->next();
            settle();
            if (timedStep == WizardStep::Finish)
                timed.start();
            wizard->button(QWizard::FinishButton)->click();
        });
        if (timedStep == WizardStep::Open)
            timed.start();
        program.click("comp_clusterwizard");
        if (timedStep == WizardStep::Finish)
            timed.stop();
        state.counters["parts"] = program.parts();
        state.ResumeTiming();
        if (program.parts() != before + 1) {
            state.SkipWithError("The cluster wizard did not add the tube.");
            break;
        }
    }
    state.counters["previewDrawn"] = previewDrawn;
    state.counters["previewPartUpdates"] = double(previewPartUpdates);
}
BENCHMARK_CAPTURE(clusterWizard, open, WizardStep::Open)
    ->Arg(1000)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(3);
BENCHMARK_CAPTURE(clusterWizard, patternChoice, WizardStep::PatternChoice)
    ->Arg(1000)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(3);
BENCHMARK_CAPTURE(clusterWizard, finish, WizardStep::Finish)
    ->Arg(1000)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(3);

// The payload tube's main parachute copied, then pasted with the tube selected (the copy is attached
// to it); the copy is deleted again between the iterations.
void pastePart(benchmark::State &state)
{
    Program program;
    if (!program.open(state, 1))
        return;
    const QString copied = QStringLiteral("Main parachute");
    CRocketPart *parachute = partNamed(program.rocket(), copied);
    program.select(parachute);
    program.tree().copy();
    TimedSteps timed(state, &program);
    for (auto _ : state) {
        state.PauseTiming();
        program.select(partNamed(program.rocket(), kEditedTube));
        timed.start();
        program.tree().paste();
        settle();
        timed.stop();
        state.counters["parts"] = program.parts();
        CRocketPart *copy = partNamed(program.rocket(), copied, true);
        if (copy == parachute) {
            state.SkipWithError("Nothing was pasted.");
            break;
        }
        program.select(copy);
        program.click("comp_delete");
        state.ResumeTiming();
    }
}
BENCHMARK(pastePart)->Arg(1000)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(5);

// A section's drogue parachute deleted with the design window's button, the first one left each time.
void deletePart(benchmark::State &state)
{
    Program program;
    if (!program.open(state))
        return;
    TimedSteps timed(state, &program);
    for (auto _ : state) {
        state.PauseTiming();
        CRocketPart *parachute = partNamed(program.rocket(), QStringLiteral("Drogue parachute"));
        const int before = program.parts();
        program.select(parachute);
        timed.start();
        program.click("comp_delete");
        timed.stop();
        state.counters["parts"] = program.parts();
        state.ResumeTiming();
        if (program.parts() != before - 1) {
            state.SkipWithError("The parachute was not deleted.");
            break;
        }
    }
}
BENCHMARK(deletePart)->Arg(1000)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(5);

// Rocket > Scale > By scale factor: up by 2 and down by 0.5 in turn, one of them timed; every
// part's mass changes.
enum class ScaleStep { Up, Down };

void scaleByFactor(benchmark::State &state, ScaleStep timedStep)
{
    Program program;
    if (!program.open(state))
        return;
    TimedSteps timed(state, &program);
    for (auto _ : state) {
        state.PauseTiming();
        for (const ScaleStep step : {ScaleStep::Up, ScaleStep::Down}) {
            program.prompts().number = step == ScaleStep::Up ? 2.0 : 0.5;
            if (step == timedStep)
                timed.start();
            program.controller().rocketScaleByScaleFactor();
            settle();
            if (step == timedStep)
                timed.stop();
        }
        state.ResumeTiming();
    }
    state.counters["parts"] = program.parts();
}
BENCHMARK_CAPTURE(scaleByFactor, up, ScaleStep::Up)
    ->Arg(1000)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(3);
BENCHMARK_CAPTURE(scaleByFactor, down, ScaleStep::Down)
    ->Arg(1000)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(3);

// View > 3-D with the design open in the side view: the scene built and shown. The 3-D view needs a
// display with OpenGL (QT_QPA_PLATFORM=xcb under xvfb-run); off screen the run is skipped. The side
// view is shown again between the iterations.
void show3DView(benchmark::State &state)
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        state.SkipWithError("The 3-D view needs a display with OpenGL: QT_QPA_PLATFORM=xcb under xvfb-run.");
        return;
    }
    Program program;
    if (!program.open(state))
        return;
    TimedSteps timed(state, &program);
    for (auto _ : state) {
        state.PauseTiming();
        timed.start();
        program.controller().viewAs_3D();
        settle();
        timed.stop();
        program.controller().viewAs_2Dplan();
        settle();
        state.ResumeTiming();
    }
    state.counters["parts"] = program.parts();
}
BENCHMARK(show3DView)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(1);

} // namespace
