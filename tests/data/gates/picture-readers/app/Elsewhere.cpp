// Pictures read from elsewhere than a name: an icon of the system's theme, pictures, pixmaps and icons
// of a stream, and SVG drawings and pictures of a name or of bytes. Each call must be named, with the
// function that makes it.
#include <QDataStream>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSvgRenderer>

QIcon themeIcon(const QString &name)
{
    return QIcon::fromTheme(name);
}

QIcon themeIconOr(const QString &name, const QIcon &fallback)
{
    return QIcon::fromTheme(name, fallback);
}

void streamedPictures(QDataStream &in, QImage &image, QPixmap &pixmap, QIcon &icon)
{
    in >> image >> pixmap >> icon;
}

QSize drawingOfName(const QString &name)
{
    return QSvgRenderer(name).defaultSize();
}

QSize drawingOfBytes(const QByteArray &bytes)
{
    return QSvgRenderer(bytes).defaultSize();
}

QImage pictureOfBytes(const QByteArray &bytes)
{
    return QImage::fromData(bytes);
}
