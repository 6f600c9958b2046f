#pragma once

#include "foundation/QzanCoordinate.h"
#include "svg/QzanPreserveAspectRatio.h"
#include "svg/QzanQuadBase.h"
#include "svg/QzanSvgBase.h"
#include "svg/QzanSvgBase_ParseState.h"

#include <QPixmap>
#include <QTransform>

#include <cstdint>
#include <memory>

// The own attributes of the "image" element, in dictionary order after the base's.
#define QZAN_IMAGE_ATTRIBUTES(ENTRY)                                                                                   \
    ENTRY(Attribute, Length, QzanLength, "x", X, m_x)                                                                  \
    ENTRY(Attribute, Length, QzanLength, "y", Y, m_y)                                                                  \
    ENTRY(Attribute, Length, QzanLength, "width", Width, m_width)                                                      \
    ENTRY(Attribute, Length, QzanLength, "height", Height, m_height)                                                   \
    ENTRY(Attribute, Text, QString, "xlink:href", XlinkHref, m_xlinkHref)                                              \
    ENTRY(Attribute, Keyword, QzanPreserveAspectRatio, "preserveAspectRatio", Preserveaspectratio,                     \
          m_preserveAspectRatio)

// The "image" element: a raster picture placed in a rectangle of the drawing. Besides its attributes it
// keeps the picture that the player loads and places when it plays the element.
class QzanImage : public QzanSvgBase
{
public:
    static const QzanSvgClassInfo staticClassInfo;
    // The largest picture that is read, 4096 x 4096 pixels; a larger one is refused by the size its
    // header gives, before it is decoded, and left out of the drawing with a warning naming it; so is
    // a picture its placement would make larger.
    static constexpr qint64 MostPixels = qint64(4096) * 4096;

    QzanImage();
    ~QzanImage() override;

    const QzanSvgClassInfo &classInfo() const override;
    // Every attribute without value (lengths 0), no reference.
    void reset(bool includeBase) override;

    // Drops the picture of the last play, then loads it from the xlink:href path (handed to the
    // image loader unchanged) when the rectangle has a positive size (user units). On success the
    // intrinsic box is (0, 0, picture width, picture height) and the result is true.
    bool loadPicture(double width, double height);
    // Takes the fit of the intrinsic box into the image rectangle (computed by the player from the
    // preserveAspectRatio) and scales the picture by it; the picture then counts as loaded.
    void placePicture(const QTransform &placement);
    // Lets the picture go: the element counts as not loaded until the next play.
    void dropPicture();

    const QPixmap &picture() const { return m_picture; }
    const QzanQuadBase &intrinsicBox() const { return m_intrinsicBox; }
    const QTransform &placement() const { return m_placement; }
    bool isLoaded() const { return m_loaded; }

    QZAN_IMAGE_ATTRIBUTES(QZAN_SVG_ACCESSORS)

protected:
    QzanSvgValueRef attributeValue(int32_t index) override;
    std::unique_ptr<QzanSvgBase> newElement() const override;

private:
    QString namedInWarning() const;

    QZAN_IMAGE_ATTRIBUTES(QZAN_SVG_MEMBER)

    QPixmap m_picture;
    QzanQuadBase m_intrinsicBox;
    QTransform m_placement;
    bool m_loaded = false;
};

class QzanImage_ParseState : public QzanSvgBase_ParseState
{
public:
    using QzanSvgBase_ParseState::QzanSvgBase_ParseState;
};
