/*
 * Keeps the program-wide table of plot curve styles and converts a single style to and from
 * comma-separated text. The unit text stands apart from the rest: it is neither saved nor copied,
 * but filled in for the whole table from the current display units. It must therefore be filled
 * again when those units change.
 */
#include "appstate/GraphCurveStyle.h"

#include "simulation/SimulationVariables.h"

#include <QStringList>

namespace {

QString flagText(bool flag)
{
    return flag ? QStringLiteral("1") : QStringLiteral("0");
}

QString componentText(double component)
{
    // QString::number writes a decimal point in every locale, so a component such as 0.333333
    // never brings in an extra comma.
    return QString::number(component, 'g', 6);
}

} // namespace

QString GraphCurveStyle::toString() const
{
    double red = 0;
    double green = 0;
    double blue = 0;
    color.getRgbF(red, green, blue);
    // The first arg call fills %1 to %5 together, and each later one takes the lowest marker left.
    // A style with default line and symbol ends in "1,6,-1".
    return QStringLiteral("%1,%2,%3,%4,%5,%6,%7,%8")
        .arg(flagText(shown), flagText(xAxis), componentText(red), componentText(green), componentText(blue))
        .arg(lineStyle)
        .arg(symbolSize)
        .arg(symbol);
}

void GraphCurveStyle::fromString(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    const int count = parts.size();
    // Splitting yields at least one part even for an empty text, so at(0) is valid; an empty text
    // turns shown off and leaves the other fields alone.
    shown = parts.at(0) == QLatin1String("1");
    if (count > 1)
        xAxis = parts.at(1) == QLatin1String("1");
    // The colour needs parts 2 to 4 together; with fewer, none of its components is taken.
    if (count > 4)
        color.setRgbF(parts.at(2).toDouble(), parts.at(3).toDouble(), parts.at(4).toDouble());
    if (count > 5)
        lineStyle = parts.at(5).toInt();
    if (count > 6)
        symbolSize = parts.at(6).toInt();
    if (count > 7)
        symbol = parts.at(7).toInt();
}

GraphCurveStyle &GraphCurveStyle::copyFrom(const GraphCurveStyle &other)
{
    // Set aside because the assignment below overwrites every member, channel included.
    const QString ownUnitText = unitText;
    *this = other;
    unitText = ownUnitText;
    return *this;
}

std::array<GraphCurveStyle, kGraphCurveStyleCount> &graphCurveStyles()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid.
    static std::array<GraphCurveStyle, kGraphCurveStyleCount> styles;
    return styles;
}

void fillGraphCurveUnitTexts(const SimulationDisplayUnits &units)
{
    const QStringList labels = simulationVariableUnitLabels(units);
    std::array<GraphCurveStyle, kGraphCurveStyleCount> &styles = graphCurveStyles();
    // value(i) gives an empty string past the end of the list, so a shorter label list clears the
    // remaining unit texts.
    for (int i = 0; i < kGraphCurveStyleCount; ++i)
        styles[size_t(i)].unitText = labels.value(i);
}
