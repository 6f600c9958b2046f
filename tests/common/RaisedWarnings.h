#pragma once

#include <QMutex>
#include <QStringList>
#include <QtGlobal>

#include <functional>

namespace orvextest {

// The warnings raised while the function runs, by any thread, in order, instead of written out.
inline QStringList warningsOf(const std::function<void()> &run)
{
    static QStringList warnings;
    static QMutex kept;
    warnings.clear();
    const auto keep = [](QtMsgType type, const QMessageLogContext &, const QString &text) {
        const QMutexLocker lock(&kept);
        if (type == QtWarningMsg)
            warnings << text;
    };
    const QtMessageHandler previous = qInstallMessageHandler(keep);
    run();
    qInstallMessageHandler(previous);
    return warnings;
}

} // namespace orvextest
