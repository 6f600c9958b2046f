/*
 * Tests the template export of the component editor by clicking its export button and checking the
 * prompts shown and the files left behind. A fixture opens the nose cone form on a part of known
 * size. Scripted answers stand in for the file dialog and the resolution prompt, and each recorded
 * prompt can be read back afterwards. SVG comes from the part itself, while CSV and STL go through
 * an installed CTemplateWriters object, which tests replace with a scripted one or with the
 * program's own. That installation is shared by all tests, so whoever replaces it has to put the
 * previous one back.
 */
#include "EditorFixture.h"
#include "common/OutsideTools.h"
#include "common/TestMain.h"
#include "components/CNoseCone.h"
#include "design/CPartTemplateWriters.h"
#include "design/CTemplateWriters.h"
#include "editors/CNoseConeEditor.h"
#include "svg/QzanSvg.h"

#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTextStream>

namespace {

// The nose cone's form, with its template button, on the plain editor base.
class NoseTemplateEditor : public CComponentEditor
{
public:
    explicit NoseTemplateEditor(CRocketPart *part)
        : CComponentEditor(part, QStringLiteral("NoseCone"))
    {
    }
    ~NoseTemplateEditor() override
    {
        // The views are released while the dialog they belong to still exists; deleting the dialog
        // comes last.
        releaseViews();
        delete dialog();
    }
    // The form must be set before the base class builds on it, and the views are connected only
    // once both steps are done. Callers set the host, where they need one, before calling this.
    bool buildDialog(QWidget *parent) override
    {
        setDialog(new CNoseConeEditor(parent, "NoseCone", true));
        CComponentEditor::buildDialog(parent);
        connectViews();
        return true;
    }
};

// Writers that write a known text, or fail with a known error, and record what they were given.
class ScriptedWriters : public CTemplateWriters
{
public:
    // install() hands back the writers it replaces, and the destructor reinstalls them, so the
    // replacement lasts as long as this object. Nested objects must be destroyed in reverse order
    // for that to hold, which local variables do.
    ScriptedWriters() { previous = install(this); }
    ~ScriptedWriters() override { install(previous); }

    bool writesCsv(const CRocketPart &) const override { return csv; }
    bool writesStl(const CRocketPart &) const override { return stl; }
    // The text goes to the device before the failure is reported, so a failing run has already
    // produced output. This lets csvTemplate check that the exporter discards such output instead
    // of leaving a partial file.
    bool writeCsv(QIODevice &device, CRocketPart &, int lengthUnit, double resolution, QString &error) override
    {
        csvUnit = lengthUnit;
        csvResolution = resolution;
        device.write("x,y\n0,0\n");
        if (fail)
            error = QStringLiteral("The outline has no points.");
        return !fail;
    }
    // Unlike the CSV writer, this one is given a file name and creates the file itself, so a
    // failing run returns before anything is opened.
    bool writeStl(QWidget *, CRocketPart &, const QString &fileName, QString &error) override
    {
        // As the program's writer: a failed write leaves nothing under the name.
        if (fail) {
            error = QStringLiteral("The disk is full.");
            return false;
        }
        QFile file(fileName);
        file.open(QIODevice::WriteOnly);
        file.write("solid part\n");
        return true;
    }

    bool csv = true;
    bool stl = true;
    bool fail = false;
    // The starting resolution of 0 differs from the 0.5 that csvTemplate enters, so its comparison
    // fails if writeCsv was never called.
    int csvUnit = -1;
    double csvResolution = 0;
    CTemplateWriters *previous = nullptr;
};

// Opens the form on the rocket's part called "Nose", which must be a CNoseCone because the cast is
// unchecked. The sizes are set before the values are loaded, so the form shows them. The base
// diameter of 41.6 gives a radius of 20.8 over a length of 100, the slope that
// programWritersWriteTheProfile expects.
struct TemplateFixture : EditorFixture
{
    TemplateFixture()
    {
        nose = static_cast<CNoseCone *>(partNamed(document.rocket(), "Nose"));
        nose->setLen(100);
        nose->setBaseDia(41.6);
        nose->setShoulderLen(30);
        nose->setShoulderOD(40);
        auto *made = new NoseTemplateEditor(nose);
        editor.reset(made);
        made->setHost(&host);
        made->buildDialog(nullptr);
        made->saveOriginalValues();
        made->loadValues();
        made->dialog()->show();
    }

    // Chooses the file and filter, then answers the resolution prompt when one is given.
    void exportTo(const QString &file, const char *filter, const QVariant &resolution = QVariant())
    {
        // Answers are queued before the click, because the whole export runs inside it, and in the
        // order in which the prompts appear. Without a valid resolution only the file dialog is
        // answered, as the SVG and STL exports need.
        prompts.answer(QStringList{file, QString::fromLatin1(filter)});
        if (resolution.isValid())
            prompts.answer(resolution);
        QTest::mouseClick(widget<QPushButton>("exportTemplateButton"), Qt::LeftButton);
    }

    // Only builds the path and creates nothing, so a name such as "missing-folder/nose" leads to a
    // folder that does not exist.
    QString out(const QString &name) const { return folder.path() + QLatin1Char('/') + name; }

    // Points at a part of the document's rocket, so the fixture does not delete it.
    CNoseCone *nose = nullptr;
};

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot it is named after. Each test builds its own fixture, so no document or answer carries over
// to the next.
class TestTemplateExport : public QObject
{
    Q_OBJECT
private slots:
    void svgTemplateIsWellFormed()
    {
        // Checked first, before any fixture is built, since the test can't judge the file without
        // the tool.
        REQUIRE_TOOL(xmllint, "xmllint");
        TemplateFixture f;
        f.exportTo(f.out("nose"), "SVG template (*.svg)");
        // The name was given without an extension, so finding "nose.svg" also shows that the
        // export adds it.
        const QString file = f.out("nose.svg");
        QVERIFY(QFileInfo::exists(file));
        QCOMPARE(orvextest::xmllintComplaint(xmllint, file), QString());
        QCOMPARE(f.prompts.calls().last().title, QString("Template export"));
        QCOMPARE(f.prompts.calls().last().text, QString("Template export complete.\nFile: %1").arg(file));
        QVERIFY(!f.nose->produceTemplate());
    }

    // The name proposed: the design's file name without its extension, a space and the part's name;
    // an unsaved design proposes the part's name alone.
    void proposedFileName_data()
    {
        QTest::addColumn<QString>("designFile");
        QTest::addColumn<QString>("proposed");
        // The name has two dots, and only the part after the last one is dropped: "alto.v2.rkt"
        // becomes "alto.v2", not "alto".
        QTest::newRow("saved") << "/designs/alto.v2.rkt" << "/designs/alto.v2 Nose";
        QTest::newRow("unsaved") << "" << "Nose";
    }
    void proposedFileName()
    {
        QFETCH(QString, designFile);
        QFETCH(QString, proposed);
        TemplateFixture f;
        f.document.rocket().setFileName(designFile);
        // Cancelling ends the export after the file dialog, so exactly one call is recorded and it
        // holds the proposed name.
        f.prompts.cancel();
        QTest::mouseClick(f.widget<QPushButton>("exportTemplateButton"), Qt::LeftButton);
        QCOMPARE(f.prompts.calls().size(), 1);
        QCOMPARE(f.prompts.calls().first().text, proposed);
        QCOMPARE(f.prompts.calls().first().title, QString("Save this component template"));
    }

    // Only the kinds with a writer are offered.
    void filtersFollowTheWriters_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<bool>("csv");
        QTest::addColumn<QString>("filters");
        // This row counts on no writers being installed when it runs, which is why the other tests
        // restore what they replace. Its csv value is unused, as there is no writer to apply it
        // to.
        QTest::newRow("no writers") << false << false << "SVG template (*.svg)";
        QTest::newRow("STL only") << true << false << "SVG template (*.svg);;STL template (*.stl)";
        QTest::newRow("all") << true << true << "SVG template (*.svg);;CSV template (*.csv);;STL template (*.stl)";
    }
    void filtersFollowTheWriters()
    {
        QFETCH(bool, installed);
        QFETCH(bool, csv);
        QFETCH(QString, filters);
        TemplateFixture f;
        // Declared after the fixture, so the writers are uninstalled before the fixture goes away,
        // also when a check fails and returns early.
        std::unique_ptr<ScriptedWriters> writers(installed ? new ScriptedWriters : nullptr);
        if (writers)
            writers->csv = csv;
        f.prompts.cancel();
        QTest::mouseClick(f.widget<QPushButton>("exportTemplateButton"), Qt::LeftButton);
        // For the file dialog the recorded initial value is the filter list, with Qt's ";;"
        // between the entries.
        QCOMPARE(f.prompts.calls().first().initial.toString(), filters);
        QCOMPARE(QDir(f.folder.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).filter(".csv"), QStringList());
    }

    // The CSV writer gets the user's unit and resolution; its file appears only when it succeeded.
    void csvTemplate_data()
    {
        QTest::addColumn<bool>("fail");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("written") << false << "nose" << "nose.csv";
        // A capital ".CSV" does not count as the extension, so "nose.CSV" is kept whole and ".csv"
        // is added after it.
        QTest::newRow("capital extension kept") << false << "nose.CSV" << "nose.CSV.csv";
        // The expected name is empty because the failing branch returns before it is used.
        QTest::newRow("writer fails") << true << "nose" << "";
    }
    void csvTemplate()
    {
        QFETCH(bool, fail);
        QFETCH(QString, typed);
        QFETCH(QString, written);
        TemplateFixture f;
        ScriptedWriters writers;
        writers.fail = fail;
        // The 0.5 entered differs from the 0.2 offered, so the check on csvResolution shows that
        // the answer reached the writer and not the default.
        f.exportTo(f.out(typed), "CSV template (*.csv)", 0.5);
        // Call 0 is the file dialog, call 1 the resolution prompt, and the last call is the report
        // of success or failure.
        const ScriptedPrompts::Call &resolution = f.prompts.calls().at(1);
        QCOMPARE(resolution.title, QString("Template export resolution"));
        QCOMPARE(resolution.text, QString("Enter the resolution for the dimensional units (Millimeters)\n"));
        QCOMPARE(resolution.initial.toDouble(), 0.2);
        QCOMPARE(writers.csvResolution, 0.5);
        QCOMPARE(writers.csvUnit, int(LengthUnit::Millimeter));
        const ScriptedPrompts::Call &report = f.prompts.calls().last();
        if (fail) {
            QCOMPARE(report.title, QString("Template error"));
            QCOMPARE(report.text, QString("The outline has no points."));
            // The wildcard also catches a leftover under a longer name that begins with "nose",
            // not just "nose.csv".
            QCOMPARE(QDir(f.folder.path()).entryList({"nose*"}), QStringList());
            return;
        }
        QCOMPARE(report.title, QString("Template export"));
        QFile file(f.out(written));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("x,y\n0,0\n"));
    }

    // The program's writers: the nose cone's profile ends at its base radius over its length, and a
    // body tube, which has no CSV template, offers none.
    void programWritersWriteTheProfile()
    {
        TemplateFixture f;
        CPartTemplateWriters writers;
        CTemplateWriters *previous = CTemplateWriters::install(&writers);
        // Runs even when a QVERIFY fails, since that returns from the function. Being declared
        // after the writers, the guard acts before they are destroyed, so the installed pointer
        // never refers to a dead object.
        const auto restore = qScopeGuard([previous] { CTemplateWriters::install(previous); });
        QVERIFY(!writers.writesCsv(*partNamed(f.document.rocket(), "Airframe")));
        f.exportTo(f.out("nose"), "CSV template (*.csv)", 5.0);
        QCOMPARE(f.prompts.calls().last().title, QString("Template export"));
        QFile file(f.out("nose.csv"));
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
        QVERIFY(lines.join('\n').contains("NOSECONE"));
        // The last line is the base end of the profile: the first field is the distance along the
        // part and the second the radius. Dividing one by the other cancels the unit, so the check
        // does not depend on the unit written.
        const QStringList last = lines.last().split(',');
        QCOMPARE(last.size(), 3);
        // Base radius over length, in any unit: 20.8 / 100.
        QVERIFY2(qAbs(last.at(1).toDouble() / last.at(0).toDouble() - 0.208) < 1e-6, qPrintable(lines.last()));
    }

    // The scripted writer would succeed here, so the error can only come from opening the file in
    // a folder that was never made. The reason comes after the fixed wording and may vary by
    // system, so only the start of the message is compared.
    void unwritableCsvTargetReportsFailure()
    {
        TemplateFixture f;
        ScriptedWriters writers;
        const QString target = f.out("missing-folder/nose");
        f.exportTo(target, "CSV template (*.csv)", 0.2);
        const ScriptedPrompts::Call &report = f.prompts.calls().last();
        QCOMPARE(report.title, QString("Template error"));
        QVERIFY2(report.text.startsWith(QString("Cannot open export template file: %1.csv\nReason for failure: ").arg(target)),
                 qPrintable(report.text));
        QVERIFY(!QFileInfo::exists(target + ".csv"));
    }

    // A failed STL write leaves no file and says so; ".STL" typed still gets ".stl".
    void stlTemplate_data()
    {
        QTest::addColumn<bool>("fail");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("written") << false << "nose.STL" << "nose.STL.stl";
        QTest::newRow("writer fails") << true << "nose" << "";
    }
    void stlTemplate()
    {
        QFETCH(bool, fail);
        QFETCH(QString, typed);
        QFETCH(QString, written);
        TemplateFixture f;
        ScriptedWriters writers;
        writers.fail = fail;
        f.exportTo(f.out(typed), "STL template (*.stl)");
        const ScriptedPrompts::Call &report = f.prompts.calls().last();
        if (fail) {
            QCOMPARE(report.title, QString("Template error"));
            // The report joins the full target name, with its extension already added, to the
            // error text the writer supplied.
            QCOMPARE(report.text, QString("Failed to create STL file: %1\nThe disk is full.").arg(f.out("nose.stl")));
            QCOMPARE(QDir(f.folder.path()).entryList({"nose*"}), QStringList());
            return;
        }
        QCOMPARE(report.title, QString("Template export"));
        QVERIFY(QFileInfo::exists(f.out(written)));
    }

    // A part without a template document reports that and writes no file.
    void partWithoutTemplateWritesNothing()
    {
        EditorFixture f;
        // The tube is a local object that is tied to the rocket but not added to a part list. It
        // is declared before the editor, so it outlives the editor that refers to it.
        struct NoTemplateTube : CBodyTube
        {
            std::unique_ptr<QzanSvg> createTemplateSvg() override { return nullptr; }
        } tube;
        tube.setRocket(&f.document.rocket());
        // The form is a nose cone's while the part is a body tube, so the test uses just the
        // template button and does not call loadValues.
        NoseTemplateEditor editor(&tube);
        editor.setHost(&f.host);
        editor.buildDialog(nullptr);
        f.prompts.answer(QStringList{f.folder.path() + "/tube", "SVG template (*.svg)"});
        QTest::mouseClick(editor.dialog()->findChild<QPushButton *>("exportTemplateButton"), Qt::LeftButton);
        QCOMPARE(f.prompts.calls().last().title, QString("Template error"));
        QCOMPARE(f.prompts.calls().last().text, QString("This component has no template."));
        QVERIFY(!QFileInfo::exists(f.folder.path() + "/tube.svg"));
    }

    // With both writers installed every kind could be written, so the absence of files is due to
    // the cancel. A single recorded call means that neither a resolution prompt nor a report
    // followed.
    void cancelledFileDialogWritesNothing()
    {
        TemplateFixture f;
        ScriptedWriters writers;
        f.prompts.cancel();
        QTest::mouseClick(f.widget<QPushButton>("exportTemplateButton"), Qt::LeftButton);
        QCOMPARE(f.prompts.calls().size(), 1);
        QCOMPARE(QDir(f.folder.path()).entryList({"*.svg", "*.csv", "*.stl"}), QStringList());
    }

    void buttonHiddenWithoutTheOption()
    {
        EditorFixture f;
        // The option is switched off before the dialog is built.
        f.global->setOption(OrvexOption::AllowTemplateExport, false);
        NoseTemplateEditor editor(partNamed(f.document.rocket(), "Nose"));
        editor.buildDialog(nullptr);
        // A child of a hidden window never counts as visible, so without showing the dialog the
        // check below would pass whatever the option was.
        editor.dialog()->show();
        QVERIFY(!editor.dialog()->findChild<QPushButton *>("exportTemplateButton")->isVisible());
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file, so
// its generated code has to be compiled here.
ORVEX_TEST(TestTemplateExport)
#include "tst_TemplateExport.moc"
