/*
 * Gathers independent steps around the program's run: recognising a design file argument, probing
 * and judging the OpenGL version, registering classes, and launching a waiting installer. The
 * probe's text is what the warning takes.
 */
#include "app/ProgramStartup.h"

#include "appstate/COrvexGlobal.h"
#include "components/ComponentClasses.h"
#include "foundation/QzanPlatformServices.h"
#include "foundation/QzanPromptService.h"
#include "sim6dof/RegisterFlightEngine.h"
#include "simulation/SimulationClasses.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

namespace ProgramStartup {

bool isDesignFileArgument(const QString &argument)
{
    // Just these two spellings count; "a.Rkt" is not taken.
    return argument.endsWith(QLatin1String(".rkt")) || argument.endsWith(QLatin1String(".RKT"));
}

int openGLVersionNumber(const QByteArray &versionText)
{
    QByteArray digits = versionText.left(3);
    digits.replace('.', QByteArray());
    bool ok = false;
    const int number = digits.toInt(&ok);
    // "4.6.0" is cut to "4.6" and gives 46; text that is no number gives 0, which is below the
    // minimum and so brings the warning.
    return ok ? number : 0;
}

QByteArray probeOpenGLVersion()
{
    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext context;
    QByteArray version;
    if (context.create() && context.makeCurrent(&surface)) {
        // Copied while the context is still current, because the text belongs to the driver; a
        // null result gives an empty array.
        version = reinterpret_cast<const char *>(context.functions()->glGetString(GL_VERSION));
        context.doneCurrent();
    }
    surface.destroy();
    return version;
}

void warnAboutOldOpenGL(const QByteArray &versionText)
{
    if (openGLVersionNumber(versionText) >= MinimumOpenGLVersion)
        return;
    QzanPromptService::current()->message(
        nullptr, QzanPromptService::Warning, QStringLiteral("Orvex"),
        QCoreApplication::translate("main", "OpenGl drivers must be greater than 1.4 to run. Your Version: ")
            + QString::fromLatin1(versionText));
}

void registerProgramClasses(const COrvexGlobal &global)
{
    registerComponentClasses();
    registerSimulationClasses();
    // The lambda holds a reference and reads the setting at each call, so a later change of
    // minStableVelocity reaches the engine.
    registerFlightEngine([&global] { return global.minStableVelocity; });
}

bool startPendingInstaller(COrvexGlobal &global)
{
    const QString *path = global.pendingInstallerPath();
    if (!path || path->isEmpty() || !QFileInfo::exists(*path))
        return false;
    return QzanPlatformServices::current()->startDetached(*path, {});
}

} // namespace ProgramStartup
