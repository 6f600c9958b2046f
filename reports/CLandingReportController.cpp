/*
 * Runs the chooser for one simulation and then produces the report picked in it. exec wires the
 * dialog's buttons to the slots; a selecting slot stores the choice in m_choice and emits
 * reportSelected, which closes the dialog, and produceReport then acts on m_choice. The simulation
 * and parent kept by exec are shared by the report methods and the settings dialog, so exec has to
 * set them first.
 */
#include "reports/CLandingReportController.h"

#include "appstate/COrvexGlobal.h"
#include "foundation/QzanPromptService.h"
#include "model/CRocket.h"
#include "reports/CKMLSettingsController.h"
#include "reports/CKMLWriter.h"
#include "reports/CLandingPointReportSelectorDlg.h"
#include "reports/QzanOSOpen.h"
#include "results/CImpactPlotController.h"
#include "simulation/CSimulation.h"

#include <QDir>
#include <QFileInfo>

CLandingReportController::CLandingReportController() = default;

QString CLandingReportController::settingsPath()
{
    // Without the global state the bare name is used, which Qt resolves against the current
    // working directory.
    return theOrvexGlobal ? theOrvexGlobal->dataFilePath(QStringLiteral("KMLSettings.dat"))
                          : QStringLiteral("KMLSettings.dat");
}

bool CLandingReportController::exec(QWidget *parent, CSimulation *simulation)
{
    m_simulation = simulation;
    m_parent = parent;
    // Cleared on each run, so closing the dialog without a choice makes produceReport return false
    // instead of repeating the previous report.
    m_choice = NoChoice;
    CLandingPointReportSelectorDlg dialog(parent);
    connect(dialog.orvexChartButton, &QPushButton::clicked, this, &CLandingReportController::selectGridReport);
    connect(dialog.googleEarthKMLButton, &QPushButton::clicked, this, &CLandingReportController::selectKMLReport);
    connect(dialog.cancelButton, &QPushButton::clicked, &dialog, &QDialog::reject);
    connect(dialog.googleEarthKMLSettingsButton, &QPushButton::clicked, this,
            &CLandingReportController::showKMLSettings);
    // A selection closes the dialog through reject as well; the result of exec() is ignored and
    // m_choice alone tells a selection from Cancel. The connection ends with the local dialog, so
    // repeated runs do not pile up connections.
    connect(this, &CLandingReportController::reportSelected, &dialog, &QDialog::reject);
    m_runningDialog = &dialog;
    dialog.exec();
    // The dialog is a local object, so the pointer must not outlive this call.
    m_runningDialog = nullptr;
    return produceReport();
}

void CLandingReportController::selectGridReport()
{
    // Stored before the signal, so a directly connected receiver that asks choice() gets the new
    // value.
    m_choice = ChartChoice;
    emit reportSelected();
}

void CLandingReportController::selectKMLReport()
{
    m_choice = KMLChoice;
    emit reportSelected();
}

void CLandingReportController::selectGPXReport()
{
    m_choice = GPXChoice;
    emit reportSelected();
}

void CLandingReportController::showKMLSettings()
{
    // The chooser stays open meanwhile and becomes the parent of the settings dialog. Without a
    // simulation or a design, one stage is assumed.
    const CRocket *rocket = m_simulation ? m_simulation->designRocket() : nullptr;
    CKMLSettingsController settings;
    settings.exec(m_runningDialog ? static_cast<QWidget *>(m_runningDialog) : m_parent, settingsPath(),
                  rocket ? rocket->stageCount() : 1);
}

bool CLandingReportController::produceReport()
{
    switch (m_choice) {
    case ChartChoice:
        return produceChart();
    case KMLChoice:
        return produceKML();
    case GPXChoice:
        return true;
    default:
        return false;
    }
}

bool CLandingReportController::produceChart()
{
    CImpactPlotController plot(m_parent);
    if (const CRocket *rocket = m_simulation ? m_simulation->designRocket() : nullptr)
        plot.setDocumentTitle(rocket->name());
    if (!plot.showPlot(m_simulation))
        warn(nullptr, tr("No Splash Data available. Please rerun your simulation and try again."));
    // True means that a report was chosen, even when there was nothing to plot.
    return true;
}

bool CLandingReportController::produceKML()
{
    CKMLWriter writer;
    // Any code other than 0 is a failure; the user has been told by then, so the result is still
    // true.
    if (const int result = writer.writeReport(m_simulation, settingsPath())) {
        warn(m_parent, tr("The landing point report could not be written (error %1).\n%2")
                           .arg(result)
                           .arg(writer.errorText()));
        return true;
    }
    QzanOSOpen opener;
    if (opener.open(m_parent, writer.writtenPath()))
        return true;
    // The report is there; only the program to show it is missing.
    const QString written = QFileInfo(writer.writtenPath()).absoluteFilePath();
    // Opening failed, so the file itself decides the message: if it exists, the user gets its full
    // path to open by hand, otherwise the opener's own text is shown.
    if (QFileInfo::exists(written))
        QzanPromptService::current()->message(
            m_parent, QzanPromptService::Information, tr("Orvex"),
            tr("The landing point report was written to the file:\n%1\n\nNo program on this computer opens KML "
               "files. Open the file with a program that shows KML files, such as a globe viewer.")
                .arg(QDir::toNativeSeparators(written)));
    else
        warn(m_parent, opener.outputText());
    return true;
}

void CLandingReportController::warn(QWidget *parent, const QString &text) const
{
    QzanPromptService::current()->message(parent, QzanPromptService::Warning, tr("Orvex"), text);
}
