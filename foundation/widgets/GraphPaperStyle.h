#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

class QzanConfigFile;

// Label font and colours of a GraphPaper.
class GraphPaperStyle
{
public:
    // Colours from a default palette.
    GraphPaperStyle();
    // The default font, then the colours of the palette.
    explicit GraphPaperStyle(const QPalette &palette);
    virtual ~GraphPaperStyle() = default;
    GraphPaperStyle(const GraphPaperStyle &) = default;
    GraphPaperStyle &operator=(const GraphPaperStyle &) = default;

    // From the palette's current colour group: background Window, grid Shadow, label text Text, points
    // and lines (plain and selected) HighlightedText.
    void setFromPalette(const QPalette &palette);

    // The font and all seven colours are equal.
    bool equals(const GraphPaperStyle &other) const;
    // Reads the seven colours and the label font of the section; a missing or malformed key leaves
    // its value. Returns true.
    bool load(const QzanConfigFile &settings, const QString &section = QStringLiteral("GraphPaperStyle"));
    // Writes the seven colours and the label font into the section (in memory).
    bool save(QzanConfigFile &settings, const QString &section = QStringLiteral("GraphPaperStyle")) const;

    QFont labelFont;
    QColor labelTextColor;
    QColor backgroundColor;
    QColor gridColor;
    QColor pointColor;
    QColor lineColor;
    QColor selectedPointColor;
    QColor selectedLineColor;
};
