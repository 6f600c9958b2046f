/*
 * Holds the tolerant comparison of doubles and the copying and comparing of the two attribute
 * flags.
 */
#include "foundation/QzanBaseAttribute.h"

#include <cmath>

int compareDoubles(double a, double b)
{
    if (std::fabs(a - b) <= 0.0001)
        return 0;
    return a - b < 0 ? -1 : 1;
}

QzanBaseAttribute *QzanBaseAttribute::cloneInto(QzanBaseAttribute *target) const
{
    if (!target)
        target = new QzanBaseAttribute;
    target->m_valueSet = m_valueSet;
    target->m_defaultFlag = m_defaultFlag;
    return target;
}

bool QzanBaseAttribute::equals(const QzanBaseAttribute &other) const
{
    return m_valueSet == other.m_valueSet && m_defaultFlag == other.m_defaultFlag;
}
