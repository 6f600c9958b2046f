/*
 * Passes desktop requests to Qt and keeps the one pointer that decides which platform current()
 * returns.
 */
#include "tarvel/TarvelPlatform.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>

namespace {

TarvelPlatform *&installed()
{
    // A local static is set at first use, so the start order of other static objects does not
    // matter.
    static TarvelPlatform *platform = nullptr;
    return platform;
}

} // namespace

TarvelPlatform::~TarvelPlatform() = default;

TarvelPlatform *TarvelPlatform::current()
{
    static TarvelDesktop desktop;
    return installed() ? installed() : &desktop;
}

TarvelPlatform *TarvelPlatform::install(TarvelPlatform *platform)
{
    // Returned so that the caller can put it back later.
    TarvelPlatform *previous = installed();
    installed() = platform;
    return previous;
}

bool TarvelDesktop::startDetached(const QString &program, const QStringList &arguments)
{
    return QProcess::startDetached(program, arguments);
}

bool TarvelDesktop::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

void TarvelDesktop::exitEventLoop(int exitCode)
{
    QCoreApplication::exit(exitCode);
}
