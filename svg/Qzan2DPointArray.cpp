/*
 * Turns the text of a points list into Qzan2DPoint values and back, and copies and compares such
 * lists. The C string form of parse converts from UTF-8 and leaves the work to the QString form.
 */
#include "svg/Qzan2DPointArray.h"

#include "foundation/QzanErrors.h"
#include "foundation/QzanNumberText.h"
#include "foundation/QzanTextLists.h"

#include <QStringList>

#include <algorithm>

Qzan2DPointArray::~Qzan2DPointArray() = default;

int32_t Qzan2DPointArray::format(QString &text) const
{
    QStringList pairs;
    for (const Qzan2DPoint &point : m_points)
        pairs.append(formatNumberText(point.x()) + QLatin1Char(',') + formatNumberText(point.y()));
    text = pairs.join(QLatin1Char(' '));
    return QzanResult::Ok;
}

int32_t Qzan2DPointArray::parseCString(const char *text)
{
    return parse(QString::fromUtf8(text));
}

int32_t Qzan2DPointArray::parse(const QString &text)
{
    m_points.clear();
    QStringList numbers;
    int stopAt = 0;
    parseNumberList(numbers, text, QString(), &stopAt);
    // With "1,2 3" the loop stores (1, 2) and leaves 3 over; the odd count is reported below, when
    // the full pair is already in the list.
    for (int i = 0; i + 1 < numbers.size(); i += 2) {
        double x = 0;
        double y = 0;
        if (!parseNumberText(numbers.at(i), x) || !parseNumberText(numbers.at(i + 1), y))
            return QzanResult::InvalidPoint;
        m_points.emplace_back(x, y);
    }
    if (numbers.size() % 2 != 0 || stopAt < text.size())
        return QzanResult::InvalidPoint;
    return QzanResult::Ok;
}

Qzan2DPointArray *Qzan2DPointArray::clone(Qzan2DPointArray *target) const
{
    if (!target)
        target = new Qzan2DPointArray;
    // A vector must not be given its own range to insert, hence the separate copy; cloning a list
    // onto itself doubles it.
    const std::vector<Qzan2DPoint> copies = m_points; // the target may be this list
    target->m_points.insert(target->m_points.end(), copies.begin(), copies.end());
    return target;
}

bool Qzan2DPointArray::equals(const Qzan2DPointArray &other) const
{
    // The sizes are compared first because this std::equal reads as many points from other as this
    // list has.
    return m_points.size() == other.m_points.size()
        && std::equal(m_points.begin(), m_points.end(), other.m_points.begin(),
                      [](const Qzan2DPoint &a, const Qzan2DPoint &b) { return a.equals(b); });
}
