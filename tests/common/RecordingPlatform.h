#pragma once

#include "foundation/QzanPlatformServices.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

// Platform services that start nothing and record what would have been started, opened or ended;
// current for their lifetime.
class RecordingPlatform : public QzanPlatformServices
{
public:
    RecordingPlatform();
    ~RecordingPlatform() override;

    RecordingPlatform(const RecordingPlatform &) = delete;
    RecordingPlatform &operator=(const RecordingPlatform &) = delete;

    bool startDetached(const QString &program, const QStringList &arguments) override;
    int execute(const QString &program, const QStringList &arguments) override;
    bool openUrl(const QUrl &url) override;
    void exitEventLoop(int exitCode) override;

    QList<QStringList> started;  // detached: program, then its arguments
    QList<QStringList> executed; // waited for: program, then its arguments
    QList<QUrl> opened;
    QList<int> exitCodes;
    // What the recorded calls answer.
    bool startResult = true;
    int executeResult = 0;
    bool openResult = true;

private:
    QzanPlatformServices *m_previous;
};
