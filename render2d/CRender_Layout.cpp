// The layout of a drawing in the view that shows it: the text block at the top left, never cut, and
// the rocket in the room the text block leaves.

#include "render2d/CRender.h"

#include "foundation/ShownText.h"
#include "svg/QzanGroup.h"
#include "svg/QzanSvg.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// The header's distance from the left edge of the view (pixels).
constexpr double kHeaderIndentPx = 3;
// The room between the text block and the rocket, in lines of the text block.
constexpr double kTextGapLines = 0.5;

// The room between the icon and the rocket (pixels).
constexpr double kIconGapPx = 4;

// The width of the player's default pen for the parts selected in the 3-D view (pixels).
constexpr double kSelectedIn3DPenPx = 5;

// A length in pixels as the painter player resolves it on a device of the resolution, percentages
// of the extent given; lengths relative to a font take the application font's.
double lengthPixels(const QzanLength &size, double dotsPerInch, double percentOf)
{
    const double value = size.doubleValue();
    switch (size.unit()) {
    case QzanCoordinate::UnitPercent:
        return value / 100 * percentOf;
    case QzanCoordinate::UnitEm:
    case QzanCoordinate::UnitEx:
        return value * QFontInfo(QFont()).pixelSize();
    default:
        return QzanCoordinate::absoluteUnitPixels(size.unit(), value, dotsPerInch);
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

void CRender::fitToView(const QWidget *view)
{
    if (view)
        setViewSize(view->size(), view->logicalDpiY());
    else
        setViewSize(QSize());
}

QRectF CRender::iconBoxInView() const
{
    if (m_viewSize.isEmpty() || m_iconPath.isEmpty())
        return QRectF();
    const double width = m_viewSize.width();
    const double height = m_viewSize.height();
    const QRectF icon(lengthPixels(m_iconX, m_viewDotsPerInch, width), lengthPixels(m_iconY, m_viewDotsPerInch, height),
                      lengthPixels(m_iconWidth, m_viewDotsPerInch, width),
                      lengthPixels(m_iconHeight, m_viewDotsPerInch, height));
    // The rocket's room starts at the box's far edges, so the box reaches back to the view's corner.
    return QRectF(QPointF(0, 0), icon.bottomRight() + QPointF(kIconGapPx, kIconGapPx));
}

QString CRender::titleCutToView(const QString &title, int wholeCharacters, const QStringList &linesBelow) const
{
    if (m_viewSize.isEmpty())
        return title;
    QFont font;
    m_options.renderTextFont.toQFont(font);
    const double emPixels = lengthPixels(m_options.renderTextFont.size(), m_viewDotsPerInch, m_viewSize.height());
    font.setPixelSize(std::max(1, int(std::lround(emPixels))));
    const QFontMetricsF metrics(font);
    const double wholeRoom = m_viewSize.width() - 2 * m_viewInset - kHeaderIndentPx;
    const QStringList lines = title.split(QLatin1Char('\n'));
    double room = -1; // measured when a line is too wide for the view
    QStringList kept;
    for (const QString &line : lines) {
        if (metrics.horizontalAdvance(line) <= wholeRoom) {
            kept << line;
            continue;
        }
        if (room < 0)
            room = titleRoom(metrics, emPixels, int(lines.size()), linesBelow);
        // The longest start of the line that fits beside the note, a pair of surrogates not split.
        const QString note = cutNote(wholeCharacters);
        const double textRoom = room - metrics.horizontalAdvance(note);
        int fits = 0;
        int tooLong = int(line.size());
        while (tooLong - fits > 1) {
            const int middle = (fits + tooLong) / 2;
            (metrics.horizontalAdvance(line.left(middle)) <= textRoom ? fits : tooLong) = middle;
        }
        if (fits > 0 && line.at(fits - 1).isHighSurrogate())
            --fits;
        kept << withCutNote(line.left(fits), wholeCharacters);
        break;
    }
    return kept.join(QLatin1Char('\n'));
}

double CRender::titleRoom(const QFontMetricsF &metrics, double emPixels, int lines, const QStringList &linesBelow) const
{
    const double wholeRoom = m_viewSize.width() - 2 * m_viewInset - kHeaderIndentPx;
    double widest = 0;
    for (const QString &line : linesBelow)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    // The heading's box as fitHeaderToView makes it, and the icon's.
    const double gap = kTextGapLines * emPixels;
    const int allLines = lines + int(linesBelow.size());
    const double headingBottom = m_viewInset + (allLines + 1) * emPixels + metrics.descent() + gap;
    const auto headingRight = [&](double width) { return m_viewInset + kHeaderIndentPx + width + gap; };
    const QRectF icon = (viewItems() & CRenderOptions::Icon) ? iconBoxInView() : QRectF();
    const QRectF inside = QRectF(QPointF(0, 0), QSizeF(m_viewSize))
                              .adjusted(m_viewInset, m_viewInset, -m_viewInset, -m_viewInset);
    const QSizeF box(toDrawingLength(m_drawingWidth), toDrawingLength(m_drawingHeight));
    // The rooms placeInView chooses between, with the title as wide as the widest line under it.
    const double top = std::max({inside.top(), headingBottom, icon.bottom()});
    const double below = fittedScale(QRectF(inside.left(), top, inside.width(), inside.bottom() - top), box);
    const double left = std::max({inside.left(), headingRight(widest), icon.right()});
    const double beside = fittedScale(QRectF(left, inside.top(), inside.right() - left, inside.height()), box);
    if (below >= beside)
        return wholeRoom;
    // The heading may widen as long as the room beside it holds the drawing at that scale.
    const double widestRight = inside.right() - beside * box.width();
    return std::clamp(widestRight - m_viewInset - kHeaderIndentPx - gap, std::min(widest, wholeRoom), wholeRoom);
}

QRectF CRender::fitHeaderToView()
{
    QzanGroup *header = m_partGroup;
    if (m_viewSize.isEmpty() || !header)
        return QRectF();
    QFont font;
    m_options.renderTextFont.toQFont(font);
    const QStringList lines = m_headerText.split(QLatin1Char('\n'));
    // The text starts one line down and each line, the first too, is one line lower.
    auto measure = [&](double emPixels) {
        font.setPixelSize(std::max(1, int(std::lround(emPixels))));
        const QFontMetricsF metrics(font);
        double width = 0;
        for (const QString &line : lines)
            width = std::max(width, metrics.horizontalAdvance(line));
        return QSizeF(width, (lines.size() + 1) * emPixels + metrics.descent());
    };
    const QSizeF room(m_viewSize.width() - 2 * m_viewInset - kHeaderIndentPx, m_viewSize.height() - 2 * m_viewInset);
    double emPixels = lengthPixels(m_options.renderTextFont.size(), m_viewDotsPerInch, m_viewSize.height());
    QSizeF size = measure(emPixels);
    // Too large a block is drawn in a smaller font, laid out at that size, down to one pixel.
    bool smaller = false;
    while ((size.width() > room.width() || size.height() > room.height()) && emPixels > 1) {
        const double share = std::min(room.width() / size.width(), room.height() / size.height());
        emPixels = std::max(1.0, std::min(emPixels - 1, std::floor(emPixels * share)));
        size = measure(emPixels);
        smaller = true;
    }
    if (smaller)
        header->setFontSize(QzanLength(emPixels));
    if (m_viewInset > 0 && m_currentSvg) {
        m_currentSvg->setX(QzanCoordinate(m_viewInset));
        m_currentSvg->setY(QzanCoordinate(m_viewInset));
    }
    const double gap = kTextGapLines * emPixels;
    return QRectF(m_viewInset, m_viewInset, kHeaderIndentPx + size.width() + gap, size.height() + gap);
}

double CRender::pixelsPerDrawingUnit() const
{
    if (m_viewSize.isEmpty() || !m_document)
        return 0;
    // The rocket's room is at most the view inside its inset, whatever the text block takes.
    const QRectF inside = QRectF(QPointF(0, 0), QSizeF(m_viewSize))
                              .adjusted(m_viewInset, m_viewInset, -m_viewInset, -m_viewInset);
    const QSizeF box(toDrawingLength(m_drawingWidth), toDrawingLength(m_drawingHeight));
    const QzanNumber zoom = m_document->getCurrentscale();
    return fittedScale(inside, box) * (zoom.hasValue() ? std::abs(zoom.value()) : 1.0);
}

void CRender::placeInView(QzanSvg &drawing, const QRectF &textBox) const
{
    if (m_viewSize.isEmpty()) {
        keepBaseViewOffHeading(drawing);
        return;
    }
    double x = 0, y = 0, width = 0, height = 0;
    drawing.getViewbox(&x, &y, &width, &height);
    const QSizeF box(width, height);
    const QRectF inside = QRectF(QPointF(0, 0), QSizeF(m_viewSize))
                              .adjusted(m_viewInset, m_viewInset, -m_viewInset, -m_viewInset);
    const double top = std::max(inside.top(), textBox.bottom());
    const double left = std::max(inside.left(), textBox.right());
    const QRectF below(inside.left(), top, inside.width(), inside.bottom() - top);
    const QRectF beside(left, inside.top(), inside.right() - left, inside.height());
    const QRectF room = fittedScale(below, box) >= fittedScale(beside, box) ? below : beside;
    drawing.setX(QzanCoordinate(room.x()));
    drawing.setY(QzanCoordinate(room.y()));
    drawing.setWidth(QzanLength(std::max(0.0, room.width())));
    drawing.setHeight(QzanLength(std::max(0.0, room.height())));
}

// Without a view the heading's room is not known: the base view, whose drawing is about square,
// goes to the far corner from the heading, so that on a wide output the heading has the room at its
// left and on a tall one the room above it.
void CRender::keepBaseViewOffHeading(QzanSvg &drawing) const
{
    const bool heading =
        (viewItems() & CRenderOptions::TextBlock) || ((viewItems() & CRenderOptions::Icon) && !m_iconPath.isEmpty());
    if (!m_baseView || !heading)
        return;
    QzanPreserveAspectRatio farCorner;
    farCorner.setEnumValue(QzanPreserveAspectRatio::XMax | QzanPreserveAspectRatio::YMax | QzanPreserveAspectRatio::Meet);
    drawing.setPreserveaspectratio(farCorner);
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

void CRender::widenDefaultPen(QzanSvg &drawing) const
{
    if (!m_forFile || !m_options.useDefaultPen || !m_drawingGroup)
        return;
    // The drawing's page in pixels: the room it was placed in, else the whole document.
    const QzanSvg &page = m_viewSize.isEmpty() ? *m_document : drawing;
    const double pageWidth = lengthPixels(page.getWidth(), 96, 0);
    const double pageHeight = lengthPixels(page.getHeight(), 96, 0);
    double x = 0, y = 0, width = 0, height = 0;
    drawing.getViewbox(&x, &y, &width, &height);
    const double pixelsPerUnit = fittedScale(QRectF(0, 0, pageWidth, pageHeight), QSizeF(width, height));
    if (pixelsPerUnit <= 0)
        return;
    drawing.setStrokeWidth(QzanLength(1 / pixelsPerUnit));
    for (const auto &child : m_drawingGroup->getChildren()) {
        if (child->getRuntimeFlag())
            child->setStrokeWidth(QzanLength(kSelectedIn3DPenPx / pixelsPerUnit));
    }
}
