/*
 * Holds a font and seven colours, and fills, compares, loads and saves them. The colours are
 * reached through one table of member pointers, so equals, load and save loop over the same
 * entries and treat the font apart. Both constructors go through setFromPalette, which sets the
 * colours and leaves labelFont as it is.
 */
#include "foundation/widgets/GraphPaperStyle.h"

#include "foundation/QzanConfigFile.h"

namespace {

// Settings keys of the colours, in file order, with the member each names.
struct ColorKey
{
    const char *key;
    QColor GraphPaperStyle::*member;
};

// A colour added to the class needs an entry here too: without one, equals would ignore it, and
// load and save would pass it over.
const ColorKey kColorKeys[] = {
    {"rgbBackground", &GraphPaperStyle::backgroundColor},
    {"rgbGrid", &GraphPaperStyle::gridColor},
    {"rgbGridLabel", &GraphPaperStyle::labelTextColor},
    {"rgbLine", &GraphPaperStyle::lineColor},
    {"rgbPoint", &GraphPaperStyle::pointColor},
    {"rgbSelectedLine", &GraphPaperStyle::selectedLineColor},
    {"rgbSelectedPoint", &GraphPaperStyle::selectedPointColor},
};

const char *const kFontKey = "GridLabelFont";

} // namespace

GraphPaperStyle::GraphPaperStyle()
{
    setFromPalette(QPalette());
}

GraphPaperStyle::GraphPaperStyle(const QPalette &palette)
{
    setFromPalette(palette);
}

bool GraphPaperStyle::equals(const GraphPaperStyle &other) const
{
    if (labelFont != other.labelFont)
        return false;
    for (const ColorKey &entry : kColorKeys) {
        if (this->*entry.member != other.*entry.member)
            return false;
    }
    return true;
}

bool GraphPaperStyle::load(const QzanConfigFile &settings, const QString &section)
{
    for (const ColorKey &entry : kColorKeys)
        settings.getColor(section, QLatin1String(entry.key), this->*entry.member);
    settings.getFont(section, QLatin1String(kFontKey), labelFont);
    return true;
}

bool GraphPaperStyle::save(QzanConfigFile &settings, const QString &section) const
{
    bool saved = true;
    // The call stands left of && so that a failed key does not keep the later ones from being
    // written; once a call has failed, saved stays false.
    for (const ColorKey &entry : kColorKeys)
        saved = settings.setColor(section, QLatin1String(entry.key), this->*entry.member) && saved;
    return settings.setFont(section, QLatin1String(kFontKey), labelFont) && saved;
}

void GraphPaperStyle::setFromPalette(const QPalette &palette)
{
    backgroundColor = palette.color(QPalette::Window);
    gridColor = palette.color(QPalette::Shadow);
    labelTextColor = palette.color(QPalette::Text);
    // Set before the three colours below, which copy it.
    pointColor = palette.color(QPalette::HighlightedText);
    lineColor = pointColor;
    selectedPointColor = pointColor;
    selectedLineColor = pointColor;
}
