#include "foundation/QzanNoResourceDocument.h"

#include <QImage>
#include <QVariant>

QzanNoResourceDocument::QzanNoResourceDocument(QObject *parent) : QTextDocument(parent)
{
}

QVariant QzanNoResourceDocument::loadResource(int type, const QUrl &)
{
    // An image the document does not give is read from its file by the text layout itself: every
    // image is one transparent pixel instead.
    if (type == QTextDocument::ImageResource) {
        QImage blank(1, 1, QImage::Format_ARGB32);
        blank.fill(Qt::transparent);
        return blank;
    }
    return QVariant();
}
