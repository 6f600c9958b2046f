// The documents of a print run: drawings, templates, reports and graphs.

#include "drawing/CPrintQueue.h"

#include "appstate/COrvexGlobal.h"
#include "model/CRocket.h"
#include "model/CRocketPart.h"
#include "render2d/CRender.h"
#include "results/CRocketPartsList.h"
#include "results/CSimulationDetails.h"
#include "results/CSimulationPlotter.h"
#include "results/CSimulationTable.h"
#include "simulation/CSimulation.h"
#include "svg/QzanPainterPlayer.h"
#include "svg/QzanSvg.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include <cmath>
#include <memory>

namespace {

const char *const kTextStyle = "table {border-collapse: collapse; width: 100%; padding: 10px;}td, th{border:1px solid "
                               "#999; padding: 0.5em; text-align: center; font-size:8px;}";

QString rocketName(const CPrintContext &context)
{
    return context.rocket ? context.rocket->name() : QString();
}

// The room between the drawing's frame and what it holds.
constexpr double kDrawingInsetMm = 3;

// A document of a simulation: the design, the simulation's motors and its number in the table.
QString simulationDocumentName(const CPrintContext &context, const CSimulation *simulation, int number,
                               const char *document)
{
    // A design named Alpha whose simulation is named C6-5 and has number 2 gives
    // "Alpha-C6-5_simulation_2_details" for the details.
    return QStringLiteral("%1-%2_simulation_%3_%4")
        .arg(rocketName(context), simulation ? simulation->simulationName() : QString())
        .arg(number)
        .arg(QLatin1String(document));
}

// In millimetres: printHtml divides it by 25.4 and multiplies by the dots per inch. Without the
// global settings there is no margin.
double printMarginMm()
{
    return theOrvexGlobal ? theOrvexGlobal->marginSize : 0;
}

// The screen drawing's options with the print pen, on white with black text.
CRenderOptions drawingPrintOptions()
{
    CRenderOptions options = theOrvexGlobal ? theOrvexGlobal->renderOptions : CRenderOptions();
    if (theOrvexGlobal) {
        options.useDefaultPen = theOrvexGlobal->printRenderOptions.useDefaultPen;
        options.penWidth = theOrvexGlobal->printRenderOptions.penWidth;
    }
    options.rgbBackground = QzanColor(QStringLiteral("white"));
    options.rgbNormalText = QzanColor(QStringLiteral("black"));
    return options;
}

} // namespace

// --- Drawings

QString CPrintJob_Drawing::documentName(const CPrintContext &context) const
{
    // Indexed by the view number. View 2 has no name, so it and numbers outside 0 to 3 become
    // "view". For a rocket Alpha, view 3 with two stages gives "Alpha_top_view_2_stages".
    static const char *const views[] = {"side_view", "base_view", nullptr, "top_view"};
    const char *view = m_view >= 0 && m_view < 4 && views[m_view] ? views[m_view] : "view";
    return QStringLiteral("%1_%2_%3_%4")
        .arg(rocketName(context), QLatin1String(view))
        .arg(m_stageCount)
        .arg(m_stageCount == 1 ? QLatin1String("stage") : QLatin1String("stages"));
}

bool CPrintJob_Drawing::print(CPrintContext &context) const
{
    if (!context.rocket || (m_view != 0 && m_view != 1 && m_view != 3))
        return false;
    CRocket &rocket = *context.rocket;
    const int32_t lengthUnit = theOrvexGlobal ? theOrvexGlobal->lengthUnit : 1;
    const int32_t massUnit = theOrvexGlobal ? theOrvexGlobal->massUnit : 2;
    CRender render(&rocket, drawingPrintOptions(), lengthUnit, massUnit);
    // Laid out for the page inside its frame: the text block whole, the rocket clear of the frame.
    const double dotsPerInch = context.printer->logicalDpiY();
    render.setViewSize(QzanPainterPlayer::printArea(*context.printer, printMarginMm()).toSize(), dotsPerInch);
    // Millimetres to printer dots: at 600 dots per inch, 3 mm become 3 / 25.4 * 600, about 71
    // dots.
    render.setViewInset(kDrawingInsetMm / 25.4 * dotsPerInch);
    if (!context.setOutput(documentName(context)))
        return false;
    // The stage count belongs to the rocket, not to this job. It is changed only after the last
    // early return and put back once the pages are painted, so that the rocket does not keep the
    // print's count.
    const int32_t stagesBefore = rocket.viewStageCount();
    rocket.setViewStageCount(m_stageCount);
    auto document = std::make_unique<QzanSvg>();
    if (m_view == 0)
        render.renderSideView(false, document.get());
    else if (m_view == 1)
        render.renderBaseView(false, document.get());
    else
        render.renderTopView(false, document.get());
    QzanPainterPlayer player;
    player.setPrintPageCaption(false);
    const int pages = player.print(context.printer, document.get(), printMarginMm(), DrawingPaintBound);
    rocket.setViewStageCount(stagesBefore);
    return pages > 0;
}

// --- Templates

QString CPrintJob_Template::documentName(const CPrintContext &context) const
{
    const QLatin1String use(m_use == PlacementGuide ? "placement_guide" : "template");
    if (!m_part)
        return QStringLiteral("%1_%2").arg(rocketName(context), use);
    // The serial number tells apart parts that share a name: part Fin with serial number 12 of
    // rocket Alpha gives "Alpha_Fin_12_template".
    return QStringLiteral("%1_%2_%3_%4").arg(rocketName(context), m_part->name()).arg(m_part->serialNo()).arg(use);
}

bool CPrintJob_Template::print(CPrintContext &context) const
{
    if (!m_part)
        return false;
    // The part makes its own drawing, and a part that makes none ends the job here, before
    // setOutput has touched the printer.
    std::unique_ptr<QzanSvg> document = m_part->createTemplateSvg();
    if (!document)
        return false;
    if (theOrvexGlobal && !theOrvexGlobal->printRenderOptions.useDefaultPen)
        document->setStrokeWidth(theOrvexGlobal->printRenderOptions.penWidth);
    if (!context.setOutput(documentName(context)))
        return false;
    QzanPainterPlayer player;
    return player.print(context.printer, document.get(), printMarginMm(), DrawingPaintBound) > 0;
}

// --- Reports

namespace {

// A block of lines (a row of a list written over two lines) that a page's foot would part begins the
// next page; a block taller than a page, or one in a table, is left to break.
void keepBlocksOnOnePage(QTextDocument &document)
{
    const double pageHeight = document.pageSize().height();
    QAbstractTextDocumentLayout *layout = document.documentLayout();
    // The walk goes from front to back because a page break moves what follows it: later blocks
    // are then measured where they really stand.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout *lines = block.layout();
        if (!lines || lines->lineCount() < 2 || QTextCursor(block).currentTable())
            continue;
        const double top = layout->blockBoundingRect(block).top();
        const QTextLine first = lines->lineAt(0);
        const QTextLine last = lines->lineAt(lines->lineCount() - 1);
        const double firstTop = top + first.y();
        const double lastBottom = top + last.y() + last.height();
        // Positions on the same page give the same quotient rounded down. With pages 1000 high, a
        // block from 980 to 1020 gives 0 and 1 and moves to the next page; one from 960 to 1000
        // stays, because the subtracted 0.01 keeps an exact fit on its page.
        if (lastBottom - firstTop >= pageHeight
            || std::floor(firstTop / pageHeight) == std::floor((lastBottom - 0.01) / pageHeight))
            continue;
        QTextBlockFormat format = block.blockFormat();
        format.setPageBreakPolicy(format.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
        QTextCursor(block).setBlockFormat(format);
    }
}

} // namespace

// The report in the page less its margins, words whole: a table whose words need more room than
// the page is wide is laid out wider and printed smaller. Each page carries its number at the foot.
bool CPrintJob_Text::printHtml(CPrintContext &context, const QString &html)
{
    if (html.isEmpty())
        return false;
    QPrinter &printer = *context.printer;
    QPainter painter;
    // The painter takes the printer as it is set now, so callers set the output file and the page
    // orientation before they call this.
    if (!painter.begin(&printer))
        return false;
    QTextDocument document;
    // Text is measured in the printer's resolution. With the screen's, fonts would be laid out for
    // far fewer dots and come out tiny on paper.
    document.documentLayout()->setPaintDevice(&printer);
    // Lines break only between words, so a table column cannot get narrower than its longest word;
    // this is what can make the document wider than the page below.
    QTextOption wrapping = document.defaultTextOption();
    wrapping.setWrapMode(QTextOption::WordWrap);
    document.setDefaultTextOption(wrapping);
    document.setDefaultStyleSheet(QLatin1String(kTextStyle));
    document.setHtml(html);
    QTextFrameFormat frame = document.rootFrame()->frameFormat();
    frame.setMargin(0);
    document.rootFrame()->setFrameFormat(frame);

    const QFontMetricsF numberMetrics(document.defaultFont(), &printer);
    const double margin = printMarginMm() / 25.4 * printer.logicalDpiY();
    // CPrintQueue puts the printer in full-page mode, so width and height are the paper's and the
    // margins are taken off here. One and a half line heights at the foot stay free for the page
    // number.
    const QRectF body(margin, margin, printer.width() - 2 * margin,
                      printer.height() - 2 * margin - 1.5 * numberMetrics.height());
    document.setPageSize(body.size());
    // A body 4000 dots wide with a table that needs 5000 gives a scale of 0.8. The page is then
    // laid out 5000 wide and 1.25 times as high, so that painted at 0.8 it fills the body exactly.
    const double width = document.documentLayout()->documentSize().width();
    const double scale = width > body.width() ? body.width() / width : 1.0;
    if (scale < 1.0)
        document.setPageSize(body.size() / scale);
    // Needs the final page size, since the breaks depend on the page height. It can add pages, so
    // the page count is read after it.
    keepBlocksOnOnePage(document);
    const QSizeF page = document.pageSize();
    for (int number = 1; number <= document.pageCount(); ++number) {
        if (number > 1)
            printer.newPage();
        painter.save();
        painter.translate(body.topLeft());
        painter.scale(scale, scale);
        // The document is one tall strip. With pages 1000 high, page 3 starts at 2000, so the
        // painter moves up by 2000 and draws just that slice.
        const QRectF shown(QPointF(0, (number - 1) * page.height()), page);
        painter.translate(0, -shown.top());
        document.drawContents(&painter, shown);
        // Ends the scaling and the shift first, so the page number keeps its normal size and place
        // in a shrunken report.
        painter.restore();
        painter.setFont(document.defaultFont());
        painter.drawText(QRectF(body.left(), body.bottom(), body.width(), printer.height() - margin - body.bottom()),
                         Qt::AlignRight | Qt::AlignBottom, QString::number(number));
    }
    return painter.end();
}

QString CPrintJob_PartsList::documentName(const CPrintContext &context) const
{
    return rocketName(context) + QStringLiteral("_parts_list");
}

bool CPrintJob_PartsList::print(CPrintContext &context) const
{
    if (!context.rocket)
        return false;
    if (!context.setOutput(documentName(context)))
        return false;
    CRocketPartsList report;
    report.setRocket(context.rocket);
    QString html;
    report.generateReport(&html);
    return printHtml(context, html);
}

QString CPrintJob_SimDetails::documentName(const CPrintContext &context) const
{
    return simulationDocumentName(context, m_simulation, m_number, "details");
}

bool CPrintJob_SimDetails::print(CPrintContext &context) const
{
    if (!m_simulation || !context.rocket)
        return false;
    CSimulationDetails report;
    report.setSimulation(m_simulation);
    QString html;
    report.generateReport(context.rocket, &html);
    if (!context.setOutput(documentName(context)))
        return false;
    return printHtml(context, html);
}

QString CPrintJob_SimSummary::documentName(const CPrintContext &context) const
{
    return QStringLiteral("%1_%2 simulation_list").arg(rocketName(context), m_table ? m_table->pageName() : QString());
}

bool CPrintJob_SimSummary::print(CPrintContext &context) const
{
    if (!m_table)
        return false;
    if (!context.setOutput(documentName(context)))
        return false;
    // Must be set before printHtml starts its painter. CPrintQueue::printJob turns the printer
    // back to portrait for the next job.
    context.printer->setPageOrientation(QPageLayout::Landscape);
    QString html;
    m_table->summaryHtml(html);
    return printHtml(context, html);
}

// --- Graphs

QString CPrintJob_SimGraph::documentName(const CPrintContext &context) const
{
    return simulationDocumentName(context, m_simulation, m_number, "plot_data");
}

bool CPrintJob_SimGraph::print(CPrintContext &context) const
{
    if (!m_simulation)
        return false;
    // The callback is optional. When it is set and reports false, the job fails before an output
    // file is opened.
    if (context.ensureSimulationData && !context.ensureSimulationData(m_simulation))
        return false;
    if (!context.setOutput(documentName(context)))
        return false;
    CSimulationPlotter plotter(nullptr);
    // A failed preparation fails the job, and the queue then does not commit its file.
    if (!plotter.preparePlot(m_simulation))
        return false;
    plotter.print(context.printer);
    return true;
}
