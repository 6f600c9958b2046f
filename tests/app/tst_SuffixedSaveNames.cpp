/*
 * Runs a table of save commands against a folder where a file of the final name already exists,
 * and checks what becomes of it. Each entry of kWriters pairs a label and an expected file name
 * with a Command that opens what it needs, queues its answers in f.prompts and then sets off the
 * save. The answers have to be queued first, the save dialog's before the replace question's,
 * because the save consumes them as it runs. The test method then reads the recorded prompt calls
 * and the bytes on disk.
 */
#include "SimulationFixture.h"

#include "common/ModalDriver.h"
#include "common/PartSearch.h"
#include "common/WriteFailure.h"
#include "design/CComponentEditor.h"
#include "design/CPartTemplateWriters.h"
#include "design/CRocketDesignController.h"
#include "design/CRocketPartTree.h"
#include "drawing/CExport2DImageDlg.h"
#include "drawing/CExport3DImageDlg.h"
#include "drawing/CExportSimulationDataController.h"
#include "drawing/CExportSimulationDataDlg.h"
#include "model/CRocketPartClasses.h"
#include "results/CTextReportController.h"

#include <QAction>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

using Button = QzanPromptService::Button;

// A writer's command, run with the save dialog answered "<folder>/grp" (and the row's filter) and
// the question about replacing a file answered as given.
using Command = std::function<void(SimulationFixture &f, const QString &grp, Button answer)>;

void triggerSaveAction(OrvexMainWindow &window, const char *action)
{
    window.findChild<QAction *>(QLatin1String(action))->trigger();
}

// The save dialog's answer, with the filter chosen when one is given, then the replace question's.
void answer(SimulationFixture &f, const QString &grp, const char *filter, Button reply)
{
    // With a filter the answer is a list of two entries, path then filter; without one it is the
    // bare path.
    if (filter)
        f.prompts.answer(QStringList{grp, QLatin1String(filter)});
    else
        f.prompts.answer(grp);
    f.prompts.answer(int(reply));
}

// Opens the editor of the part, as a double-click in the component tree does.
CComponentEditor *openEditorOf(SimulationFixture &f, const CRocketPart *part)
{
    CRocketDesignController *design = f.controller->designController();
    // The tree is refreshed before the selection so that it can hold a part attached a moment ago,
    // such as the group of saveSubAssembly. A part that is null or not found gives a null editor,
    // which clickInEditor reports as a failure.
    design->refreshComponentTree();
    if (!part || !design->partTree()->selectNode(0, part))
        return nullptr;
    design->editSelected();
    return design->editor();
}

// Ends the open editor, its changes discarded.
void discardEditor(SimulationFixture &f, CComponentEditor *editor)
{
    f.prompts.answer(int(QzanPromptService::No));
    editor->cancelButtonClicked();
    // Deferred deletions normally wait for the event loop; sending them here destroys whatever the
    // cancel scheduled before the caller goes on, in exportTemplate before its local writers go
    // away.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void clickInEditor(CComponentEditor *editor, const char *button)
{
    QVERIFY(editor);
    auto *pushButton = editor->dialog()->findChild<QPushButton *>(QLatin1String(button));
    QVERIFY(pushButton);
    pushButton->click();
}

void saveDesignAs(SimulationFixture &f, const QString &grp, Button reply)
{
    answer(f, grp, nullptr, reply);
    f.controller->fileSaveAs();
}

void saveSubAssembly(SimulationFixture &f, const QString &grp, Button reply)
{
    CRocket &rocket = f.rocket();
    CRocketPart *tube = firstOfKind(rocket.stage3Parts(), PartType::BodyTube);
    QVERIFY(tube);
    CRocketPart *group = rocketPartClassOfType(PartType::SubAssembly)->create(&rocket);
    group->setRocket(&rocket);
    rocket.assignSerialNumbers(group);
    group->setName(QStringLiteral("Group"));
    // The editor is opened through the component tree, so the new group has to hang on a part of
    // the design before openEditorOf looks for it.
    tube->attachedParts().append(group);
    rocket.setRecalculate(true);
    rocket.RecalculateData();
    CComponentEditor *editor = openEditorOf(f, group);
    answer(f, grp, nullptr, reply);
    clickInEditor(editor, "saSaveToFile");
    discardEditor(f, editor);
}

Command exportTemplate(const char *filter)
{
    // The filter is captured as a bare pointer, which must outlive the command; the string
    // literals passed in kWriters do.
    return [filter](SimulationFixture &f, const QString &grp, Button reply) {
        f.global->setOption(OrvexOption::AllowTemplateExport, true);
        CPartTemplateWriters writers;
        // The writers live on the stack of this call, so the ones installed before are kept and
        // put back at the end; otherwise the installed pointer would dangle after the return.
        CTemplateWriters *previous = CTemplateWriters::install(&writers);
        CComponentEditor *editor = openEditorOf(f, firstOfKind(f.rocket().stage3Parts(), PartType::NoseCone));
        answer(f, grp, filter, reply);
        clickInEditor(editor, "exportTemplateButton");
        discardEditor(f, editor);
        CTemplateWriters::install(previous);
    };
}

Command exportFromMenu(const char *action, const char *filter)
{
    return [action, filter](SimulationFixture &f, const QString &grp, Button reply) {
        answer(f, grp, filter, reply);
        triggerSaveAction(f.window(), action);
    };
}

// The image export's form: the file chosen with its Browse button, then OK on a Yes, Cancel on a No.
template <class Form> Command exportThroughForm(const char *action, const char *filter)
{
    return [action, filter](SimulationFixture &f, const QString &grp, Button reply) {
        // The driver is set up before the action is triggered, since the form is modal and has to
        // be operated while the trigger is still running.
        ModalDriver driver = ModalDriver::on<Form>([&](Form &form) {
            answer(f, grp, filter, reply);
            form.fileNameBrowse->click();
            (reply == QzanPromptService::Yes ? form.buttonOk : form.buttonCancel)->click();
        });
        triggerSaveAction(f.window(), action);
    };
}

// The 2-D image export's form with the name typed into its field, no dialog shown: OK, then Cancel
// when the form stays open.
void typeImageName(SimulationFixture &f, const QString &grp, Button reply)
{
    ModalDriver driver = ModalDriver::on<CExport2DImageDlg>([&](CExport2DImageDlg &form) {
        form.fileNameEdit->setText(grp + QStringLiteral(".png"));
        // Just one answer is queued, because no save dialog takes one here.
        f.prompts.answer(int(reply));
        form.buttonOk->click();
        if (form.isVisible())
            form.buttonCancel->click();
    });
    triggerSaveAction(f.window(), "export2Dimage");
}

void exportSimulationData(SimulationFixture &f, const QString &grp, Button reply)
{
    CSimulation *simulation = f.addSimulation(QStringLiteral("Export flight"));
    QVERIFY(simulation);
    CExportSimulationDataController controller;
    ModalDriver driver = ModalDriver::on<CExportSimulationDataDlg>([&](CExportSimulationDataDlg &form) {
        answer(f, grp, "Text CSV (*.csv)", reply);
        form.browseButton->click();
        // Cancel ends the form for either reply, so the Browse button alone has to raise the
        // question. The entry's replaces is false for that reason: a Yes is not followed by an
        // export here.
        form.buttonCancel->click();
    });
    controller.showDialog(nullptr, &f.rocket(), QStringLiteral("Untitled.rkt"), simulation);
}

void saveReport(SimulationFixture &f, const QString &grp, Button reply)
{
    CTextReportController viewer(nullptr, "report", true);
    viewer.setReportText(QStringLiteral("The report of this run"));
    answer(f, grp, nullptr, reply);
    viewer.saveReport();
}

struct Writer
{
    const char *name;
    const char *written; // the file the writer names after the dialog
    Command run;
    bool replaces; // a Yes lets the writer write here (the 3-D views need OpenGL)
};

// Each entry gives a No row, and one with replaces set gives a Yes row too: 13 entries with 9 set
// make 22 test rows.
const Writer kWriters[] = {
    {"design Save As", "grp.rkt", saveDesignAs, true},
    {"sub-assembly Save parts to a file", "grp.oxa", saveSubAssembly, true},
    {"SVG template", "grp.svg", exportTemplate("SVG template (*.svg)"), true},
    {"CSV template", "grp.csv", exportTemplate("CSV template (*.csv)"), true},
    {"STL template", "grp.stl", exportTemplate("STL template (*.stl)"), false},
    {"2D model export", "grp.svg", exportFromMenu("export2Dvector", "SVG (*.svg)"), true},
    {"2D model export at real scale", "grp.svg", exportFromMenu("action2Dvector_RealScale", "SVG (*.svg)"), true},
    {"3D model export", "grp.obj", exportFromMenu("export3Dmodel", "OBJ (*.obj)"), false},
    {"2D image export", "grp.png", exportThroughForm<CExport2DImageDlg>("export2Dimage", "PNG (*.png)"), true},
    {"2D image export, name typed", "grp.png", typeImageName, true},
    {"3D image export", "grp.png", exportThroughForm<CExport3DImageDlg>("export3Dimage", "PNG (*.png)"), false},
    {"simulation data export", "grp.csv", exportSimulationData, false},
    {"report Save", "grp.html", saveReport, true},
};

} // namespace

// Lets a std::function travel in a test data column; the macro has to stand outside the unnamed
// namespace.
Q_DECLARE_METATYPE(Command)

// Every writer that gives the name chosen in its save dialog a suffix (or its own in place of the one
// typed) asks about the final name before it replaces a file of that name: a No keeps the file's bytes.
class TestSuffixedSaveNames : public QObject
{
    Q_OBJECT
private slots:
    void anExistingFileOfTheFinalNameIsReplacedOnlyOnYes_data()
    {
        QTest::addColumn<Command>("run");
        QTest::addColumn<QString>("written");
        QTest::addColumn<int>("reply");
        for (const Writer &writer : kWriters) {
            QTest::addRow("%s, no", writer.name) << writer.run << QString::fromLatin1(writer.written)
                                                 << int(QzanPromptService::No);
            if (writer.replaces)
                QTest::addRow("%s, yes", writer.name) << writer.run << QString::fromLatin1(writer.written)
                                                      << int(QzanPromptService::Yes);
        }
    }
    void anExistingFileOfTheFinalNameIsReplacedOnlyOnYes()
    {
        QFETCH(Command, run);
        QFETCH(QString, written);
        QFETCH(int, reply);
        SimulationFixture f;
        QVERIFY(f.openSingleStage());
        QTemporaryDir folder;
        // The file sits at the final name, say grp.svg, while the command is given grp, which does
        // not exist; a writer that looked only at the chosen name would find nothing to ask about.
        const QString path = folder.filePath(written);
        const QByteArray usersOwn = "a file of the user's own\n";
        QVERIFY(orvextest::putFileBytes(path, usersOwn));
        // Prompts raised while the design was opened are left out of the search below.
        const int before = f.prompts.calls().size();

        run(f, folder.filePath(QStringLiteral("grp")), Button(reply));
        QStringList questions;
        for (int i = before; i < f.prompts.calls().size(); ++i) {
            // Other questions may come up too, such as the editor's about its changes, so only
            // those with this prefix are kept.
            if (f.prompts.calls().at(i).kind == QLatin1String("question")
                && f.prompts.calls().at(i).text.startsWith(QLatin1String("Replace file:")))
                questions << f.prompts.calls().at(i).text;
        }
        // Comparing whole lists demands exactly one question, and one that names the path with its
        // suffix.
        QCOMPARE(questions, QStringList{QStringLiteral("Replace file:\n") + path});
        if (reply == QzanPromptService::Yes) {
            QVERIFY2(orvextest::fileBytes(path) != usersOwn, qPrintable(path));
            return;
        }
        QCOMPARE(orvextest::fileBytes(path), usersOwn);
        // After a No the folder holds just the old file, so nothing was left under the bare name
        // grp or another name either.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{written});
    }
};

ORVEX_TEST(TestSuffixedSaveNames)
#include "tst_SuffixedSaveNames.moc"
