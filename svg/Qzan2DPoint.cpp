/*
 * Turns a pair of doubles into text of two numbers and back, and copies and compares such pairs;
 * parseCString decodes UTF-8 and hands over to parse.
 */
#include "svg/Qzan2DPoint.h"

#include "foundation/QzanBaseAttribute.h"
#include "foundation/QzanErrors.h"
#include "foundation/QzanNumberText.h"
#include "foundation/QzanTextLists.h"

#include <QStringList>

Qzan2DPoint::~Qzan2DPoint() = default;

int32_t Qzan2DPoint::format(QString &text, bool append) const
{
    // Appending puts no separator before the first number; the caller adds one.
    const QString formatted = QStringLiteral("%1 %2").arg(formatNumberText(m_x), formatNumberText(m_y));
    if (append)
        text += formatted;
    else
        text = formatted;
    return QzanResult::Ok;
}

int32_t Qzan2DPoint::parseCString(const char *text)
{
    return parse(QString::fromUtf8(text));
}

int32_t Qzan2DPoint::parse(const QString &text)
{
    QStringList parts;
    int stopAt = 0;
    double x = 0;
    double y = 0;
    // The count is tested first, so at(0) and at(1) are reached only with two parts; the locals
    // leave the point unchanged on failure.
    if (parseNumberList(parts, text, QString(), &stopAt) != 2 || stopAt < text.size()
        || !parseNumberText(parts.at(0), x) || !parseNumberText(parts.at(1), y))
        return QzanResult::InvalidPoint;
    m_x = x;
    m_y = y;
    return QzanResult::Ok;
}

Qzan2DPoint *Qzan2DPoint::clone(Qzan2DPoint *target) const
{
    // Without a target, the caller owns the new point.
    if (!target)
        target = new Qzan2DPoint;
    target->m_x = m_x;
    target->m_y = m_y;
    return target;
}

bool Qzan2DPoint::equals(const Qzan2DPoint &other) const
{
    return compareDoubles(m_x, other.m_x) == 0 && compareDoubles(m_y, other.m_y) == 0;
}
