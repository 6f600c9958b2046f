/*
 * Gives the process a temporary folder as its home and hands out paths inside it. initialise comes
 * first, since privatePath, and inputFile through it, use the home pointer without a null test.
 * Where the folder, the test motors, the reference design or an input file cannot be made ready,
 * the process aborts instead of running on without them.
 */
#include "fuzz/FuzzSupport.h"

#include "components/ComponentClasses.h"
#include "foundation/QzanErrors.h"
#include "model/CDesignSettings.h"
#include "model/COrvexDoc.h"
#include "motors/CEngineDatabase.h"
#include "simulation/SimulationClasses.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdlib>

namespace orvexfuzz {
namespace {

QTemporaryDir *home = nullptr;

// Readers report through Qt's messages too; millions of runs would only flood the fuzzer's log.
// A fatal message still ends the process after the handler returns.
void dropMessage(QtMsgType, const QMessageLogContext &, const QString &) {}

// Deleting the QTemporaryDir removes the folder with its files. It runs on a normal exit only:
// std::abort calls no atexit handlers, so the folder then stays.
void removeHome()
{
    delete home;
    home = nullptr;
}

// Every input is written to a file before it is read: into memory where the system has a tmpfs.
QString scratchRoot()
{
    const QFileInfo memory(QStringLiteral("/dev/shm"));
    return memory.isDir() && memory.isWritable() ? memory.filePath() : QDir::tempPath();
}

} // namespace

void initialise()
{
    // Qt replaces the XXXXXX with random characters, so fuzzers running side by side do not share
    // a folder.
    home = new QTemporaryDir(scratchRoot() + QStringLiteral("/orvex-fuzz-XXXXXX"));
    if (!home->isValid())
        std::abort();
    std::atexit(removeHome);
    const QByteArray root = home->path().toLocal8Bit();
    qputenv("HOME", root);
    qputenv("XDG_DATA_HOME", root + "/data");
    qputenv("XDG_CONFIG_HOME", root + "/config");
    qputenv("XDG_CACHE_HOME", root + "/cache");
    qputenv("XDG_RUNTIME_DIR", root + "/runtime");
    for (const char *folder : {"runtime", "user", "install"})
        QDir(home->path()).mkpath(QLatin1String(folder));
    QFile::setPermissions(home->path() + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Must be set before the QGuiApplication below, which picks its platform plugin while it is
    // constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(dropMessage);
    // In test mode the data, configuration and cache locations lie under the home folder, which is
    // the private one through HOME.
    QStandardPaths::setTestModeEnabled(true);

    // QGuiApplication keeps references to argc and argv, so they must live as long as it does;
    // hence static.
    static int argc = 1;
    static char name[] = "orvex-fuzz";
    static char *argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);

    registerComponentClasses();
    registerSimulationClasses();
}

void installDesignSettings()
{
    auto *settings = new CDesignSettings;
    settings->setEngineDatabase(std::make_unique<CEngineDatabase>());
    settings->engineDatabase()->setFileName(QStringLiteral(ORVEX_TEST_DATA "/designs/reference_motors.eng"));
    if (!settings->engineDatabase()->load(false))
        std::abort();
}

const COrvexDoc &referenceDesign()
{
    static COrvexDoc *design = nullptr;
    if (!design) {
        design = new COrvexDoc;
        QString errorText;
        if (design->loadFile(QStringLiteral(ORVEX_TEST_DATA "/designs/single_stage_three_fins.rkt"), errorText)
                != QzanResult::Ok
            || design->rocket().stage3Parts().isEmpty())
            std::abort();
    }
    return *design;
}

QString privatePath(const QString &name)
{
    return home->path() + QLatin1Char('/') + name;
}

QString inputFile(const uint8_t *data, size_t size, const QString &name)
{
    // The same name gives the same path, and each call replaces the file's content: inputs needed
    // together take different names. An input of 0 bytes leaves an empty file.
    const QString path = privatePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
        std::abort();
    return path;
}

} // namespace orvexfuzz

// Sanitizer defaults of every fuzz target.
extern "C" const char *__ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }

// Leaks inside system libraries and Qt's platform plugin that are not ours to fix.
extern "C" const char *__lsan_default_suppressions()
{
    // One pattern to a line, matched against the functions and modules of a leak's allocation
    // stack.
    return "leak:libfontconfig\n"
           "leak:libdbus\n"
           "leak:libglib\n"
           "leak:libqoffscreen\n"
           "leak:QWindowSystemInterface::handleScreenAdded\n"
           "leak:QPlatformScreen::QPlatformScreen\n";
}
