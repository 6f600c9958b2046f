// COrvexController: the File menu's exports.

#include "app/COrvexController.h"
#include "app/COrvexController_Shared.h"

#include "appstate/COrvexGlobal.h"
#include "appstate/OrvexRefresh.h"
#include "drawing/CExport2DImageController.h"
#include "drawing/CExport2DModel.h"
#include "drawing/CExport3DBase.h"
#include "drawing/CExport3DImageController.h"
#include "drawing/CExportSimulationDataController.h"
#include "mainwindow/OrvexMainWindow.h"
#include "model/CRocket.h"
#include "render2d/CRender.h"
#include "results/CSimulationTable.h"
#include "simulation/CSimulation.h"
#include "svg/widgets/QzanView.h"
#include "view3d/C3DTempController.h"
#include "view3d/RktRender3D.h"

// Writes the open design, or one selected simulation, to files of other formats. A command hands
// the rocket and a start name to an exporter or to its dialog, ends without a message when that
// choice does not go through, and otherwise lets the exporter write and shows the exporter's own
// report. The 2-D model export borrows the window's renderer and drawing, so it has to put both
// back afterwards. The 3-D exports write from the shown view or from a temporary one. A design
// without a file goes by Untitled.rkt.
QString COrvexController::exportInputName() const
{
    return m_designFileName.isEmpty() ? QStringLiteral("Untitled.rkt") : m_designFileName;
}

// Both 2-D model commands end here; realScale changes only how the drawing is laid out before it
// is written. The order is set-up, choice of the file, redraw for the file, write, redraw for the
// window.
void COrvexController::export2DDrawing(bool realScale)
{
    CExport2DModel exporter;
    exporter.setDefaultExtension(QStringLiteral(".svg"));
    if (!exporter.Setup(rocket(), exportInputName(), QString())) {
        QzanPromptService::current()->message(m_mainWindow.get(), QzanPromptService::Warning,
                                              translated("Orvex export 2D model"), exporter.reportCompleted());
        return;
    }
    if (!exporter.selectOutputFile(m_mainWindow.get()))
        return;
    const int viewType = rocket()->viewType();
    // Only the base and top views are exported as they are; a rocket shown in 3-D, for example, is
    // written as the side view.
    const int drawnView = viewType == OX::ViewBase || viewType == OX::ViewTop ? viewType : OX::ViewSide;
    // Stays false when there is no 2-D view to draw with, so the message at the end becomes a
    // warning.
    bool written = false;
    if (m_view2DWidget && m_render2D) {
        // Laid out as the window shows it; at real scale the page is the model's size.
        theOrvexGlobal->realScaleExport = realScale;
        // Both flags have to be set before the redraw, because the document written next is the
        // one this redraw fills.
        m_render2D->setForFile(true);
        draw2DView(drawnView, !realScale);
        written = exporter.writeDrawing(m_view2DWidget->document());
        // Both flags go back before the second redraw. Left set, they would carry the file's
        // layout into what the window shows.
        m_render2D->setForFile(false);
        theOrvexGlobal->realScaleExport = false;
        draw2DView(drawnView);
    } else {
        // Set on the exporter because its report is what the message below shows.
        exporter.setErrorText(translated("There is no drawing to export."));
    }
    QzanPromptService::current()->message(m_mainWindow.get(),
                                          written ? QzanPromptService::Information : QzanPromptService::Warning,
                                          translated("Orvex export 2D model"), exporter.reportCompleted());
}

void COrvexController::fileExport2DModel()
{
    export2DDrawing(false);
}

void COrvexController::fileExport2DModelRealScale()
{
    export2DDrawing(true);
}

void COrvexController::fileExport2DImage()
{
    CExport2DImageController controller;
    if (controller.showDialog(m_mainWindow.get(), rocket(), exportInputName()) != 1)
        return;
    // The exporter belongs to the controller, so the controller has to live until the report has
    // been shown.
    CExport2DImage &exporter = controller.exporter();
    const bool exported = exporter.DoConversion();
    QzanPromptService::current()->message(m_mainWindow.get(),
                                          exported ? QzanPromptService::Information : QzanPromptService::Warning,
                                          translated("Orvex export 2D image"), exporter.reportCompleted());
}

void COrvexController::fileExport3DModel()
{
    CExport3DBase exporter;
    exporter.setRocket(rocket());
    exporter.setDefaultExtension(QStringLiteral(".obj"));
    const QString title = translated("Orvex export 3D model");
    if (!exporter.Setup(rocket(), exportInputName(), QString())) {
        QzanPromptService::current()->message(m_mainWindow.get(), QzanPromptService::Warning, title,
                                              exporter.reportCompleted());
        return;
    }
    if (!exporter.exportModel(m_mainWindow.get()))
        return;
    // The main view's scene as the user sees it; without a shown 3-D view, one made for the export.
    const bool shown3D = m_view3D && m_view3D->renderer() && rocket()->viewType() == OX::View3D;
    // A 3-D view that exists but is not the chosen kind does not count: with the rocket on the
    // side view, DoConversion is used even if m_view3D is still there.
    const bool written = shown3D ? exporter.writeFile(m_view3D.get()) : exporter.DoConversion();
    QzanPromptService::current()->message(m_mainWindow.get(),
                                          written ? QzanPromptService::Information : QzanPromptService::Warning,
                                          title, exporter.reportCompleted());
}

void COrvexController::fileExport3DImage()
{
    CExport3DImageController controller;
    if (controller.showDialog(m_mainWindow.get(), rocket(), exportInputName()) != 1)
        return;
    CExport3DBase &exporter = controller.exporter();
    bool saved = false;
    C3DTempController display;
    // The callback writes from the temporary view while that view exists. It captures saved by
    // reference, which is how the result gets out, since the return value of run is not used here.
    display.run(m_mainWindow.get(), rocket(), [&exporter, &saved](RktRender3D *view, QString *errorText) {
        saved = exporter.writeFile(view);
        if (!saved && errorText)
            *errorText = exporter.errorText();
        return saved;
    });
    // Only success is reported here; the reason for a failed write was handed back through
    // errorText.
    if (saved)
        QzanPromptService::current()->message(m_mainWindow.get(), QzanPromptService::Information,
                                              translated("Orvex export 3D image"), exporter.reportCompleted());
}

void COrvexController::fileExportSimulationData()
{
    QList<CSimulation *> selected;
    CSimulationTable *table = currentSimulationTable();
    // No current table counts as no selection, so the user gets the hint to select a simulation.
    const int n = table ? table->selectedSimulations(selected) : 0;
    if (n > 1) {
        QzanPromptService::current()->message(nullptr, QzanPromptService::Warning, translated("Orvex"),
                                              translated("You can only export data from one simulation at a time."));
        return;
    }
    if (n == 0) {
        QzanPromptService::current()->message(
            nullptr, QzanPromptService::Warning, translated("Orvex"),
            translated("Please select the simulation that you export.\nClick on the Flight simulations tab, and then "
                       "on a simulation."));
        return;
    }
    // The data must be there before the dialog opens; without it the command ends here with no
    // message of its own.
    if (!ensureSimulationData(selected.first()))
        return;
    CExportSimulationDataController controller;
    if (controller.showDialog(m_mainWindow.get(), rocket(), exportInputName(), selected.first()) != 1)
        return;
    CExportSimulationData &exporter = controller.exporter();
    const bool exported = exporter.exportData(false, 3);
    QzanPromptService::current()->message(m_mainWindow.get(),
                                          exported ? QzanPromptService::Information : QzanPromptService::Warning,
                                          translated("Orvex export simulation data"), exporter.reportCompleted());
}
