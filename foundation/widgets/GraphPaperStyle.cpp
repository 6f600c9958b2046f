#include "foundation/widgets/GraphPaperStyle.h"

GraphPaperStyle::GraphPaperStyle()
{
    setFromPalette(QPalette());
}

void GraphPaperStyle::setFromPalette(const QPalette &palette)
{
    backgroundColor = palette.color(QPalette::Window);
    gridColor = palette.color(QPalette::Shadow);
    labelTextColor = palette.color(QPalette::Text);
    pointColor = palette.color(QPalette::HighlightedText);
    lineColor = pointColor;
    selectedPointColor = pointColor;
    selectedLineColor = pointColor;
}
