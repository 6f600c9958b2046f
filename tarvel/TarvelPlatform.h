#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

// What the editor asks of the desktop: starting a program detached, opening a file or address with
// the desktop's handler, and ending the event loop. The program uses the desktop; tests install one
// that records what would be done.
class TarvelPlatform
{
public:
    virtual ~TarvelPlatform();

    virtual bool startDetached(const QString &program, const QStringList &arguments) = 0;
    virtual bool openUrl(const QUrl &url) = 0;
    virtual void exitEventLoop(int exitCode) = 0;

    // The installed platform, or the desktop.
    static TarvelPlatform *current();
    // Makes platform current (null: the desktop) and returns the one it replaces; the caller keeps
    // ownership.
    static TarvelPlatform *install(TarvelPlatform *platform);
};

// The running program's platform: QProcess, QDesktopServices and the application's event loop.
class TarvelDesktop : public TarvelPlatform
{
public:
    bool startDetached(const QString &program, const QStringList &arguments) override;
    bool openUrl(const QUrl &url) override;
    void exitEventLoop(int exitCode) override;
};
