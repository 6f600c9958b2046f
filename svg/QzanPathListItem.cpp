/*
 * Holds one path command with the numbers of its repetitions, writes it as text, compares and
 * copies it, and hands the numbers out in groups. The readers share one cursor: a first reader
 * resets it and hands over to the matching next reader, which moves it past what it took. The
 * larger readers are chains of nextPoint and nextValue.
 */
#include "svg/QzanPathListItem.h"

#include "foundation/QzanErrors.h"
#include "foundation/QzanNumberText.h"
#include "svg/QzanPathCommandTable.h"

#include <algorithm>

QzanPathListItem::QzanPathListItem() : QzanPathListItem(QzanPathCommandTable::Unspecified, true)
{
}

QzanPathListItem::QzanPathListItem(int32_t command, bool absolute) : m_command(command), m_absolute(absolute)
{
}

QzanPathListItem::~QzanPathListItem() = default;

void QzanPathListItem::appendParameter(double value)
{
    QzanNumber number;
    number.setValue(value);
    m_parameters.push_back(number);
}

int32_t QzanPathListItem::format(QString &text) const
{
    const QzanPathCommand &command = QzanPathCommandTable::command(m_command);
    text += QLatin1String(m_absolute ? command.absolute : command.relative);
    for (std::size_t i = 0; i < m_parameters.size(); ++i) {
        const double value = m_parameters[i].value();
        // The kinds repeat with the command's parameter count: with a count of 7, number 10 is
        // checked against kind 3. The test for a count above 0 comes first because a remainder by
        // 0 is undefined.
        const bool flag =
            command.parameterCount > 0 && command.parameterKinds[i % command.parameterCount] == 'B';
        text += flag ? QString(value == 0 ? QLatin1Char('0') : QLatin1Char('1')) : formatNumberText(value);
        text += QLatin1Char(' ');
    }
    return QzanResult::Ok;
}

bool QzanPathListItem::equals(const QzanPathListItem &other) const
{
    return m_command == other.m_command && m_absolute == other.m_absolute
        && m_parameters.size() == other.m_parameters.size()
        && std::equal(m_parameters.begin(), m_parameters.end(), other.m_parameters.begin(),
                      [](const QzanNumber &a, const QzanNumber &b) { return a.equalsValue(b); });
}

QzanPathListItem *QzanPathListItem::clone(QzanPathListItem *target) const
{
    if (!target)
        target = new QzanPathListItem;
    // The loop below would append to the list it walks and invalidate its iterators, so an item
    // cloned into itself is returned as it is.
    if (target == this)
        return target;
    target->m_command = m_command;
    target->m_absolute = m_absolute;
    for (const QzanNumber &parameter : m_parameters)
        target->appendParameter(parameter.value());
    return target;
}

// The cursor is mutable, so reading a const item still moves it, and two interleaved walks over
// one item disturb each other.
bool QzanPathListItem::firstValue(double &v) const
{
    m_cursor = 0;
    return nextValue(v);
}

bool QzanPathListItem::nextValue(double &v) const
{
    if (m_cursor >= m_parameters.size())
        return false;
    v = m_parameters[m_cursor++].value();
    return true;
}

bool QzanPathListItem::firstPoint(double &x, double &y) const
{
    m_cursor = 0;
    return nextPoint(x, y);
}

bool QzanPathListItem::nextPoint(double &x, double &y) const
{
    // Written as a sum because the size is unsigned and size minus 1 would wrap on an empty list.
    // With 3 numbers, the first read takes 0 and 1, the second fails and leaves the cursor on
    // number 2.
    if (m_cursor + 1 >= m_parameters.size())
        return false;
    x = m_parameters[m_cursor].value();
    y = m_parameters[m_cursor + 1].value();
    m_cursor += 2;
    return true;
}

bool QzanPathListItem::firstTwoPoints(double &x1, double &y1, double &x2, double &y2) const
{
    m_cursor = 0;
    return nextTwoPoints(x1, y1, x2, y2);
}

bool QzanPathListItem::nextTwoPoints(double &x1, double &y1, double &x2, double &y2) const
{
    return nextPoint(x1, y1) && nextPoint(x2, y2);
}

bool QzanPathListItem::firstThreePoints(double &x1, double &y1, double &x2, double &y2, double &x3, double &y3) const
{
    m_cursor = 0;
    return nextThreePoints(x1, y1, x2, y2, x3, y3);
}

bool QzanPathListItem::nextThreePoints(double &x1, double &y1, double &x2, double &y2, double &x3, double &y3) const
{
    return nextPoint(x1, y1) && nextPoint(x2, y2) && nextPoint(x3, y3);
}

bool QzanPathListItem::firstArc(double &rx, double &ry, double &rotation, double &largeArc, double &sweep,
                                double &x, double &y) const
{
    m_cursor = 0;
    return nextArc(rx, ry, rotation, largeArc, sweep, x, y);
}

bool QzanPathListItem::nextArc(double &rx, double &ry, double &rotation, double &largeArc, double &sweep,
                               double &x, double &y) const
{
    // Three pairs and a single value cover the seven numbers, so rotation shares a pair with
    // largeArc.
    return nextPoint(rx, ry) && nextPoint(rotation, largeArc) && nextPoint(sweep, x) && nextValue(y);
}
