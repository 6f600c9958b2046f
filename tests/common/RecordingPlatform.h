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
    struct Start
    {
        bool detached;
        QString program;
        QStringList arguments;
    };

    RecordingPlatform();
    ~RecordingPlatform() override;

    RecordingPlatform(const RecordingPlatform &) = delete;
    RecordingPlatform &operator=(const RecordingPlatform &) = delete;

    bool startDetached(const QString &program, const QStringList &arguments) override;
    int execute(const QString &program, const QStringList &arguments) override;
    bool openUrl(const QUrl &url) override;
    void exitEventLoop(int exitCode) override;

    QList<Start> starts;
    QList<QUrl> openedUrls;
    QList<int> exitCodes;
    // What the recorded calls answer.
    bool startSucceeds = true;
    int executeResult = 0;
    bool openSucceeds = true;

private:
    QzanPlatformServices *m_previous;
};
