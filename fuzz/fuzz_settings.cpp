// Settings files (the program's settings and the log settings): loaded, their keys read as the
// program reads them, then saved; what was saved must load again and save the same text.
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

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    orvexfuzz::initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = orvexfuzz::inputFile(data, size, QStringLiteral("settings.dat"));
    const auto desktop = [] { return QSize(1920, 1080); };
    QzanConfigFile settings(path);
    settings.setDesktopSizeSource(desktop);
    if (!settings.load())
        return 0;
    readKeys(settings);
    if (!settings.save())
        std::abort();
    const QByteArray saved = fileBytes(path);
    QzanConfigFile again(path);
    if (!again.load() || !again.save() || fileBytes(path) != saved)
        std::abort();
    return 0;
}
