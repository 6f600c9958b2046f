// Light set files: read as the 3-D view reads its lights, made ready (parents linked, lights
// numbered), written, read and written again to the same text; and one light read as the light
// tree pastes it.
#include "foundation/QzanErrors.h"
#include "fuzz/FuzzSupport.h"
#include "view3d/QzanLight.h"
#include "view3d/QzanLightSet.h"
#include "view3d/QzanLightSet_File.h"

#include <QFile>

#include <cstdlib>

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    orvexfuzz::initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    QzanLight pasted;
    QzanLight_Stream stream(&bytes, QIODevice::ReadOnly);
    stream.read(&pasted);

    QzanLightSet set;
    QzanLightSet_File file;
    if (file.readFile(orvexfuzz::inputFile(data, size, QStringLiteral("GLIGHTS.DBS")), &set) != QzanResult::Ok)
        return 0;
    set.prepare();
    const QString written = orvexfuzz::privatePath(QStringLiteral("written.dbs"));
    const QString rewritten = orvexfuzz::privatePath(QStringLiteral("rewritten.dbs"));
    QzanLightSet again;
    if (file.writeFile(written, &set) != QzanResult::Ok || file.readFile(written, &again) != QzanResult::Ok)
        std::abort();
    again.prepare();
    if (file.writeFile(rewritten, &again) != QzanResult::Ok || fileBytes(rewritten) != fileBytes(written))
        std::abort();
    return 0;
}
