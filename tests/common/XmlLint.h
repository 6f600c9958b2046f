#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>

namespace orvextest {

// Empty when xmllint accepts the file, else its complaint; null when xmllint is missing.
inline QString xmllintComplaint(const QString &path)
{
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (xmllint.isEmpty())
        return QString();
    QProcess process;
    process.start(xmllint, {QStringLiteral("--noout"), path});
    process.waitForFinished(-1);
    const QString output = QString::fromLocal8Bit(process.readAllStandardError());
    return process.exitCode() == 0 ? QStringLiteral("") : QStringLiteral("xmllint: ") + output;
}

} // namespace orvextest
