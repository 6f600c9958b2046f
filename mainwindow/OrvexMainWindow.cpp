/*
 * Turns closing the window and dropping a file into signals, and leaves the work to whoever
 * receives them. A drag must be accepted on entry for its drop to arrive.
 */
#include "mainwindow/OrvexMainWindow.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QStringList>
#include <QUrl>

OrvexMainWindow::OrvexMainWindow(QWidget *parent, const char *name, Qt::WindowFlags flags)
    : MainForm(parent, name, flags)
{
}

OrvexMainWindow::~OrvexMainWindow() = default;

// The empty body swallows the double click, which Qt's default would handle as another press.
void OrvexMainWindow::mouseDoubleClickEvent(QMouseEvent *)
{
}

void OrvexMainWindow::closeEvent(QCloseEvent *event)
{
    event->ignore();
    emit closeRequested();
}

void OrvexMainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        event->ignore();
}

void OrvexMainWindow::dropEvent(QDropEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (!data->hasUrls())
        return;
    QStringList paths;
    // A URL that is not a local file gives an empty path, for which no signal is sent below.
    for (const QUrl &url : data->urls().mid(0, MaxDroppedUrls))
        paths << url.toLocalFile();
    event->acceptProposedAction();
    // One design is opened per drop: the first file.
    if (!paths.isEmpty() && !paths.first().isEmpty())
        emit fileDropped(paths.first());
}
