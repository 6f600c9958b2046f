// Pictures read by ways that name no picture function of a file: an XPM text, an image plug-in's
// handler handed the bytes, a text browser's page (which loads the pictures it names) and a style
// sheet whose url() is built as the program runs. Each call must be named, with the function that
// makes it.
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QImageIOPlugin>
#include <QPixmap>
#include <QPluginLoader>
#include <QTextBrowser>
#include <QUrl>

QImage pictureOfText(const char *const *xpm)
{
    return QImage(xpm);
}

QImage pictureOfPlugin(const QString &plugin, QBuffer *bytes)
{
    QPluginLoader loader(plugin);
    auto *reader = qobject_cast<QImageIOPlugin *>(loader.instance());
    if (!reader)
        return QImage();
    QImageIOHandler *handler = reader->create(bytes);
    handler->setDevice(bytes);
    QImage image;
    handler->read(&image);
    delete handler;
    return image;
}

QTextBrowser *pageShown(QWidget *parent, const QString &page)
{
    auto *browser = new QTextBrowser(parent);
    browser->setSource(QUrl::fromLocalFile(page), QTextDocument::HtmlResource);
    return browser;
}

void backgroundOf(QWidget *widget, const QString &picture)
{
    widget->setStyleSheet(QStringLiteral("ur") + QStringLiteral("l(") + picture + QLatin1Char(')'));
}
