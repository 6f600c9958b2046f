/*
 * Turns a target into a URL and hands it to the platform services, keeping a message when that
 * fails. open() stores the target before anything else, since failToOpen() builds its text from
 * it, and it checks the resolved path again to choose between a web URL and a local file.
 */
#include "reports/QzanOSOpen.h"

#include "foundation/QzanPlatformServices.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {

bool isWebAddress(const QString &target)
{
    return target.startsWith(QLatin1String("http://")) || target.startsWith(QLatin1String("HTTP://"));
}

} // namespace

QzanOSOpen::QzanOSOpen()
{
    setBaseFolder(baseFolderOf(QCoreApplication::applicationDirPath()));
}

QString QzanOSOpen::baseFolderOf(const QString &programFolder)
{
    QString folder = programFolder;
    // Only the last folder name counts, in upper or lower case: "/opt/app/Menu_Info" and
    // "/opt/app" both give "/opt/app/".
    const int slash = folder.lastIndexOf(QLatin1Char('/'));
    if (slash >= 0 && folder.mid(slash + 1).toLower() == QLatin1String("menu_info"))
        folder.truncate(slash);
    return folder + QLatin1Char('/');
}

void QzanOSOpen::setBaseFolder(const QString &folder)
{
    m_baseFolder = folder;
    // An empty folder stays empty: a lone "/" would put relative targets under the root, whereas
    // resolveTarget() returns them unchanged when the base is empty.
    if (!m_baseFolder.isEmpty() && !m_baseFolder.endsWith(QLatin1Char('/')))
        m_baseFolder += QLatin1Char('/');
}

QString QzanOSOpen::resolveTarget(const QString &target) const
{
    if (isWebAddress(target) || QFile::exists(target) || m_baseFolder.isEmpty())
        return target;
    return m_baseFolder + target;
}

bool QzanOSOpen::open(QWidget *, const QString &target)
{
    m_target = target;
    const QString path = resolveTarget(target);
    QUrl url;
    if (isWebAddress(path)) {
        url = QUrl(path);
    } else if (!QFile::exists(path)) {
        m_outputText = tr("The target file cannot be located.\nTarget file: %1").arg(target);
        return false;
    } else {
        // The path reaches the desktop as a URL, never as a command line.
        url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    }
    if (!QzanPlatformServices::current()->openUrl(url)) {
        failToOpen();
        return false;
    }
    return true;
}

void QzanOSOpen::failToOpen()
{
    m_outputText = tr("Cannot open %1").arg(m_target);
}
