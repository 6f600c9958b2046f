/*
 * Each call is appended to its list and answered with the preset result, so a test can read
 * afterwards what was asked for.
 */
#include "RecordingPlatform.h"

RecordingPlatform::RecordingPlatform()
    : m_previous(QzanPlatformServices::install(this))
{
}

RecordingPlatform::~RecordingPlatform()
{
    // Puts back what was installed before, so nested instances must end in reverse order.
    QzanPlatformServices::install(m_previous);
}

bool RecordingPlatform::startDetached(const QString &program, const QStringList &arguments)
{
    started.append(QStringList{program} + arguments);
    return startResult;
}

int RecordingPlatform::execute(const QString &program, const QStringList &arguments)
{
    executed.append(QStringList{program} + arguments);
    return executeResult;
}

bool RecordingPlatform::openUrl(const QUrl &url)
{
    opened.append(url);
    return openResult;
}

void RecordingPlatform::exitEventLoop(int exitCode)
{
    exitCodes.append(exitCode);
}
