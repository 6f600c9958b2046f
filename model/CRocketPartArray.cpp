/*
 * Fills a pointer list from the front and refills slots left by clear() before growing it; m_count
 * alone marks the valid end.
 */
#include "model/CRocketPartArray.h"

CRocketPartArray::CRocketPartArray() = default;

CRocketPartArray::~CRocketPartArray()
{
    clear();
}

void CRocketPartArray::clear()
{
    for (int i = 0; i < m_count; ++i)
        m_parts[i] = nullptr;
    m_count = 0;
}

void CRocketPartArray::clearAndFree()
{
    clear();
    m_parts.clear();
    // Gives back the capacity, which QVector::clear() may keep.
    m_parts.squeeze();
}

bool CRocketPartArray::append(CRocketPart *part)
{
    if (m_count < m_parts.size())
        m_parts[m_count] = part;
    else
        m_parts.append(part);
    ++m_count;
    return true;
}

CRocketPart *CRocketPartArray::at(int index) const
{
    return index >= 0 && index < m_count ? m_parts[index] : nullptr;
}
