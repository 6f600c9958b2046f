#pragma once

#include "foundation/QzanColor.h"
#include "simulation/SimulationDisplayUnits.h"

#include <QString>

#include <array>

// Whether and how one simulation variable is drawn in a simulation plot.
class GraphCurveStyle
{
public:
    // "shown,xAxis,r,g,b,lineStyle,symbolSize,symbol": flags 1 or 0, the colour's components 0..1
    // with 6 significant digits; channel and unit text are not written.
    QString toString() const;
    // Reads that text; only the exact text "1" is a true flag, numbers that do not convert give 0,
    // missing parts keep their fields, and the colour changes only when its third component is there.
    void fromString(const QString &text);
    // Every field but unitText.
    GraphCurveStyle &copyFrom(const GraphCurveStyle &other);

    bool shown = false;
    bool xAxis = false;
    QzanColor color;
    int lineStyle = 1;  // Qt pen style
    int symbolSize = 6; // pixels
    int symbol = -1;    // symbol style, -1 none
    int channel = -1;   // simulation variable index, -1 none
    QString unitText;
};

// One style per slot of a sample record.
constexpr int kGraphCurveStyleCount = 68;

// The program-wide table of curve styles, entry i for simulation variable i; GUI thread only.
std::array<GraphCurveStyle, kGraphCurveStyleCount> &graphCurveStyles();

// Sets the unit text of every style to its variable's unit label in the display units.
void fillGraphCurveUnitTexts(const SimulationDisplayUnits &units);
