#include "SimulationFixture.h"

#include "common/ModalDriver.h"
#include "common/NumberFields.h"
#include "design/CGuideSettingsController.h"
#include "design/CGuideSettingsDlg.h"
#include "design/CRocketDesignController.h"
#include "drawing/CExport2DImageController.h"
#include "drawing/CExport2DImageDlg.h"
#include "drawing/CExport3DImageController.h"
#include "drawing/CExport3DImageDlg.h"
#include "drawing/CExportSimulationDataController.h"
#include "drawing/CExportSimulationDataDlg.h"
#include "drawing/CPrintSelectionController.h"
#include "drawing/CPrintSelectionDialog.h"
#include "foundation/widgets/UIValueWithUnits.h"
#include "reports/CKMLSettingsController.h"
#include "reports/CKMLSettingsDlg.h"
#include "view3d/CameraController.h"
#include "view3d/CameraDlg.h"
#include "view3d/CameraViewState.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>

#include <initializer_list>

namespace {

QByteArray numbers(std::initializer_list<double> values)
{
    QByteArray text;
    for (double value : values)
        text += QByteArray::number(value, 'g', 17) + ' ';
    return text;
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Runs the named dialog as its command does, with the action inside it; the taken field's number
// once the dialog closed.
double runDialog(const QString &name, SimulationFixture &f, const std::function<void(const OpenDialog &)> &inside)
{
    COrvexGlobal &g = *f.global;
    const auto modal = [&inside](std::function<OpenDialog(QDialog &)> open) {
        return ModalDriver([&inside, open](QDialog &dialog) { inside(open(dialog)); });
    };
    if (name == QLatin1String("print selection")) {
        CPrintSelectionController controller;
        ModalDriver driver = modal([&g](QDialog &dialog) {
            auto &d = static_cast<CPrintSelectionDialog &>(dialog);
            return OpenDialog{&d, d.buttonOk, [&g] {
                return numbers({g.templateRegistrationSize, g.marginSize, g.printRenderOptions.penWidth.doubleValue()});
            }, d.marginSizeEdit};
        });
        controller.showDialog(&f.window(), &f.rocket());
        return g.marginSize;
    }
    if (name == QLatin1String("Export simulation data")) {
        CExportSimulationDataController controller;
        g.exportSelectedColumnsOnly = 0;
        ModalDriver driver = modal([&g](QDialog &dialog) {
            auto &d = static_cast<CExportSimulationDataDlg &>(dialog);
            return OpenDialog{&d, d.buttonOk, [&g] {
                return numbers({double(g.exportSampleCount), g.exportStartAtValue, g.exportEndAtValue});
            }, d.exportStartAtValueEdit};
        });
        controller.showDialog(&f.window(), &f.rocket(), ControllerFixture::design("single_stage_three_fins.rkt"),
                              f.addSimulation(QStringLiteral("Export")));
        return g.exportStartAtValue;
    }
    if (name == QLatin1String("KML settings")) {
        const QString path = orvextest::scratchDir(QStringLiteral("kmltexts")) + QStringLiteral("/KMLSettings.dat");
        QFile::remove(path);
        CKMLSettingsController controller;
        ModalDriver driver = modal([path](QDialog &dialog) {
            auto &d = static_cast<CKMLSettingsDlg &>(dialog);
            return OpenDialog{&d, d.buttonOk, [path] { return bytesOf(path); }, d.timeStepEdit};
        });
        controller.exec(&f.window(), path, 3);
        return controller.settings().trajectoryTimeStep();
    }
    if (name == QLatin1String("guide settings")) {
        CGuideSettingsController controller;
        CRocket &rocket = f.rocket();
        ModalDriver driver = modal([&rocket](QDialog &dialog) {
            auto &d = static_cast<CGuideSettingsDlg &>(dialog);
            QWidget *ok = d.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
            return OpenDialog{&d, ok, [&rocket] { return numbers({rocket.gridSpacing(), rocket.gridOpacity()}); },
                              d.gridSpacingEdit};
        });
        controller.exec(&f.window(), &rocket);
        // The spacing field shows inches.
        return rocket.gridSpacing(LengthUnit::Inch);
    }
    if (name == QLatin1String("design pages")) {
        // A copy of the design, in sight with a row in its Cd and Cb override tables; the tool bar's Save
        // takes the fields (a click on it leaves the focus where it is).
        const QString path = orvextest::scratchDir(QStringLiteral("designtexts")) + QStringLiteral("/design.rkt");
        QFile::remove(path);
        QFile::copy(ControllerFixture::design("single_stage_three_fins.rkt"), path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        // The reference design open before, with its motor loaded, is left unsaved.
        if (f.controller->hasUnsavedChanges())
            f.prompts.answer(QzanPromptService::No);
        f.controller->fileRead(path);
        if (f.controller->designFileName() != path)
            return qQNaN();
        OrvexMainWindow &window = f.window();
        window.resize(1280, 900);
        window.show();
        for (const char *button : {"rocket_addCdTableButton3", "rocket_addCbTableButton3"})
            window.findChild<QAbstractButton *>(QLatin1String(button))->click();
        CRocket &rocket = f.rocket();
        inside({&window, window.toolBar->widgetForAction(window.fileSaveAction), [path] { return bytesOf(path); },
                window.rocket_SideMarkerHeight_edit});
        // As the field shows it.
        for (UIDataMapBase *binder : f.controller->designController()->boundValues()) {
            auto *units = qobject_cast<UIValueWithUnits *>(binder);
            if (units && units->label() == window.rocket_SideMarkerHeight_label)
                return rocket.sideMarkerHeight(units->displayUnit());
        }
        return qQNaN();
    }
    if (name == QLatin1String("3-D image export")) {
        CExport3DImageController controller;
        const CRender3DOptions &o = g.exportRender3DOptions;
        ModalDriver driver = modal([&o](QDialog &dialog) {
            auto &d = static_cast<CExport3DImageDlg &>(dialog);
            return OpenDialog{&d, d.buttonOk, [&o] {
                return numbers({double(o.imageWidth), double(o.imageHeight), double(o.extrusionCurveResolution),
                                double(o.extrusionFilterResolution), double(o.radialResolution),
                                double(o.circumferentialResolution)});
            }, d.vtknRadialResolutionEdit};
        });
        controller.showDialog(&f.window(), &f.rocket(), ControllerFixture::design("single_stage_three_fins.rkt"));
        return o.radialResolution;
    }
    if (name == QLatin1String("2-D image export")) {
        CExport2DImageController controller;
        const CRenderOptions &o = g.exportRenderOptions;
        ModalDriver driver = modal([&o](QDialog &dialog) {
            auto &d = static_cast<CExport2DImageDlg &>(dialog);
            return OpenDialog{&d, d.buttonOk, [&o] {
                return numbers({double(o.imageWidth), double(o.imageHeight), o.penWidth.doubleValue(),
                                o.sGraphGridOpacity, o.sGraphOpacity});
            }, d.roPenWidthEdit};
        });
        controller.showDialog(&f.window(), &f.rocket(), ControllerFixture::design("single_stage_three_fins.rkt"));
        return o.penWidth.doubleValue();
    }
    // The camera dialog stays open: its advanced page's Set button reads the fields, as the 3-D view
    // connects it.
    CameraViewState state;
    CameraController controller;
    controller.bindValues(state);
    controller.resetAdvancedMode();
    controller.show();
    controller.toggleAdvancedMode();
    CameraDlg &d = *controller.dialog();
    QObject::connect(d.setAbsolutePosition, &QPushButton::clicked, &controller, [&controller] { controller.readDialog(); });
    inside({&d, d.setAbsolutePosition, [&state] {
        return numbers({state.position[0], state.position[1], state.position[2], state.focalPoint[0],
                        state.focalPoint[1], state.focalPoint[2], state.viewUp[0], state.viewUp[1], state.viewUp[2],
                        state.roll, state.distance, state.dollyStep});
    }, d.findChild<QLineEdit *>(QStringLiteral("relDollyEdit"))});
    return state.dollyStep;
}

} // namespace

// Every number field of the dialogs with number fields refuses a text that is not a number on OK,
// naming the field, the dialog open and nothing stored; a number typed as a user may type it is taken.
// A function per dialog, each over the same rows.
class TestDialogNumberTexts : public QObject
{
    Q_OBJECT

    // The row's text typed into the row's dialog.
    static void checkTexts()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, typed);
        QFETCH(double, number);
        SimulationFixture f;
        QVERIFY(f.openSingleStage());
        f.global->lengthUnit = LengthUnit::Millimeter;
        int checked = 0;
        bool acted = false;
        const double taken = runDialog(dialog, f, [&](const OpenDialog &open) {
            acted = true;
            if (qIsNaN(number)) {
                checkEveryNumberFieldRefuses(open, typed, f.prompts, checked,
                                             typed == QLatin1String("1,5") && dialog == QLatin1String("guide settings")
                                                 ? QStringLiteral("GuideSettingsTextRefused")
                                                 : QString());
                if (typed == QLatin1String("abc") && dialog == QLatin1String("design pages"))
                    saveRefusalPictures(open, typed, f.prompts);
                return;
            }
            const int messages = f.prompts.texts("message").size();
            QVERIFY(open.takingField);
            typeKeys(open.takingField, typed);
            QTest::mouseClick(open.okButton, Qt::LeftButton);
            const QStringList said = f.prompts.texts("message").mid(messages);
            QVERIFY2(said.isEmpty(), qPrintable(said.join(" | ")));
        });
        QVERIFY(acted);
        if (qIsNaN(number))
            QVERIFY2(checked >= 2, qPrintable(QString::number(checked)));
        else
            // A length goes through millimetres.
            QVERIFY2(qAbs(taken - number) < 1e-6 * number, qPrintable(QString::number(taken, 'g', 17)));
    }

    // The window with its taking field refused on Save, and the message, as pictures.
    static void saveRefusalPictures(const OpenDialog &open, const QString &typed, const ScriptedPrompts &prompts)
    {
        const int before = prompts.calls().size();
        const QString shown = open.takingField->text();
        showField(open.takingField);
        typeKeys(open.takingField, typed);
        QTest::mouseClick(open.okButton, Qt::LeftButton);
        const QList<ScriptedPrompts::Call> calls = prompts.calls().mid(before);
        QCOMPARE(calls.size(), 1);
        QVERIFY(open.window->grab().save(screenshotIn(QStringLiteral("DesignPagesSaveRefused"))));
        QMessageBox box(QMessageBox::Critical, calls.first().title, calls.first().text);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QVERIFY(box.grab().save(screenshotIn(QStringLiteral("DesignPagesSaveRefused-message"))));
        typeKeys(open.takingField, shown);
        open.takingField->clearFocus();
    }

    // The rows of addDialogTextRows for the design pages: the texts that are no numbers from first,
    // count of them (-1: to the end), or the texts that are numbers.
    static void addDesignPageRows(int first, int count, bool numbers)
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("number");
        const QString dialog = QStringLiteral("design pages");
        if (numbers) {
            for (const auto &taken : kTextsThatAreNumbers)
                QTest::addRow("takes \"%s\"", qPrintable(taken.first)) << dialog << taken.first << taken.second;
            return;
        }
        for (const QString &text : kTextsThatAreNoNumbers.mid(first, count))
            QTest::addRow("refuses \"%s\"", qPrintable(text)) << dialog << text << qQNaN();
    }

private slots:
    void printSelectionRefusesTextsAndTakesNumbers_data() { addDialogTextRows({"print selection"}); }
    void printSelectionRefusesTextsAndTakesNumbers() { checkTexts(); }

    void simulationDataExportRefusesTextsAndTakesNumbers_data() { addDialogTextRows({"Export simulation data"}); }
    void simulationDataExportRefusesTextsAndTakesNumbers() { checkTexts(); }

    void kmlSettingsRefuseTextsAndTakeNumbers_data() { addDialogTextRows({"KML settings"}); }
    void kmlSettingsRefuseTextsAndTakeNumbers() { checkTexts(); }

    void guideSettingsRefuseTextsAndTakeNumbers_data() { addDialogTextRows({"guide settings"}); }
    void guideSettingsRefuseTextsAndTakeNumbers() { checkTexts(); }

    void imageExportRefusesTextsAndTakesNumbers_data() { addDialogTextRows({"2-D image export"}); }
    void imageExportRefusesTextsAndTakesNumbers() { checkTexts(); }

    void cameraRefusesTextsAndTakesNumbers_data() { addDialogTextRows({"camera"}); }
    void cameraRefusesTextsAndTakesNumbers() { checkTexts(); }

    // Save refuses while a field of the design pages (the attributes, the mass override, the Cd and
    // Cb override tables) holds a text that is not a number: the file is not written (it had the old
    // value written without a word). The pages hold many fields, and each field the test types back
    // redraws the design: their rows take four functions.
    void savingTheDesignRefusesTexts_data() { addDesignPageRows(0, 3, false); }
    void savingTheDesignRefusesTexts() { checkTexts(); }
    void savingTheDesignRefusesOtherTexts_data() { addDesignPageRows(3, 3, false); }
    void savingTheDesignRefusesOtherTexts() { checkTexts(); }
    void savingTheDesignRefusesTheLastTexts_data() { addDesignPageRows(6, -1, false); }
    void savingTheDesignRefusesTheLastTexts() { checkTexts(); }
    void savingTheDesignTakesNumbers_data() { addDesignPageRows(0, 0, true); }
    void savingTheDesignTakesNumbers() { checkTexts(); }

    void imageExport3DRefusesTexts_data() { addDialogTextRows({"3-D image export"}, false); }
    void imageExport3DRefusesTexts() { checkTexts(); }

    // The mesh resolutions of the 3-D image export take only what the 3-D view draws: a number outside
    // is refused on OK, naming the field and its range, the dialog open and nothing stored (the view
    // drew its defaults instead of -5 or 100000).
    void resolutionFieldsTakeWhatTheViewDraws_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("typed");
        for (const QString &text : kResolutionsOutsideTheRanges)
            QTest::addRow("3-D image export %s", qPrintable(text)) << QStringLiteral("3-D image export") << text;
    }
    void resolutionFieldsTakeWhatTheViewDraws()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, typed);
        SimulationFixture f;
        QVERIFY(f.openSingleStage());
        int checked = 0;
        runDialog(dialog, f, [&](const OpenDialog &open) {
            QApplication::setActiveWindow(open.window);
            checkResolutionsAreRefused(open, typed, f.prompts, checked,
                                       typed == QLatin1String("100000") ? QStringLiteral("Export3DImageResolutionRefused")
                                                                        : QString());
        });
        QCOMPARE(checked, 4);
    }

    // Every opacity field takes only 0 to 1: a number outside is refused on OK, naming the field and
    // the range, the dialog open and nothing stored (the guide settings held it at 1 at Tab, the 2-D
    // export stored 5 or 1000).
    void opacityFieldsTakeZeroToOne_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("typed");
        for (const char *dialog : {"guide settings", "2-D image export", "KML settings"}) {
            for (const QString &text : kOpacitiesOutsideTheRange)
                QTest::addRow("%s %s", dialog, qPrintable(text)) << QString::fromLatin1(dialog) << text;
        }
    }
    void opacityFieldsTakeZeroToOne()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, typed);
        SimulationFixture f;
        QVERIFY(f.openSingleStage());
        const QStringList opacities = {"gridOpacityEdit", "roSGraphGridOpacityEdit", "roSGraphOpacityEdit",
                                       "sustainerOpacityEdit", "booster1OpacityEdit", "booster2OpacityEdit",
                                       "lnOedit", "lhOedit", "nnOedit", "nhOedit", "unOedit", "uhOedit"};
        int checked = 0;
        runDialog(dialog, f, [&](const OpenDialog &open) {
            QList<QLineEdit *> fields;
            for (const QString &name : opacities) {
                auto *field = open.window->findChild<QLineEdit *>(name);
                if (field && field->isEnabled())
                    fields.append(field);
            }
            QVERIFY(!fields.isEmpty());
            QApplication::setActiveWindow(open.window);
            checkOpacitiesAreRefused(open, fields, typed, f.prompts, checked);
        });
        QVERIFY(checked >= 1);
    }
};

ORVEX_TEST(TestDialogNumberTexts)
#include "tst_DialogNumberTexts.moc"
