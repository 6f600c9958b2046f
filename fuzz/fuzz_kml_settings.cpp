// "KMLSettings.dat": read as the KML report and its settings dialog read it, every colour given the
// report's text form, then written, and what was written must read again.
#include "foundation/QzanErrors.h"
#include "fuzz/FuzzSupport.h"
#include "reports/CKMLSettings.h"
#include "reports/CKMLSettings_File.h"
#include "reports/CKMLWriter.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    orvexfuzz::initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    CKMLSettings settings;
    CKMLSettings_File file(orvexfuzz::inputFile(data, size, QStringLiteral("KMLSettings.dat")));
    if (file.read(&settings) != QzanResult::Ok)
        return 0;
    for (int i = 0; i < CKMLSettings::MarkerCount; ++i)
        CKMLWriter::colorText(settings.marker(i).color());
    for (int i = 0; i < CKMLSettings::LineCount; ++i)
        CKMLWriter::colorText(settings.line(i).color());
    CKMLSettings_File written(orvexfuzz::privatePath(QStringLiteral("written.dat")));
    CKMLSettings again;
    if (written.write(&settings) != QzanResult::Ok || written.read(&again) != QzanResult::Ok)
        std::abort();
    return 0;
}
