#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

// What the programs ask of the operating system: starting a program (detached, or waiting for it),
// opening a file or address with the desktop's handler, and ending the event loop. The programs use
// the desktop; tests install a service that records what would be done.
class QzanPlatformServices
{
public:
    virtual ~QzanPlatformServices();

    // Starts the program and returns at once; false when it could not be started.
    virtual bool startDetached(const QString &program, const QStringList &arguments) = 0;
    // Runs the program to its end: its exit code, -2 when it could not be started, -1 when it crashed.
    virtual int execute(const QString &program, const QStringList &arguments) = 0;
    virtual bool openUrl(const QUrl &url) = 0;
    virtual void exitEventLoop(int exitCode) = 0;

    // The installed service, or the desktop.
    static QzanPlatformServices *current();
    // Makes service current (null: the desktop) and returns the one it replaces; the caller keeps
    // ownership.
    static QzanPlatformServices *install(QzanPlatformServices *service);
};

// Starts this program again through the current service, detached, with the files it was given: its
// arguments after its own path (the restarted program would read its own path as a file). False when
// it could not be started.
bool startThisProgramAgain();

// The running program's services: QProcess, QDesktopServices and the application's event loop.
class QzanDesktopServices : public QzanPlatformServices
{
public:
    bool startDetached(const QString &program, const QStringList &arguments) override;
    int execute(const QString &program, const QStringList &arguments) override;
    bool openUrl(const QUrl &url) override;
    void exitEventLoop(int exitCode) override;
};
