// The layout of a drawing in the view that shows it: the text block at the top left, never cut, and
// the rocket in the room the text block leaves.

#include "drawing/render/CRender.h"

#include "svg/QzanGroup.h"
#include "svg/QzanSvg.h"
#include "svg/QzanTransformListItem.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// The header's distance from the left edge of the view (pixels).
constexpr double kHeaderIndentPx = 3;
// The room between the text block and the rocket, in lines of the text block.
constexpr double kTextGapLines = 0.5;

// The font size in pixels as the painter player resolves it on a device of the resolution and
// height; sizes relative to a font take the application font's.
double fontPixels(const QzanLength &size, double dotsPerInch, double viewHeight)
{
    const double value = size.doubleValue();
    switch (size.unit()) {
    case QzanCoordinate::UnitPercent:
        return value / 100 * viewHeight;
    case QzanCoordinate::UnitEm:
    case QzanCoordinate::UnitEx:
        return value * QFontInfo(QFont()).pixelSize();
    case QzanCoordinate::UnitCm:
        return value / 2.54 * dotsPerInch;
    case QzanCoordinate::UnitMm:
        return value / 25.4 * dotsPerInch;
    case QzanCoordinate::UnitIn:
        return value * dotsPerInch;
    case QzanCoordinate::UnitPt:
        return value / 72 * dotsPerInch;
    case QzanCoordinate::UnitPc:
        return value * 12 / 72 * dotsPerInch;
    default:
        return value;
    }
}

// The scale at which a box of the size fits the room.
double fittedScale(const QRectF &room, const QSizeF &box)
{
    if (room.width() <= 0 || room.height() <= 0 || box.isEmpty())
        return 0;
    return std::min(room.width() / box.width(), room.height() / box.height());
}

} // namespace

void CRender::setViewSize(const QSize &pixels, double dotsPerInch)
{
    m_viewSize = pixels;
    m_viewDotsPerInch = dotsPerInch > 0 ? dotsPerInch : 96;
}

QRectF CRender::fitHeaderToView()
{
    QzanGroup *header = m_partGroup;
    if (m_viewSize.isEmpty() || !header)
        return QRectF();
    const double emPixels = fontPixels(m_options.renderTextFont.size(), m_viewDotsPerInch, m_viewSize.height());
    QFont font;
    m_options.renderTextFont.toQFont(font);
    const int roundedPixels = int(std::lround(emPixels));
    if (roundedPixels > 0)
        font.setPixelSize(roundedPixels);
    const QFontMetricsF metrics(font);
    const QStringList lines = m_headerText.split(QLatin1Char('\n'));
    double width = 0;
    for (const QString &line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    // The text starts one line down and each line, the first too, is one line lower.
    const double height = (lines.size() + 1) * emPixels + metrics.descent();
    const double room = m_viewSize.width() - kHeaderIndentPx;
    const double shrink = std::min({1.0, room / std::max(width, 1.0), m_viewSize.height() / std::max(height, 1.0)});
    if (shrink < 1) {
        const double factors[] = {shrink};
        header->getTransform().append(QzanTransformListItem::Scale, factors, 1);
    }
    const double gap = kTextGapLines * emPixels * shrink;
    return QRectF(0, 0, kHeaderIndentPx + width * shrink + gap, height * shrink + gap);
}

void CRender::placeInView(QzanSvg &drawing, const QRectF &textBox) const
{
    if (m_viewSize.isEmpty())
        return;
    double x = 0, y = 0, width = 0, height = 0;
    drawing.getViewbox(&x, &y, &width, &height);
    const QSizeF box(width, height);
    const double viewWidth = m_viewSize.width();
    const double viewHeight = m_viewSize.height();
    const QRectF below(0, textBox.bottom(), viewWidth, viewHeight - textBox.bottom());
    const QRectF beside(textBox.right(), 0, viewWidth - textBox.right(), viewHeight);
    const QRectF room = fittedScale(below, box) >= fittedScale(beside, box) ? below : beside;
    drawing.setX(QzanCoordinate(room.x()));
    drawing.setY(QzanCoordinate(room.y()));
    drawing.setWidth(QzanLength(std::max(0.0, room.width())));
    drawing.setHeight(QzanLength(std::max(0.0, room.height())));
}

void CRender::widenViewBox(const QRectF &box, double margin)
{
    if (!m_currentSvg)
        return;
    double x = 0, y = 0, width = 0, height = 0;
    m_currentSvg->getViewbox(&x, &y, &width, &height);
    const QRectF wanted = box.adjusted(-margin, -margin, margin, margin);
    const QRectF widened = QRectF(x, y, width, height).united(wanted);
    m_currentSvg->setViewbox(widened.x(), widened.y(), widened.width(), widened.height());
}
