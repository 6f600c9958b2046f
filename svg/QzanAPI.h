#pragma once

#include <QString>

class QzanCircle;
class QzanGroup;
class QzanImage;
class QzanLine;
class QzanPath;
class QzanRect;
class QzanSvg;
class QzanSvgBase;
class QzanText;

// The builder of drawings, a second base of the container elements: each operation makes one new
// element, appends it to the owner's children, makes the owner its parent and returns it (the
// owner keeps it; the caller holds a plain pointer). Coordinates are user units.
class QzanAPI
{
public:
    QzanCircle *createCircle();
    QzanCircle *createCircleAt(double cx, double cy, double r);
    // The id first, then the geometry.
    QzanCircle *createNamedCircle(const QString &id, double cx, double cy, double r);
    QzanGroup *createGroup();
    QzanGroup *createNamedGroup(const QString &id);
    QzanLine *createLine();
    QzanLine *createLineBetween(double x1, double y1, double x2, double y2);
    QzanPath *createPath();
    QzanPath *createNamedPath(const QString &id);
    QzanRect *createRect();
    QzanSvg *createSvg();
    QzanSvg *createNamedSvg(const QString &id);
    QzanText *createText();
    // A picture from the file or resource path href placed in the rectangle.
    QzanImage *createImage(const QString &href, double x, double y, double width, double height);

protected:
    explicit QzanAPI(QzanSvgBase *owner);
    ~QzanAPI() = default;

private:
    template <typename Element> Element *create();
    template <typename Element> Element *createNamed(const QString &id);

    QzanSvgBase *m_owner;
};
