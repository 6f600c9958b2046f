#include "RecordingPlatform.h"

RecordingPlatform::RecordingPlatform()
    : m_previous(QzanPlatformServices::install(this))
{
}

RecordingPlatform::~RecordingPlatform()
{
    QzanPlatformServices::install(m_previous);
}

bool RecordingPlatform::startDetached(const QString &program, const QStringList &arguments)
{
    starts.append(Start{true, program, arguments});
    return startSucceeds;
}

int RecordingPlatform::execute(const QString &program, const QStringList &arguments)
{
    starts.append(Start{false, program, arguments});
    return executeResult;
}

bool RecordingPlatform::openUrl(const QUrl &url)
{
    openedUrls.append(url);
    return openSucceeds;
}

void RecordingPlatform::exitEventLoop(int exitCode)
{
    exitCodes.append(exitCode);
}
