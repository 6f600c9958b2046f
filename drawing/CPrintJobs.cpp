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

#include <QPrinter>
#include <QTextDocument>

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
    static const char *const views[] = {"side_view", "base_view", nullptr, "top_view"};
    const char *view = m_view >= 0 && m_view < 4 && views[m_view] ? views[m_view] : "view";
    return QStringLiteral("%1_%2_%3").arg(rocketName(context), QLatin1String(view)).arg(m_stageCount);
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
    render.setViewInset(kDrawingInsetMm / 25.4 * dotsPerInch);
    const int32_t stagesBefore = rocket.viewStageCount();
    rocket.setViewStageCount(m_stageCount);
    auto document = std::make_unique<QzanSvg>();
    context.setOutput(documentName(context));
    if (m_view == 0)
        render.renderSideView(false, document.get());
    else if (m_view == 1)
        render.renderBaseView(false, document.get());
    else
        render.renderTopView(false, document.get());
    QzanPainterPlayer player;
    player.setPrintPageCaption(false);
    const int pages = player.print(context.printer, document.get(), printMarginMm());
    rocket.setViewStageCount(stagesBefore);
    return pages > 0;
}

// --- Templates

QString CPrintJob_Template::documentName(const CPrintContext &) const
{
    return m_part ? QStringLiteral("%1_%2").arg(m_part->name()).arg(m_part->serialNo()) : QStringLiteral("template");
}

bool CPrintJob_Template::print(CPrintContext &context) const
{
    if (!m_part)
        return false;
    std::unique_ptr<QzanSvg> document = m_part->createTemplateSvg();
    if (!document)
        return false;
    if (theOrvexGlobal && !theOrvexGlobal->printRenderOptions.useDefaultPen)
        document->setStrokeWidth(theOrvexGlobal->printRenderOptions.penWidth);
    context.setOutput(documentName(context));
    QzanPainterPlayer player;
    return player.print(context.printer, document.get(), printMarginMm()) > 0;
}

// --- Reports

bool CPrintJob_Text::printHtml(CPrintContext &context, const QString &html)
{
    if (html.isEmpty())
        return false;
    QTextDocument document;
    document.setDefaultStyleSheet(QLatin1String(kTextStyle));
    document.setHtml(html);
    document.print(context.printer);
    return true;
}

QString CPrintJob_PartsList::documentName(const CPrintContext &context) const
{
    return rocketName(context) + QStringLiteral("_parts_list");
}

bool CPrintJob_PartsList::print(CPrintContext &context) const
{
    if (!context.rocket)
        return false;
    context.setOutput(documentName(context));
    CRocketPartsList report;
    report.setRocket(context.rocket);
    QString html;
    report.generateReport(&html);
    return printHtml(context, html);
}

QString CPrintJob_SimDetails::documentName(const CPrintContext &context) const
{
    return rocketName(context) + QStringLiteral("_sim_details");
}

bool CPrintJob_SimDetails::print(CPrintContext &context) const
{
    if (!m_simulation || !context.rocket)
        return false;
    CSimulationDetails report;
    report.setSimulation(m_simulation);
    QString html;
    report.generateReport(context.rocket, &html);
    context.setOutput(documentName(context));
    return printHtml(context, html);
}

QString CPrintJob_SimSummary::documentName(const CPrintContext &) const
{
    return (m_table ? m_table->pageName() : QString()) + QStringLiteral(" simulation_list");
}

bool CPrintJob_SimSummary::print(CPrintContext &context) const
{
    if (!m_table)
        return false;
    context.setOutput(documentName(context));
    context.printer->setPageOrientation(QPageLayout::Landscape);
    QString html;
    m_table->summaryHtml(html);
    return printHtml(context, html);
}

// --- Graphs

QString CPrintJob_SimGraph::documentName(const CPrintContext &context) const
{
    return QStringLiteral("%1-%2_plot_data")
        .arg(rocketName(context), m_simulation ? m_simulation->simulationName() : QString());
}

bool CPrintJob_SimGraph::print(CPrintContext &context) const
{
    if (!m_simulation)
        return false;
    if (context.ensureSimulationData && !context.ensureSimulationData(m_simulation))
        return false;
    context.setOutput(documentName(context));
    CSimulationPlotter plotter(nullptr);
    if (!plotter.preparePlot(m_simulation))
        return false;
    plotter.print(context.printer);
    return true;
}
