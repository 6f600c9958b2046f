/*
 * Sends program starts, URL opening and event loop exit through one replaceable service, which
 * current() looks up on each call and which calls Qt unless another is installed.
 */
#include "foundation/QzanPlatformServices.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>

namespace {

QzanPlatformServices *&installed()
{
    static QzanPlatformServices *service = nullptr;
    return service;
}

} // namespace

QzanPlatformServices::~QzanPlatformServices() = default;

QzanPlatformServices *QzanPlatformServices::current()
{
    static QzanDesktopServices desktop;
    return installed() ? installed() : &desktop;
}

QzanPlatformServices *QzanPlatformServices::install(QzanPlatformServices *service)
{
    // The pointer is never deleted here, and installing null brings the desktop service back.
    QzanPlatformServices *previous = installed();
    installed() = service;
    return previous;
}

bool startThisProgramAgain()
{
    const QStringList arguments = QCoreApplication::arguments();
    // first() needs a non-empty list; {"app", "-x"} starts app with -x as its only argument.
    return !arguments.isEmpty() && QzanPlatformServices::current()->startDetached(arguments.first(), arguments.mid(1));
}

bool QzanDesktopServices::startDetached(const QString &program, const QStringList &arguments)
{
    return QProcess::startDetached(program, arguments);
}

int QzanDesktopServices::execute(const QString &program, const QStringList &arguments)
{
    return QProcess::execute(program, arguments);
}

bool QzanDesktopServices::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

void QzanDesktopServices::exitEventLoop(int exitCode)
{
    // Only asks the loop to end: the call itself returns to its caller.
    QCoreApplication::exit(exitCode);
}
