#include "OutsideTools.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>

namespace orvextest {

QString requireTool(const char *name, const char *file, int line)
{
    const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
    if (!path.isEmpty())
        return path;
    const QByteArray message = QByteArray(name) + " is not installed";
    if (qEnvironmentVariableIsSet("CI"))
        QTest::qFail(message.constData(), file, line);
    else
        QTest::qSkip(message.constData(), file, line);
    return QString();
}

bool runTool(const QString &path, const QStringList &arguments, QString &output)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(path, arguments);
    const bool finished = process.waitForFinished(60000);
    output = QString::fromLocal8Bit(process.readAll());
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QString xmllintComplaint(const QString &xmllint, const QString &file)
{
    QString output;
    if (runTool(xmllint, {QStringLiteral("--noout"), file}, output))
        return QString();
    return QStringLiteral("xmllint: ") + output;
}

} // namespace orvextest
