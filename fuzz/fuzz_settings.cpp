// Settings files: loaded, their keys read, then saved; what was saved must load again and save the
// same text. Then the program's settings file: every preference read from it, written back and the
// file saved, as at a start and an end of the program.
#include "appstate/COrvexGlobal.h"
#include "foundation/QzanConfigFile.h"
#include "fuzz/FuzzSupport.h"

#include <QFile>

#include <cstdlib>

namespace {

const char *const kSections[] = {"ApplicationScreens", "config", "UI", "Units", "Databases", "Simulation",
                                 "Printing"};

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void readKeys(const QzanConfigFile &settings)
{
    for (const char *section : kSections) {
        for (const QString &key : settings.keys(QLatin1String(section))) {
            QString text;
            bool flag = false;
            int number = 0;
            unsigned count = 0;
            QPoint position;
            QSize size;
            settings.getString(QLatin1String(section), key, QString(), text);
            settings.getBool(QLatin1String(section), key, false, flag);
            settings.getInt(QLatin1String(section), key, 0, number);
            settings.getUInt(QLatin1String(section), key, 0, count);
            settings.getWindowGeometry(key, position, size);
        }
    }
}

// True when the file loaded with at least one section.
bool loadAndSaveTwice(const QString &path)
{
    QzanConfigFile settings(path);
    settings.setDesktopSizeSource([] { return QSize(1920, 1080); });
    if (!settings.load())
        return false;
    readKeys(settings);
    if (!settings.save())
        std::abort();
    const QByteArray saved = fileBytes(path);
    QzanConfigFile again(path);
    if (!again.load() || !again.save() || fileBytes(path) != saved)
        std::abort();
    return !settings.sectionNames().isEmpty();
}

// The program's object, made once: making it costs more than reading a file. Every read gives each
// preference the file's value or its default, so no input sees what the one before read.
COrvexGlobal &programGlobal()
{
    static auto *global = [] {
        auto *made = new COrvexGlobal;
        made->userDataFolder = orvexfuzz::privatePath(QStringLiteral("user/"));
        made->installRoot = orvexfuzz::privatePath(QStringLiteral("install/"));
        made->setSettingsFile(QStringLiteral("OrvexSettings.dat"));
        return made;
    }();
    return *global;
}

void readProgramSettings(const uint8_t *data, size_t size)
{
    COrvexGlobal &global = programGlobal();
    orvexfuzz::inputFile(data, size, QStringLiteral("user/OrvexSettings.dat"));
    if (!global.readSettings())
        return;
    global.writeSettings();
    global.closeSettingsFile();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    orvexfuzz::initialise();
    programGlobal();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A file that does not load, or holds no section, gives the program every default: the same
    // reading and writing for every such input.
    if (loadAndSaveTwice(orvexfuzz::inputFile(data, size, QStringLiteral("settings.dat"))))
        readProgramSettings(data, size);
    return 0;
}
