// Version stamps (".version"): read as the update check and the post-install upgrade read the
// installed and the published stamp, then compared with a release both ways and copied.
#include "app/QzanVersionStamp.h"
#include "app/QzanVersionStamp_File.h"
#include "foundation/QzanErrors.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    orvexfuzz::initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QzanVersionStamp stamp;
    QzanVersionStamp_File file(orvexfuzz::inputFile(data, size, QStringLiteral("orvexpro.version")));
    if (file.read(&stamp) != QzanResult::Ok)
        return 0;
    QzanVersionStamp release;
    release.setMajorVersion(11);
    release.setMinorVersion2(2);
    release.setBuildNumber(8);
    stamp.versionText(true);
    stamp.isOlderThan(release);
    release.isOlderThan(stamp);
    QzanVersionStamp copy;
    stamp.clone(&copy);
    if (!copy.isEqual(stamp))
        std::abort();
    return 0;
}
