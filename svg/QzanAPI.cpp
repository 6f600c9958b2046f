/*
 * Creates drawing elements below one owner element. Each public operation goes through create,
 * directly or by way of createNamed, and then passes any geometry it was given to the element's
 * setters. The new element is therefore already among the owner's children and has its parent
 * before its id or coordinates are set.
 */
#include "svg/QzanAPI.h"

#include "svg/QzanCircle.h"
#include "svg/QzanGroup.h"
#include "svg/QzanImage.h"
#include "svg/QzanLine.h"
#include "svg/QzanPath.h"
#include "svg/QzanRect.h"
#include "svg/QzanSvg.h"
#include "svg/QzanText.h"

#include <memory>

// The pointer is stored and not used yet; QzanDefs and QzanGroup pass their own this, so builder
// and owner are one object with one lifetime.
QzanAPI::QzanAPI(QzanSvgBase *owner) : m_owner(owner)
{
}

template <typename Element> Element *QzanAPI::create()
{
    auto element = std::make_unique<Element>();
    // The plain pointer is taken before the move, which leaves the unique_ptr null. It stays valid
    // while the child list grows, since the element itself does not move.
    Element *created = element.get();
    m_owner->getChildren().push_back(std::move(element));
    created->setParent(m_owner);
    return created;
}

template <typename Element> Element *QzanAPI::createNamed(const QString &id)
{
    Element *element = create<Element>();
    element->setId(id);
    return element;
}

QzanCircle *QzanAPI::createCircle()
{
    return create<QzanCircle>();
}

QzanCircle *QzanAPI::createCircleAt(double cx, double cy, double r)
{
    QzanCircle *circle = create<QzanCircle>();
    circle->setCx(cx);
    circle->setCy(cy);
    circle->setR(r);
    return circle;
}

QzanCircle *QzanAPI::createNamedCircle(const QString &id, double cx, double cy, double r)
{
    QzanCircle *circle = createNamed<QzanCircle>(id);
    circle->setCx(cx);
    circle->setCy(cy);
    circle->setR(r);
    return circle;
}

QzanGroup *QzanAPI::createGroup()
{
    return create<QzanGroup>();
}

QzanGroup *QzanAPI::createNamedGroup(const QString &id)
{
    return createNamed<QzanGroup>(id);
}

QzanLine *QzanAPI::createLine()
{
    return create<QzanLine>();
}

QzanLine *QzanAPI::createLineBetween(double x1, double y1, double x2, double y2)
{
    QzanLine *line = create<QzanLine>();
    line->setX1(x1);
    line->setY1(y1);
    line->setX2(x2);
    line->setY2(y2);
    return line;
}

QzanPath *QzanAPI::createPath()
{
    return create<QzanPath>();
}

QzanPath *QzanAPI::createNamedPath(const QString &id)
{
    return createNamed<QzanPath>(id);
}

QzanRect *QzanAPI::createRect()
{
    return create<QzanRect>();
}

QzanSvg *QzanAPI::createSvg()
{
    return create<QzanSvg>();
}

QzanSvg *QzanAPI::createNamedSvg(const QString &id)
{
    return createNamed<QzanSvg>(id);
}

QzanText *QzanAPI::createText()
{
    return create<QzanText>();
}

QzanImage *QzanAPI::createImage(const QString &href, double x, double y, double width, double height)
{
    QzanImage *image = create<QzanImage>();
    // The reference and the rectangle are recorded here; QzanImage::loadPicture reads the pixels
    // later and refuses a width or height that is not positive.
    image->setXlinkHref(href);
    image->setX(x);
    image->setY(y);
    image->setWidth(width);
    image->setHeight(height);
    return image;
}
