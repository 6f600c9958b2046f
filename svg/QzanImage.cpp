/*
 * Implements the image element and the life of its picture. A play first calls loadPicture, which
 * reads the file and notes its size, then placePicture, which scales the picture and alone makes
 * isLoaded true; dropPicture lets it go again. The placement is worked out between the first two
 * calls from the intrinsic box. A reset touches the attributes but not the picture state.
 */
#include "svg/QzanImage.h"

#include "foundation/ShownText.h"
#include "svg/PictureFile.h"
#include "svg/QzanSvgValue.h"

#include <QDebug>

#include <cmath>
#include <iterator>

namespace {

const QzanSvgAttributeInfo kImageAttributes[] = {QZAN_IMAGE_ATTRIBUTES(QZAN_SVG_INFO)};

} // namespace

const QzanSvgClassInfo QzanImage::staticClassInfo = {
    "image", "QzanImage", &QzanSvgBase::staticClassInfo, kImageAttributes, int32_t(std::size(kImageAttributes))};

QzanImage::QzanImage()
{
    reset(false);
    setElementKind(QzanSvgElementKind::Image);
}

QzanImage::~QzanImage() = default;

const QzanSvgClassInfo &QzanImage::classInfo() const
{
    return staticClassInfo;
}

void QzanImage::reset(bool includeBase)
{
    if (includeBase)
        QzanSvgBase::reset(true);
    for (const QzanSvgValueRef &value : {QZAN_IMAGE_ATTRIBUTES(QZAN_SVG_VALUE)})
        QzanSvgValue::clear(value);
}

bool QzanImage::loadPicture(double width, double height)
{
    // Cleared before any test, so a refused or failed load leaves no picture, box or placement of
    // an earlier play.
    m_picture = QPixmap();
    m_intrinsicBox = QzanQuadBase();
    m_placement.reset();
    m_loaded = false;
    if (width <= 0 || height <= 0 || m_xlinkHref.isEmpty())
        return false;
    QString reason;
    m_picture = QPixmap::fromImage(readPictureFile(m_xlinkHref, MostPixels, reason));
    if (m_picture.isNull()) {
        // A reference for which leadsToNoFile holds is left out silently; other failures are
        // reported with the reason.
        if (!PictureFile::leadsToNoFile(m_xlinkHref))
            qWarning().noquote() << QStringLiteral("The picture %1 of the drawing cannot be read (%2); it is left out.")
                                        .arg(namedInWarning(), reason);
        return false;
    }
    m_intrinsicBox.setAll(0, 0, m_picture.width(), m_picture.height());
    return true;
}

// The picture's name as a warning gives it: cut to a line, so that what follows it is read.
QString QzanImage::namedInWarning() const
{
    return shownText(m_xlinkHref, TextKind::Plain, ShownLength::Line);
}

void QzanImage::placePicture(const QTransform &placement)
{
    m_placement = placement;
    // The size is tested before scaling, so that no oversized pixmap is built. The limit is 4096 x
    // 4096 = 16777216 pixels: a 2000 x 1000 picture scaled by 2 covers 8000000 and is kept, scaled
    // by 3 it covers 18000000 and is left out.
    const QRectF placed = placement.mapRect(QRectF(QPointF(0, 0), QSizeF(m_picture.size())));
    if (placed.width() * placed.height() > double(MostPixels)) {
        qWarning().noquote() << QStringLiteral("The picture %1 of the drawing is placed at %2 x %3 pixels, more than the "
                                               "%4 that are drawn; it is left out.")
                                    .arg(namedInWarning())
                                    .arg(std::ceil(placed.width()), 0, 'f', 0)
                                    .arg(std::ceil(placed.height()), 0, 'f', 0)
                                    .arg(MostPixels);
        m_picture = QPixmap();
        return;
    }
    // QPixmap::transformed compensates for the translation and returns just the transformed
    // pixels, so the position has to be taken from m_placement.
    if (!placement.isIdentity())
        m_picture = m_picture.transformed(placement, Qt::FastTransformation);
    m_loaded = true;
}

void QzanImage::dropPicture()
{
    m_picture = QPixmap();
    m_loaded = false;
}

QzanSvgValueRef QzanImage::attributeValue(int32_t index)
{
    QZAN_SVG_BASE_OR_OWN_VALUE(index, QZAN_IMAGE_ATTRIBUTES)
}

std::unique_ptr<QzanSvgBase> QzanImage::newElement() const
{
    return std::make_unique<QzanImage>();
}
