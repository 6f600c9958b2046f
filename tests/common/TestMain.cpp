#include "TestMain.h"
#include "UnprivilegedUser.h"

#include "foundation/QzanNumberText.h"
#include "foundation/widgets/ButtonMnemonics.h"
#include "foundation/widgets/FieldNames.h"
#include "foundation/widgets/NumberItemEditors.h"
#include "foundation/widgets/ScreenFit.h"
#include "foundation/widgets/TableCellKeys.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMetaMethod>
#include <QMutex>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

namespace orvextest {
namespace {

struct Registered
{
    const char *name;
    TestFactory factory;
    bool probe; // run only when named
};

std::vector<Registered> &registry()
{
    static std::vector<Registered> tests;
    return tests;
}

struct RegisteredApplication
{
    const char *name;
    ApplicationFactory factory;
};

std::vector<RegisteredApplication> &applications()
{
    static std::vector<RegisteredApplication> factories;
    return factories;
}

ApplicationFactory applicationFactory(const QByteArray &name)
{
    for (const RegisteredApplication &application : applications()) {
        if (name == application.name)
            return application.factory;
    }
    return nullptr;
}

std::vector<void (*)()> &setUps()
{
    static std::vector<void (*)()> functions;
    return functions;
}

// Qt Test's message handler takes each expected message off a list it does not guard: the
// warnings of the program's threads (pictures read, flights of a series) pass it one at a time.
QtMessageHandler &testLogHandler()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

void oneMessageAtATime(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    static QRecursiveMutex order;
    const QMutexLocker lock(&order);
    testLogHandler()(type, context, text);
}

int runTests(QObject *test, int argc, char **argv)
{
    QTest::qInit(test, argc, argv);
    testLogHandler() = qInstallMessageHandler(oneMessageAtATime);
    const int failures = QTest::qRun();
    QTest::qCleanup();
    return failures;
}

QTemporaryDir *&home()
{
    static QTemporaryDir *dir = nullptr;
    return dir;
}

// Points every per-user location at a temporary folder, so no test touches the real home.
void isolateHome()
{
    home() = new QTemporaryDir(QDir::tempPath() + "/orvex-test-XXXXXX");
    const QByteArray root = home()->path().toLocal8Bit();
    qputenv("HOME", root);
    qputenv("XDG_DATA_HOME", root + "/data");
    qputenv("XDG_CONFIG_HOME", root + "/config");
    qputenv("XDG_CACHE_HOME", root + "/cache");
    qputenv("XDG_RUNTIME_DIR", root + "/runtime");
    QDir(home()->path()).mkpath("runtime");
    QFile::setPermissions(home()->path() + "/runtime", QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                              | QFileDevice::ExeOwner);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// With ORVEX_TEST_TIMES naming a folder, each class also writes Qt Test's XML log, which holds every
// function's duration, into that folder (scripts/test lists the slowest); the text log still goes to
// the standard output.
// Child processes of a test (a row run again as another user, a probe) write none: the variable is
// taken out of the environment at the start.
QString &timesFolder()
{
    static QString folder;
    return folder;
}

void takeTimesFolder()
{
    timesFolder() = qEnvironmentVariable("ORVEX_TEST_TIMES");
    qunsetenv("ORVEX_TEST_TIMES");
}

// A share of the test functions: --part i/n runs the i-th of n shares (1 to n).
struct Part
{
    int index = 1;
    int count = 1;
};

bool readPart(const char *text, Part &part)
{
    const QList<QByteArray> numbers = QByteArray(text).split('/');
    bool indexRead = false;
    bool countRead = false;
    if (numbers.size() == 2) {
        part.index = numbers[0].toInt(&indexRead);
        part.count = numbers[1].toInt(&countRead);
    }
    return indexRead && countRead && part.count >= 1 && part.index >= 1 && part.index <= part.count;
}

// The test functions of a class as Qt Test finds them: private slots without arguments that return
// nothing, other than data functions and set-ups.
QByteArrayList testFunctions(const QMetaObject &meta)
{
    static const QByteArrayList setUps{"initTestCase", "cleanupTestCase", "init", "cleanup"};
    QByteArrayList functions;
    for (int i = 0; i < meta.methodCount(); ++i) {
        const QMetaMethod method = meta.method(i);
        if (method.access() == QMetaMethod::Private && method.methodType() == QMetaMethod::Slot
            && method.parameterCount() == 0 && method.returnType() == QMetaType::Void
            && !method.name().endsWith("_data") && !setUps.contains(method.name()))
            functions << method.name();
    }
    return functions;
}

// A class to run and the functions of it to run (none named: all).
using ClassShare = std::pair<const Registered *, QByteArrayList>;

// The share of the part: the functions of all the classes, in the order of the classes' names, are
// dealt to the parts in turn, so that the long functions of a class spread over the parts; a class
// without functions goes whole to one part.
std::vector<ClassShare> shareOf(std::vector<const Registered *> classes, const Part &part)
{
    std::vector<ClassShare> share;
    if (part.count == 1) {
        for (const Registered *registered : classes)
            share.push_back({registered, {}});
        return share;
    }
    std::sort(classes.begin(), classes.end(),
              [](const Registered *a, const Registered *b) { return qstrcmp(a->name, b->name) < 0; });
    int dealt = 0;
    const auto isMine = [&dealt, &part] { return dealt++ % part.count == part.index - 1; };
    for (const Registered *registered : classes) {
        const std::unique_ptr<QObject> test(registered->factory());
        const QByteArrayList functions = testFunctions(*test->metaObject());
        QByteArrayList mine;
        for (const QByteArray &function : functions) {
            if (isMine())
                mine << function;
        }
        if (!mine.isEmpty() || (functions.isEmpty() && isMine()))
            share.push_back({registered, mine});
    }
    return share;
}

std::vector<QByteArray> timedArguments(const QString &className, const Part &part)
{
    const QString &folder = timesFolder();
    if (folder.isEmpty())
        return {};
    const QString log = QStringLiteral("%1/%2.%3%4.xml")
                            .arg(folder, QFileInfo(QCoreApplication::applicationFilePath()).fileName(), className,
                                 part.count > 1 ? QStringLiteral(".part%1").arg(part.index) : QString());
    return {"-o", QFile::encodeName(log) + ",xml", "-o", "-,txt"};
}

} // namespace

int registerTest(const char *name, TestFactory factory)
{
    registry().push_back({name, factory, false});
    return static_cast<int>(registry().size());
}

int registerProbe(const char *name, TestFactory factory)
{
    registry().push_back({name, factory, true});
    return static_cast<int>(registry().size());
}

int registerApplication(const char *name, ApplicationFactory factory)
{
    applications().push_back({name, factory});
    return static_cast<int>(applications().size());
}

int registerSetUp(void (*setUp)())
{
    setUps().push_back(setUp);
    return static_cast<int>(setUps().size());
}

const char *leakSuppressions()
{
    return "leak:libfontconfig\n"
           "leak:libdbus\n"
           "leak:libglib\n"
           "leak:libX11\n"
           "leak:libxcb\n"
           "leak:libGLX\n"
           "leak:libGL.so\n"
           "leak:libEGL\n"
           "leak:libqoffscreen\n"
           "leak:libqxcb\n"
           "leak:libQt5Script\n"
           "leak:QWindowSystemInterface::handleScreenAdded\n"
           "leak:QPlatformScreen::QPlatformScreen\n";
}

QString scratchDir(const QString &name)
{
    const QString path = home()->path() + "/scratch/" + name;
    QDir().mkpath(path);
    return path;
}

} // namespace orvextest

// Sanitizer defaults, so a test run by hand behaves as under CTest. The runtime's record of dynamic
// thread-local blocks misreads a block that the allocator put 16 bytes into a page as one of
// gigabytes, and the leak check then crashes reading it; the blocks are heap blocks reached from each
// thread's own storage, which the leak check reads anyway.
extern "C" const char *__asan_default_options()
{
    return "detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0";
}
extern "C" const char *__ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }

extern "C" const char *__lsan_default_suppressions()
{
    return orvextest::leakSuppressions();
}

// Usage: tst_<folder> [--class Name[,Name...]] [--without Name[,Name...]] [--part i/n]
//        [--application Name] [Qt Test options and test functions]
// --part runs the i-th of n shares of the classes' test functions, without naming functions.
int main(int argc, char **argv)
{
    using namespace orvextest;
    QString reason;
    if (!becomeTheNamedUser(reason)) {
        std::fprintf(stderr, "%s\n", qPrintable(reason));
        return 2;
    }
    isolateHome();
    takeTimesFolder();

    QStringList only;
    QStringList without;
    QByteArray applicationName;
    Part part;
    std::vector<char *> passOn{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--class") == 0 && i + 1 < argc)
            only = QString::fromLocal8Bit(argv[++i]).split(',');
        else if (qstrcmp(argv[i], "--without") == 0 && i + 1 < argc)
            without = QString::fromLocal8Bit(argv[++i]).split(',');
        else if (qstrcmp(argv[i], "--part") == 0 && i + 1 < argc) {
            if (!readPart(argv[++i], part)) {
                std::fprintf(stderr, "--part takes i/n, 1 <= i <= n, not %s\n", argv[i]);
                return 2;
            }
        } else if (qstrcmp(argv[i], "--application") == 0 && i + 1 < argc)
            applicationName = argv[++i];
        else
            passOn.push_back(argv[i]);
    }
    const ApplicationFactory factory = applicationFactory(applicationName);
    if (!applicationName.isEmpty() && !factory) {
        std::fprintf(stderr, "No application object %s is registered\n", applicationName.constData());
        return 2;
    }

    QStandardPaths::setTestModeEnabled(true);
    std::unique_ptr<QApplication> app(factory ? factory(argc, argv) : new QApplication(argc, argv));
    // As in both programs: the language setting of the environment, numbers of the C library in C,
    // the fields of every window named by their labels, the numbers of every view's cells edited as
    // written, Enter in a table's cell kept in the table, every window fitted to its screen and its
    // buttons pressed by their underlined letters. A program's application object does that itself.
    // (The dialogs a test opens offscreen are its own to answer.)
    if (!factory) {
        useCNumbersInTheCLibrary();
        nameFieldsOfEveryWindow();
        editNumbersOfItemViewsAsWritten();
        fitEveryWindowToItsScreen();
        pressEveryButtonByItsMnemonic();
        keepEnterInTableCells();
    }
    // The test data paths are relative to the test program's folder, where CTest starts it too.
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    for (void (*setUp)() : setUps())
        setUp();

    std::vector<const Registered *> classes;
    for (const Registered &registered : registry()) {
        const QString name = QString::fromLatin1(registered.name);
        const bool named = only.contains(name);
        if (!(registered.probe ? !named : (!only.isEmpty() && !named) || without.contains(name)))
            classes.push_back(&registered);
    }
    int failures = 0;
    for (auto &[registered, functions] : shareOf(classes, part)) {
        std::unique_ptr<QObject> test(registered->factory());
        std::vector<QByteArray> timed = registered->probe ? std::vector<QByteArray>{}
                                                          : timedArguments(QString::fromLatin1(registered->name), part);
        std::vector<char *> arguments = passOn;
        for (QByteArray &argument : timed)
            arguments.push_back(argument.data());
        for (QByteArray &function : functions)
            arguments.push_back(function.data());
        failures += runTests(test.get(), static_cast<int>(arguments.size()), arguments.data());
    }
    delete home();
    if (failures)
        std::fprintf(stderr, "%d test function(s) failed\n", failures);
    return failures == 0 ? 0 : 1;
}
