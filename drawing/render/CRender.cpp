/*
 * Holds the rocket, a copy of the drawing options and the display units, and sends each view
 * request through compose, which notes the kind of view and hands the caller's document back.
 */
#include "drawing/render/CRender.h"

CRender::CRender(CRocket *rocket, const CRenderOptions &options, int32_t lengthUnit, int32_t massUnit)
    : m_rocket(rocket)
    , m_lengthUnit(lengthUnit)
    , m_massUnit(massUnit)
{
    m_options.copyFrom(options);
}

CRender::~CRender() = default;

void CRender::setOptions(const CRenderOptions &options)
{
    m_options.copyFrom(options);
}

void CRender::setUnits(int32_t lengthUnit, int32_t massUnit)
{
    m_lengthUnit = lengthUnit;
    m_massUnit = massUnit;
}

QzanSvg *CRender::renderSideView(int, QzanSvg *document)
{
    return compose(document, false);
}

QzanSvg *CRender::renderBaseView(int, QzanSvg *document)
{
    return compose(document, true);
}

QzanSvg *CRender::renderTopView(int, QzanSvg *document)
{
    return compose(document, false);
}

QzanSvg *CRender::compose(QzanSvg *document, bool baseView)
{
    if (!document)
        return nullptr;
    // Side and top views both pass false, so after either of them isBaseView answers false.
    m_baseView = baseView;
    return document;
}

void CRender::viewClicked(double, double, bool)
{
    emit render2DNoPartSelected();
}
