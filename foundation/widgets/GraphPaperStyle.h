#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>

// Label font and colours of a GraphPaper.
class GraphPaperStyle
{
public:
    // Colours from a default palette.
    GraphPaperStyle();
    virtual ~GraphPaperStyle() = default;
    GraphPaperStyle(const GraphPaperStyle &) = default;
    GraphPaperStyle &operator=(const GraphPaperStyle &) = default;

    // From the palette's current colour group: background Window, grid Shadow, label text Text, points
    // and lines (plain and selected) HighlightedText.
    void setFromPalette(const QPalette &palette);

    QFont labelFont;
    QColor labelTextColor;
    QColor backgroundColor;
    QColor gridColor;
    QColor pointColor;
    QColor lineColor;
    QColor selectedPointColor;
    QColor selectedLineColor;
};
