/*
 * Keeps three parallel arrays, angle, xn and cna, in which one index stands for one entry and
 * m_count tells how many are in use. The angles go in first, either sorted without duplicates or
 * appended as they come. A cursor then walks the entries so that a caller can store xn and cna
 * beside each angle. The search for the smallest xn reads those stored values, so it belongs after
 * the walk.
 */
#include "model/CRocketCPData.h"

#include "foundation/NumericHelpers.h"
#include "model/CRocketPart.h"
#include "model/CRocketPartArray.h"

#include <algorithm>
#include <iterator>

CRocketCPData::CRocketCPData() = default;

CRocketCPData::~CRocketCPData() = default;

void CRocketCPData::clear()
{
    m_count = 0;
    m_cursor = 0;
    std::fill(std::begin(m_angle), std::end(m_angle), 0.0);
    std::fill(std::begin(m_xn), std::end(m_xn), 0.0);
    std::fill(std::begin(m_cna), std::end(m_cna), 0.0);
}

bool CRocketCPData::insertAngle(double angle)
{
    double *end = m_angle + m_count;
    // The search for the first angle not below the new one relies on ascending order, which
    // appendAngle does not keep up.
    double *place = std::find_if(m_angle, end, [angle](double held) { return held >= angle; });
    if (place != end && *place == angle)
        return true;
    if (m_count == MaxAngles)
        return false;
    // Copying from the back lets the ranges overlap. Only the angles shift, so xn and cna have to
    // be stored after the last insertion.
    std::copy_backward(place, end, end + 1);
    *place = angle;
    ++m_count;
    return true;
}

bool CRocketCPData::appendAngle(double angle)
{
    if (m_count == MaxAngles)
        return false;
    m_angle[m_count++] = angle;
    return true;
}

bool CRocketCPData::addFinAngles(const CRocketPartArray &parts)
{
    bool inserted = true;
    for (int i = 0; i < parts.count(); ++i) {
        const CRocketPart *part = parts.at(i);
        if (part->partType() != PartType::FinSet && part->partType() != PartType::CustomFinSet)
            continue;
        const int finCount = part->finCount();
        if (finCount <= 0)
            continue;
        const double step = QzanConst::twoPi / finCount;
        double angle = part->radialAngle();
        // Four fins from 0 give 0, 1.571, 3.142 and 4.712; angles are not reduced to one turn.
        for (int fin = 0; fin < finCount; ++fin, angle += step) {
            inserted = insertAngle(angle);
            if (!inserted)
                return false;
        }
    }
    return inserted;
}

bool CRocketCPData::first()
{
    m_cursor = 0;
    return m_count > 0;
}

bool CRocketCPData::next()
{
    ++m_cursor;
    if (m_cursor < m_count)
        return true;
    // Holding the cursor at m_count keeps further calls from running it on.
    m_cursor = m_count;
    return false;
}

bool CRocketCPData::forwardMostCP(double &cna, double &xn)
{
    if (m_count == 0) {
        m_minXN = 0;
        m_maxXN = 0;
        return false;
    }
    const double *begin = m_xn;
    const double *end = m_xn + m_count;
    const int forward = static_cast<int>(std::min_element(begin, end) - begin);
    cna = m_cna[forward];
    xn = m_xn[forward];
    m_minXN = m_xn[forward];
    m_maxXN = *std::max_element(begin, end);
    return true;
}

double CRocketCPData::currentAngle() const
{
    return angleAt(m_cursor);
}

bool CRocketCPData::setCurrentValues(double xn, double cna)
{
    if (!inUse(m_cursor))
        return false;
    m_xn[m_cursor] = xn;
    m_cna[m_cursor] = cna;
    return true;
}

double CRocketCPData::angleAt(int index) const
{
    return inUse(index) ? m_angle[index] : 0;
}

double CRocketCPData::xnAt(int index) const
{
    return inUse(index) ? m_xn[index] : 0;
}

double CRocketCPData::cnaAt(int index) const
{
    return inUse(index) ? m_cna[index] : 0;
}
