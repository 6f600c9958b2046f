#pragma once

#include "svg/QzanPolyline.h"

// The "polygon" element: a closed outline through a list of points, with markers. It has the
// attributes and operations of the polyline under its own element name and kind.
class QzanPolygon : public QzanPolyline
{
public:
    static const QzanSvgClassInfo staticClassInfo;

    QzanPolygon();
    ~QzanPolygon() override;

    const QzanSvgClassInfo &classInfo() const override;

protected:
    std::unique_ptr<QzanSvgBase> newElement() const override;
};

class QzanPolygon_ParseState : public QzanSvgBase_ParseState
{
public:
    using QzanSvgBase_ParseState::QzanSvgBase_ParseState;
};
