/*
 * Keeps the four numbers of a view box and converts them from and to text, with parse gathering
 * them in a local array that reaches setAll once the whole text has been accepted.
 */
#include "svg/QzanQuadBase.h"

#include "foundation/QzanErrors.h"
#include "foundation/QzanNumberText.h"
#include "foundation/QzanTextLists.h"

#include <QStringList>

#include <array>

void QzanQuadBase::setAll(double x, double y, double width, double height)
{
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
    setValueSet(true);
}

int32_t QzanQuadBase::format(QString &text) const
{
    text = QStringLiteral("%1 %2 %3 %4")
               .arg(formatNumberText(m_x), formatNumberText(m_y), formatNumberText(m_width),
                    formatNumberText(m_height));
    return QzanResult::Ok;
}

int32_t QzanQuadBase::parseCString(const char *text)
{
    return parse(text ? QString::fromUtf8(text) : QString());
}

int32_t QzanQuadBase::parse(const QString &text)
{
    QStringList parts;
    int stopAt = 0;
    parseNumberList(parts, text, QString(), &stopAt);
    // The zeros stay for parts the text lacks: "0 0 100" stores a height of 0.
    std::array<double, 4> numbers{};
    for (int i = 0; i < parts.size(); ++i) {
        // A fifth part ends the parse before its own text is looked at, but a bad part among the
        // first four is reported first.
        if (i >= int(numbers.size()))
            return QzanResult::TooManyParameters;
        if (!parseNumberText(parts.at(i), numbers[i]))
            return QzanResult::InvalidNumber;
    }
    // Text left over after the point where the list reader stopped makes the whole value invalid,
    // even if the parts before it are numbers.
    if (stopAt < text.size())
        return QzanResult::InvalidNumber;
    setAll(numbers[0], numbers[1], numbers[2], numbers[3]);
    return QzanResult::Ok;
}

bool QzanQuadBase::equals(const QzanQuadBase &other) const
{
    return QzanBaseAttribute::equals(other) && compareDoubles(m_x, other.m_x) == 0
        && compareDoubles(m_y, other.m_y) == 0 && compareDoubles(m_width, other.m_width) == 0
        && compareDoubles(m_height, other.m_height) == 0;
}
