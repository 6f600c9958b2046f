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

void loadAndSaveTwice(const QString &path)
{
    QzanConfigFile settings(path);
    settings.setDesktopSizeSource([] { return QSize(1920, 1080); });
    if (!settings.load())
        return;
    readKeys(settings);
    if (!settings.save())
        std::abort();
    const QByteArray saved = fileBytes(path);
    QzanConfigFile again(path);
    if (!again.load() || !again.save() || fileBytes(path) != saved)
        std::abort();
}

void readProgramSettings(const uint8_t *data, size_t size)
{
    COrvexGlobal global;
    global.userDataFolder = orvexfuzz::privatePath(QStringLiteral("user/"));
    global.installRoot = orvexfuzz::privatePath(QStringLiteral("install/"));
    orvexfuzz::inputFile(data, size, QStringLiteral("user/OrvexSettings.dat"));
    global.setSettingsFile(QStringLiteral("OrvexSettings.dat"));
    if (!global.readSettings())
        return;
    global.writeSettings();
    global.closeSettingsFile();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    orvexfuzz::initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    loadAndSaveTwice(orvexfuzz::inputFile(data, size, QStringLiteral("settings.dat")));
    readProgramSettings(data, size);
    return 0;
}
