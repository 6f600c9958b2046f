/*
 * Builds the windows of both programs one at a time, shows each and collects the input fields that
 * have no readable name. A table maps the name of each form to a function that makes its window;
 * one test turns the table into data rows, and another walks the source tree to prove that no form
 * is absent from it. The main window is checked a second time through the controller fixture,
 * because there it is filled from a design. A new form needs its header included here and an entry
 * in the table.
 */
#include "ControllerFixture.h"

#include "app/COXUpdateDlg.h"
#include "appwidgets/ViewControlButtonBar.h"
#include "dbtools/CDownloadProgressDlg.h"
#include "dbtools/CEngineDatabaseSelectorDlg.h"
#include "dbtools/COXDBmerger_dlg.h"
#include "dbtools/COXDatabaseEditDlg.h"
#include "dbtools/COXDatabaseImportDlg.h"
#include "dbtools/OXDatabaseSave.h"
#include "dbtools/OXDatabaseSelect.h"
#include "design/CClusterWizardDlg.h"
#include "design/CFinSelectorDlg.h"
#include "design/CGuideSettingsDlg.h"
#include "design/CMotorMountSelectorDlg.h"
#include "design/CScaleByBodyDlg.h"
#include "design/cEjectionChargeCalculatorDlg.h"
#include "drawing/CExport2DImageDlg.h"
#include "drawing/CExport3DImageDlg.h"
#include "drawing/CExportSimulationDataDlg.h"
#include "drawing/CPrintSelectionDialog.h"
#include "editors/CBodyTubeEditor.h"
#include "editors/CCustomFinSetEditor.h"
#include "editors/CExternalPodEditor.h"
#include "editors/CFinSetEditor.h"
#include "editors/CInsideTubeEditor.h"
#include "editors/CLaunchLugEditor.h"
#include "editors/CMassObjectEditor.h"
#include "editors/CNoseConeEditor.h"
#include "editors/CParachuteEditor.h"
#include "editors/CRingEditor.h"
#include "editors/CRingTailEditor.h"
#include "editors/CStreamerEditor.h"
#include "editors/CSubAssemblyEditor.h"
#include "editors/CTransitionEditor.h"
#include "editors/CTubeFinEditor.h"
#include "editors/graphPaperChamfer.h"
#include "editors/graphPaperFinSetStyle.h"
#include "foundation/widgets/FieldNames.h"
#include "foundation/widgets/NumberEntry.h"
#include "mainwindow/CAboutOrvexDlg.h"
#include "mainwindow/CRocketDescriptionDialog.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/applicationSettingsDlg.h"
#include "reports/CKMLSettingsDlg.h"
#include "reports/CLandingPointReportSelectorDlg.h"
#include "results/CColumnOrganizerController.h"
#include "results/CDragAnalysisDlg.h"
#include "results/CImpactPlotDlg.h"
#include "results/CImpactPlotSelectDlg.h"
#include "results/CRocketStabilityDialog.h"
#include "results/CSimulationPlotDialog.h"
#include "results/CSimulationPlotSelectDlg.h"
#include "results/CTextReportController.h"
#include "results/OptimalMassSimulationDialog.h"
#include "results/OptimalMassSimulationPlotDialog.h"
#include "simsetup/C6DOFPrepDlg.h"
#include "simsetup/CSimulationDelayDlg.h"
#include "simsetup/CSimulationRecDlg.h"
#include "simsetup/csimulationprogressdlg.h"
#include "simsetup/engineSelectionDlg.h"
#include "tarvel/CAboutTarvelDlg.h"
#include "tarvel/CEngineDatabaseSortDlg.h"
#include "tarvel/CFileSplitDlg.h"
#include "tarvel/CReplaceFilesDlg.h"
#include "tarvel/CReplaceMfgName.h"
#include "tarvel/GraphPropertiesDialog.h"
#include "tarvel/MainScreen.h"
#include "tarvel/NewGraphLimitsDialog.h"
#include "tarvel/ThrustDataDialog.h"
#include "view3d/C3DTempDlg.h"
#include "view3d/CExportSTLDlg.h"
#include "view3d/CameraDlg.h"
#include "view3d/QzanLightDialogs.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QTest>

#include <functional>
#include <map>
#include <memory>

namespace {

using WindowMaker = std::function<QWidget *()>;

// Returns a function that makes the window, not the window itself, so filling the table creates no
// widgets. Window needs a constructor that accepts nullptr, and its pointer has to convert to
// QWidget *.
template <class Window> WindowMaker made()
{
    // With no parent given, the caller owns the new window and has to delete it.
    return [] { return new Window(nullptr); };
}

// Every form of the programs by the name of its ".ui" file, made as its window.
const std::map<QString, WindowMaker> &forms()
{
    // Built on the first call and shared by the tests. The key has to match the base name of the
    // ".ui" file letter for letter, also where the header is named differently, as with
    // CRocketStabilityStyleDialog. A key entered twice raises no error: std::map keeps one entry
    // and drops the other.
    static const std::map<QString, WindowMaker> all = {
        {"COXUpdateDlg", made<COXUpdateDlg>()},
        {"ViewControlButtonBar", made<ViewControlButtonBar>()},
        {"CDownloadProgressDlg", made<CDownloadProgressDlg>()},
        {"CEngineDatabaseSelectorDlg", made<CEngineDatabaseSelectorDlg>()},
        {"COXDBmerger_dlg", made<COXDBmerger_dlg>()},
        {"COXDatabaseEditDlg", made<COXDatabaseEditDlg>()},
        {"COXDatabaseImportDlg", made<COXDatabaseImportDlg>()},
        {"OXDatabaseSave", made<OXDatabaseSave>()},
        {"OXDatabaseSelect", made<OXDatabaseSelect>()},
        {"CClusterWizardDlg", made<CClusterWizardDlg>()},
        {"CFinSelectorDlg", made<CFinSelectorDlg>()},
        {"CGuideSettingsDlg", made<CGuideSettingsDlg>()},
        {"CMotorMountSelectorDlg", made<CMotorMountSelectorDlg>()},
        {"CScaleByBodyDlg", made<CScaleByBodyDlg>()},
        {"cEjectionChargeCalculatorDlg", made<cEjectionChargeCalculatorDlg>()},
        {"CExport2DImageDlg", made<CExport2DImageDlg>()},
        {"CExport3DImageDlg", made<CExport3DImageDlg>()},
        {"CExportSimulationDataDlg", made<CExportSimulationDataDlg>()},
        {"CPrintSelectionDialog", made<CPrintSelectionDialog>()},
        {"CBodyTubeEditor", made<CBodyTubeEditor>()},
        {"CCustomFinSetEditor", made<CCustomFinSetEditor>()},
        {"CExternalPodEditor", made<CExternalPodEditor>()},
        {"CFinSetEditor", made<CFinSetEditor>()},
        {"CInsideTubeEditor", made<CInsideTubeEditor>()},
        {"CLaunchLugEditor", made<CLaunchLugEditor>()},
        {"CMassObjectEditor", made<CMassObjectEditor>()},
        {"CNoseConeEditor", made<CNoseConeEditor>()},
        {"CParachuteEditor", made<CParachuteEditor>()},
        {"CRingEditor", made<CRingEditor>()},
        {"CRingTailEditor", made<CRingTailEditor>()},
        {"CStreamerEditor", made<CStreamerEditor>()},
        {"CSubAssemblyEditor", made<CSubAssemblyEditor>()},
        {"CTransitionEditor", made<CTransitionEditor>()},
        {"CTubeFinEditor", made<CTubeFinEditor>()},
        {"graphPaperChamfer", made<graphPaperChamfer>()},
        {"graphPaperFinSetStyle", made<graphPaperFinSetStyle>()},
        {"CAboutOrvexDlg", made<CAboutOrvexDlg>()},
        {"CRocketDescriptionDialog", made<CRocketDescriptionDialog>()},
        {"MainForm", made<MainForm>()},
        {"applicationSettingsDlg", made<applicationSettingsDlg>()},
        {"CKMLSettingsDlg", made<CKMLSettingsDlg>()},
        {"CLandingPointReportSelectorDlg", made<CLandingPointReportSelectorDlg>()},
        {"CDragAnalysisDlg", made<CDragAnalysisDlg>()},
        {"CImpactPlotDlg", made<CImpactPlotDlg>()},
        {"CImpactPlotSelectDlg", made<CImpactPlotSelectDlg>()},
        {"CRocketStabilityDialog", made<CRocketStabilityDialog>()},
        {"CRocketStabilityStyleDialog", made<CRocketStabilityStyleDialog>()},
        {"CSimulationPlotDialog", made<CSimulationPlotDialog>()},
        {"CSimulationPlotSelectDlg", made<CSimulationPlotSelectDlg>()},
        {"CTextReport", made<CTextReport>()},
        {"OptimalMassSimulationDialog", made<OptimalMassSimulationDialog>()},
        {"OptimalMassSimulationPlotDialog", made<OptimalMassSimulationPlotDialog>()},
        {"ccolumnorganizerdlg", made<ccolumnorganizerdlg>()},
        {"C6DOFPrepDlg", made<C6DOFPrepDlg>()},
        {"CSimulationDelayDlg", made<CSimulationDelayDlg>()},
        {"CSimulationRecDlg", made<CSimulationRecDlg>()},
        {"csimulationprogressdlg", made<csimulationprogressdlg>()},
        {"engineSelectionDlg", made<engineSelectionDlg>()},
        {"CAboutTarvelDlg", made<CAboutTarvelDlg>()},
        {"CEngineDatabaseSortDlg", made<CEngineDatabaseSortDlg>()},
        {"CFileSplitDlg", made<CFileSplitDlg>()},
        {"CReplaceFilesDlg", made<CReplaceFilesDlg>()},
        {"CReplaceMfgName", made<CReplaceMfgName>()},
        {"GraphPropertiesDialog", made<GraphPropertiesDialog>()},
        {"MainScreen", made<MainScreen>()},
        {"NewGraphLimitsDialog", made<NewGraphLimitsDialog>()},
        {"ThrustDataDialog", made<ThrustDataDialog>()},
        {"C3DTempDlg", made<C3DTempDlg>()},
        {"CExportSTLDlg", made<CExportSTLDlg>()},
        {"CameraDlg", made<CameraDlg>()},
        {"QzanLightEditDlg", made<QzanLightEditDlg>()},
        {"QzanLightKitEditDlg", made<QzanLightKitEditDlg>()},
        {"QzanLightManagerDlg", made<QzanLightManagerDlg>()},
    };
    return all;
}

// The input fields of the window that have no name a user reads: neither an accessible name nor a
// label whose buddy they are.
QStringList unnamedFields(QWidget *window)
{
    QStringList unnamed;
    // The search goes through all levels below the window, so fields inside tabs and group boxes
    // count too, also those on pages that are not visible. The window itself is not among the
    // results.
    for (QWidget *field : window->findChildren<QWidget *>()) {
        // A field that fails here has no readable name to report, so the object name and the class
        // are given instead; they are what leads back to it in the form.
        if (isInputField(field) && nameOfField(field, nullptr, QString()).isEmpty())
            unnamed << QStringLiteral("%1 (%2)").arg(field->objectName(),
                                                      QString::fromLatin1(field->metaObject()->className()));
    }
    return unnamed;
}

} // namespace

// Lets Qt Test store the function in a data column and fetch it again. The macro specializes a
// template, so it stands outside the unnamed namespace and ahead of the first
// addColumn<WindowMaker>().
Q_DECLARE_METATYPE(WindowMaker)

// Every input field of every window of both programs has a name a user reads, a buddy label or an
// accessible name, once the window is shown: refusals and screen readers name it by that.
class TestInputNames : public QObject
{
    Q_OBJECT
private slots:
    void everyFormNamesItsFields_data()
    {
        QTest::addColumn<WindowMaker>("make");
        // One row for each form, so a failure carries the name of the form and the remaining forms
        // are still checked. Only the maker is stored; the window comes to life in the test body.
        for (const auto &[name, make] : forms())
            QTest::newRow(qPrintable(name)) << make;
    }
    void everyFormNamesItsFields()
    {
        QFETCH(WindowMaker, make);
        // The pointer deletes the window when the row ends, also when QVERIFY2 returns early, so
        // windows do not pile up from row to row.
        std::unique_ptr<QWidget> window(make());
        // The show event is delivered before show() returns, so names that a window sets only then
        // are in place for the check.
        window->show();
        const QStringList unnamed = unnamedFields(window.get());
        // The message starts with the count: two unnamed fields would read "2: width (QLineEdit),
        // count (QSpinBox)".
        QVERIFY2(unnamed.isEmpty(), qPrintable(QString::number(unnamed.size()) + ": " + unnamed.join(", ")));
    }

    // The table above holds every form of the source tree.
    void everyFormIsWalked()
    {
        // Names are gathered and reported together, so one run lists every form that lacks an
        // entry. The comparison goes one way: an entry without a ".ui" file is not noticed here.
        QStringList missing;
        // absolutePath() resolves the two steps up, which gives relativeFilePath() below a plain
        // root to work from.
        const QDir root(QDir(QStringLiteral(ORVEX_TEST_SOURCE "/../..")).absolutePath());
        // This local name hides the function forms(), which is why the lookup below is written
        // ::forms().
        QDirIterator forms(root.path(), {QStringLiteral("*.ui")}, QDir::Files, QDirIterator::Subdirectories);
        int found = 0;
        while (forms.hasNext()) {
            const QString path = root.relativeFilePath(forms.next());
            // The paths are relative to the root, so only folders at the top are skipped. "build"
            // has no slash after it and so covers "build-debug/x.ui" as well, while
            // "app/build/x.ui" would still be walked.
            if (path.startsWith(QLatin1String("tests/")) || path.startsWith(QLatin1String("build")))
                continue;
            // Counted before the lookup, so forms without an entry are included.
            ++found;
            // Only the last suffix is cut off: "MainForm.ui" gives "MainForm", the key used in the
            // table.
            const QString name = QFileInfo(path).completeBaseName();
            if (::forms().count(name) == 0)
                missing << name;
        }
        // Without this check a wrong root would pass: no form found means none missing.
        QVERIFY(found > 50);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(", ")));
    }

    // The main window as the program builds it, with a design open.
    void theMainWindowNamesItsFields()
    {
        ControllerFixture f;
        // Called before start(), so that the window is not built from settings an earlier run
        // left, and once more at the end. A failed check returns before that last call, and then
        // this one clears up on the next run.
        f.removeSettings();
        f.start();
        // The design is read before the window is shown and searched, so fields that appear only
        // with an open design are checked too.
        f.controller->fileRead(ControllerFixture::design("two_stage_boattail.rkt"));
        f.window().show();
        // The window is reached through the fixture and only lent to the search, so nothing is
        // deleted here, unlike in the rows above.
        const QStringList unnamed = unnamedFields(&f.window());
        QVERIFY2(unnamed.isEmpty(), qPrintable(QString::number(unnamed.size()) + ": " + unnamed.join(", ")));
        f.removeSettings();
    }
};

// The class stands in a .cpp file, so the .moc file has to be included after it: it holds the
// meta-object code through which Qt Test finds the slots and pairs each test with its _data
// function.
ORVEX_TEST(TestInputNames)
#include "tst_InputNames.moc"
