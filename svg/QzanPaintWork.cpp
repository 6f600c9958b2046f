/*
 * Adds up elements and painted pixels against a bound; the first count to pass it writes a
 * refusal, which stands until the next start.
 */
#include "svg/QzanPaintWork.h"

#include <QObject>

#include <algorithm>
#include <cmath>

void QzanPaintWork::start(const QzanPaintBound &bound, double deviceWidth, double deviceHeight)
{
    m_bound = bound;
    const double area = deviceWidth * deviceHeight;
    // A size that is not finite, or under a pixel, counts as one pixel, which keeps the area limit
    // above zero.
    m_deviceArea = std::isfinite(area) ? std::max(area, 1.0) : 1.0;
    m_elements = 0;
    m_area = 0;
    m_refusal.clear();
}

bool QzanPaintWork::countElement()
{
    if (isRefused())
        return false;
    if (++m_elements > m_bound.mostElements)
        m_refusal = QObject::tr("The drawing draws more than %1 elements, the most that are drawn.")
                        .arg(m_bound.mostElements);
    return !isRefused();
}

bool QzanPaintWork::countArea(double pixels)
{
    if (isRefused())
        return false;
    // Negative areas count as 0, so they cannot win back room.
    m_area += std::isnan(pixels) ? m_deviceArea : std::max(pixels, 0.0);
    if (m_area > m_bound.mostCoverage * m_deviceArea)
        m_refusal = QObject::tr("The drawing covers its area more than %1 times, the most that is painted.")
                        .arg(m_bound.mostCoverage);
    return !isRefused();
}
