#pragma once

#include "foundation/QzanColor.h"
#include "svg/QzanPaintWork.h"
#include "svg/QzanPlayerBase.h"
#include "svg/QzanPrintPage.h"

#include <QFont>
#include <QHash>
#include <QPainter>
#include <QSet>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class QBrush;
class QPrinter;
class QzanGroup;
class QzanPath;
class QzanSvg;
class QzanSvgBase;
class QzanTextPath;

// Paints an SVG document with a QPainter: on screen, into images and onto printer pages. Shapes and
// paths are drawn through integer device primitives, pens, brushes and fonts come from the cascaded
// presentation properties. Stroke widths are user units: the painter's world matrix scales them
// with the drawing. Call setPainter before each paint.
class QzanPainterPlayer : public QzanPlayerBase
{
public:
    QzanPainterPlayer();
    explicit QzanPainterPlayer(QPainter *painter);
    ~QzanPainterPlayer() override;

    // Attaches a painter (the caller's) and takes its device's size and resolution.
    void setPainter(QPainter *painter);
    QPainter *painter() const { return m_painter; }
    // Paints the element and its subtree within the bound of its work; 1056 without a painter, 1047
    // without an element, 1031 once the work passes its bound (refusal names which). A paint
    // inside a paint counts on the bound of the outer one.
    int32_t paintElement(QzanSvgBase *element, const QzanPaintBound &bound);
    // Why the last paint stopped short of its end: the bound its work passed; empty when it did not.
    QString refusal() const { return m_work.refusal(); }
    // The elements the last paint drew.
    qint64 elementsDrawn() const { return m_work.elements(); }
    // The elements whose pen and brush the last paint resolved through the cascade; an element with
    // no style of its own takes those its sibling before it resolved.
    qint64 stylesResolved() const { return m_stylesResolved; }

    // Whether an image element keeps its picture once painted (it does unless told otherwise): a
    // player that paints a document once lets each picture go as soon as it is drawn.
    void setKeepsPictures(bool keeps) { m_keepsPictures = keeps; }

    // The antialiasing of every player's later paints.
    static void setAntialiasing(bool on);
    static bool antialiasing();

    bool enterMarker(const QzanMarker &marker, const QPoint &from, const QPoint &to, const QPoint *third,
                     const QPoint &at) override;
    bool enterElement(QzanSvgBase &element) override;
    bool leaveElement(bool pushed) override;
    QzanTextState *enterTref(const QzanTref &tref) override;
    QzanTextState *enterTspan(const QzanTspan &tspan) override;
    QzanTextState *enterText(const QzanText &text) override;

    // Lays the text out without drawing: fills the chunk widths that text-anchor needs.
    virtual void measureText(QzanText &text, double &width, double &height);
    virtual void measureSpan(QzanSvgBase &element, double &distance, double &x, double &y);
    // Fills the layout caches of text paths and the content of text references, at any depth.
    virtual void resolveTextReferences(QzanSvgBase &element);
    // Lays out (and unless measureOnly, draws) the run of the current text state from its position;
    // returns the position after it.
    void drawTextRun(bool measureOnly, double &distance, double &x, double &y);

    // Prints the document on the printer, tiled at full scale when it does not fit one page, each page
    // with its caption and, when there are several, corner registration marks. The painter the print
    // begins is ended before the call returns, so the printed file is complete. Returns the number of
    // pages, 0 when nothing could be printed (also for a drawing that would take more than 10000 pages,
    // and for one whose page passes the bound of a paint's work).
    int print(QPrinter *printer, QzanSvg *root, double marginMm, const QzanPaintBound &bound);
    // The part of the printer's page a print paints a root of 100 % onto: the page less the margin
    // on each side, in device pixels.
    static QSizeF printArea(const QPrinter &printer, double marginMm);
    void setPrintPageCaption(bool on) { m_captionsOn = on; }
    // The tiles of the last print; the printable page in viewBox units and the mark length.
    int layoutPages(const QzanSvg &root);
    const std::vector<QzanPrintPage> &pages() const { return m_pages; }
    double pageWidth() const { return m_pageWidth; }
    double pageHeight() const { return m_pageHeight; }
    double markLengthX() const { return m_markLengthX; }
    double markLengthY() const { return m_markLengthY; }

private:
    int32_t paintNode(QzanSvgBase &element);
    int32_t paintChildren(QzanSvgBase &element);
    int32_t paintShape(QzanSvgBase &element);
    int32_t drawShape(QzanSvgBase &element);
    int32_t paintImage(QzanSvgBase &element);
    int32_t paintPath(QzanPath &path);
    bool countPath(const QzanPathPoints &cache);
    void paintMarkers(const QzanPath &path);
    void paintMarker(QzanMarker *marker, const QPoint &from, const QPoint &to, const QPoint *third,
                     const QPoint &at);
    int32_t paintUse(QzanUse &use);
    int32_t paintText(QzanText &text);
    int32_t paintTextPath(QzanTextPath &textPath);
    int32_t paintSpan(QzanSvgBase &span);
    QzanTextState *enterSpan(const QzanSvgBase &span);
    // The advance of a run in the painter's font on its device, measured once per font, resolution
    // and run while the runs kept stay under their bound.
    double advanceOf(const QString &run);
    void drawGlyph(const QString &glyph, double x, double y, double angle);
    void drawRun(const QString &run, double x, double y);
    // Counts the device pixels a shape of the box (user units) paints: the box where it is filled, the
    // outline's length by the pen's width where it is stroked, within the device; false once the
    // paint is refused.
    bool countShape(const QRectF &box, double outlineLength, bool filled);
    // Counts the pixels of a box of the device within it; false once the paint is refused.
    bool countCovered(const QRectF &deviceBox);

    void applyStyle(const QzanSvgBase &element);
    // The element sets no property of its pen and brush and no class: they are its parent's.
    bool takesParentStyle(const QzanSvgBase &element) const;
    // Applies the pen and brush of the element's parent, resolved once per parent while the cascade
    // is kept.
    void applyParentStyle(const QzanSvgBase &element);
    void applyStroke(const QzanSvgBase &element);
    void applyFill(const QzanSvgBase &element);
    void applyFont(const QzanSvgBase &element);
    bool makeGradientBrush(const QzanSvgBase &element, const QString &reference, QBrush &brush) const;

    bool beginPrint(QPrinter *printer, double marginMm);
    void endPrint();
    void removeDecorations(QzanSvg &root);
    void drawRegistrationMarks(const QzanPrintPage &page);
    void drawPageCaption(const QzanSvg &root, const QzanPrintPage &page, int pageNumber);

    QPainter *m_painter = nullptr;
    // The painter a print began on its printer.
    std::unique_ptr<QPainter> m_printPainter;
    QPrinter *m_printer = nullptr;
    std::vector<QzanPrintPage> m_pages;
    double m_pageWidth = 0;
    double m_pageHeight = 0;
    QzanGroup *m_decorationsGroup = nullptr;
    double m_markLengthX = 0;
    double m_markLengthY = 0;
    QzanColor m_markColor;
    double m_markLengthMm = 6.35;
    bool m_captionsOn = true;
    bool m_keepsPictures = true;
    // The use elements being painted, so that a use that reaches itself again stops.
    QSet<const QzanUse *> m_activeUses;
    QzanPaintWork m_work;
    // The pen, brush and stroke width a parent gives its children without style, under the defs
    // of its time, in the cascade of its generation.
    struct ParentStyle
    {
        QPen pen;
        QBrush brush;
        QzanLength strokeWidth;
        const QzanSvgBase *styleOverride = nullptr;
    };
    QHash<const QzanSvgBase *, ParentStyle> m_parentStyles;
    quint64 m_parentStylesGeneration = 0;
    // A run's advance measured before, for a font at a vertical resolution.
    struct AdvanceKey
    {
        QFont font;
        int dpiY = 0;
        QString run;

        bool operator==(const AdvanceKey &other) const
        {
            return dpiY == other.dpiY && run == other.run && font == other.font;
        }
    };
    friend uint qHash(const AdvanceKey &key, uint seed);
    QHash<AdvanceKey, double> m_advances;
    // The last fill applied was a gradient's: its brush depends on the element's box.
    bool m_fillFromReference = false;
    qint64 m_stylesResolved = 0;
};
