/*
 * Builds the main window and turns a file drop into one fileDropped signal.
 */
#include "tarvel/MainScreen.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

static void initTarvelResources()
{
    Q_INIT_RESOURCE(tarvel);
}

MainScreen::MainScreen(QWidget *parent, const char *, Qt::WindowFlags flags) : QMainWindow(parent, flags)
{
    // Registered before setupUi, so that the form can find its resources.
    initTarvelResources();
    setupUi(this);
    statusBar();
    setAcceptDrops(true);
}

void MainScreen::languageChange()
{
    retranslateUi(this);
}

void MainScreen::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MainScreen::dropEvent(QDropEvent *event)
{
    if (!event->mimeData()->hasUrls())
        return;
    // Only the first 32 addresses are searched: a local file in place 33 is ignored, and nothing
    // is emitted then.
    const QList<QUrl> urls = event->mimeData()->urls().mid(0, kMaxDroppedUrls);
    for (const QUrl &url : urls) {
        if (url.isLocalFile()) {
            emit fileDropped(QDir::current().absoluteFilePath(url.toLocalFile()));
            return;
        }
    }
}
