#pragma once

#include "foundation/QzanCoordinate.h"
#include "svg/QzanSvgBase.h"
#include "svg/QzanSvgBase_ParseState.h"

#include <QString>

#include <cstdint>
#include <memory>

// The own attributes of the "ellipse" element, in dictionary order after the base's.
#define QZAN_ELLIPSE_ATTRIBUTES(ENTRY) \
    ENTRY(Attribute, Length, QzanCoordinate, "cx", Cx, m_cx) \
    ENTRY(Attribute, Length, QzanCoordinate, "cy", Cy, m_cy) \
    ENTRY(Attribute, Length, QzanLength, "rx", Rx, m_rx)     \
    ENTRY(Attribute, Length, QzanLength, "ry", Ry, m_ry)

// The "ellipse" element: an axis-aligned ellipse about a centre.
class QzanEllipse : public QzanSvgBase
{
public:
    static const QzanSvgClassInfo staticClassInfo;

    QzanEllipse();
    ~QzanEllipse() override;

    const QzanSvgClassInfo &classInfo() const override;
    // Coordinates and lengths become 0 (set).
    void reset(bool includeBase) override;

    QZAN_ELLIPSE_ATTRIBUTES(QZAN_SVG_ACCESSORS)

protected:
    QzanSvgValueRef attributeValue(int32_t index) override;
    std::unique_ptr<QzanSvgBase> newElement() const override;

private:
    QZAN_ELLIPSE_ATTRIBUTES(QZAN_SVG_MEMBER)
};

class QzanEllipse_ParseState : public QzanSvgBase_ParseState
{
public:
    using QzanSvgBase_ParseState::QzanSvgBase_ParseState;
};
