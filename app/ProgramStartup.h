#pragma once

#include <QByteArray>
#include <QString>

class COrvexGlobal;

// The steps of the program's start and end that main takes.
namespace ProgramStartup {

// Whether a command-line argument names a design file: it ends with ".rkt" or ".RKT".
bool isDesignFileArgument(const QString &argument);

// The driver's OpenGL version as a number: the first three characters of its version text without
// their "."; "1.3.0" gives 13, no text 0.
int openGLVersionNumber(const QByteArray &versionText);
// The lowest version number the 3-D views run with.
constexpr int MinimumOpenGLVersion = 14;
// The version text of an OpenGL context made on an offscreen surface; empty when none can be made.
QByteArray probeOpenGLVersion();
// The warning of a driver too old for the 3-D views, shown when its version is below the minimum.
void warnAboutOldOpenGL(const QByteArray &versionText);

// The component and simulation classes, and the flight engine, that designs and simulations are
// built with; the flight engine takes its safe speed off the launch guide from the settings held by
// global, which must outlive every simulation run.
void registerProgramClasses(const COrvexGlobal &global);

// Starts the installer the update check left, when its file exists; false when none was started.
bool startPendingInstaller(COrvexGlobal &global);

} // namespace ProgramStartup
