/*
 * Tests the parachute dialog in two ways: against a written description of its widgets and tab
 * order, and by driving the live dialog. The base class takes its expectations from contract() and
 * its dialogs from createForm() and setupOn(). The slots cover what a list of names can't show:
 * that the preset buttons react to their keys, that the location help carries a picture, and how
 * fields share space. The key test needs a window that is really active and skips itself where the
 * platform gives none. The data functions fill the rows before the test of the same name runs once
 * for each row.
 */
#include "InternalPartRows.h"
#include "common/EventWaits.h"
#include "common/TestMain.h"
#include "editors/CParachuteEditor.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// The parachute form: canopy, location, descent rate with three presets, shroud lines and descent
// mass under the prefix "chute"; no finish row, no radial position, no template button.
class TestCParachuteEditor : public FormContractTest
{
    Q_OBJECT
protected:
    // The list is built in layers: the common frame, the location rows, help for the general page,
    // and finally the parachute's own fields. The options in names, the rows, the absent names and
    // the tab order describe one form from different sides, so a widget added or dropped usually
    // means editing more than one of them.
    FormContract contract() const override
    {
        FormContract form;
        form.objectName = "CParachuteEditor_gui";
        form.windowTitle = "Orvex - parachute";
        form.size = QSize(788, 681);
        form.tabWidget = "compEditTabs";
        form.pages = editorPages({});
        form.currentPage = 4;
        EditorFrameNames names = internalPartFrameNames();
        // Both switches have to be set before editorFrameRows(names) reads them. Their
        // counterparts are finishNames() and exportTemplateButton in the absent list, and neither
        // compFinishCodeCombo nor the template button stands in the tab order.
        names.finish = false;
        names.exportTemplate = false;
        form.objects = editorFrameRows(names);
        // A reference, not a copy, so what the helpers append lands in form.objects. It is bound
        // after the list has been assigned and stays valid while the vector grows, unlike a
        // reference to one of its rows.
        std::vector<FormObject> &rows = form.objects;
        appendLocationRows(rows);
        giveGeneralPageHelp(rows);
        // The ampersand in a preset's text marks its mnemonic: "&Low" gives the button Alt+L, the
        // shortcut tested below. Changing a text here therefore goes together with changing
        // presetsHaveTheirShortcuts_data().
        appendRows(rows, {
            fieldLabel("chuteSideCountLabel", "Shape:"),
            formWidget("chuteSideCountCombo", "QComboBox"),
            fieldLabel("chuteChuteCountLabel", "Chute count:"),
            formWidget("chuteChuteCountEdit", "QLineEdit"),
            fieldLabel("chuteDragCoefficientLabel", "Cd:"),
            formWidget("chuteDragCoefficientEdit", "QLineEdit"),
            fieldLabel("presetRatesLabel", "Preset rates:"),
            formText("presetLow", "QToolButton", "&Low"),
            formText("presetMed", "QToolButton", "&Medium"),
            formText("presetHigh", "QToolButton", "&High"),
            fieldLabel("chuteShroudLineMaterialLabel", "Shroud line material:"),
            formWidget("chuteShroudLineMaterialCombo", "QComboBox"),
            fieldLabel("chuteShroudLineCountLabel", "Shroud line count:"),
            formWidget("chuteShroudLineCountEdit", "QLineEdit"),
            fieldLabel("chuteThicknessLabel", "Thickness:"),
            formWidget("chuteThicknessEdit", "QLineEdit"),
            formWidget("chuteThicknessUnits", "QComboBox"),
            headingLabel("chuteCalcDescentMassLabel", "Calculated descent mass:"),
            formWidget("chuteCalcDescentMassEdit", "QLineEdit"),
            formWidget("chuteCalcDescentMassUnits", "QComboBox"),
        });
        // The last argument goes with the slider. The three calls passing true have their sliders
        // in the tab order, such as chuteDiaSlider; the shroud line length passes false, and
        // chuteShroudLineLenSlider is listed as absent.
        appendValueRows(rows, "chuteDia", "Outer Dia:", true);
        appendValueRows(rows, "chuteSpillHoleDia", "Spill hole Dia:", true);
        appendValueRows(rows, "chuteDescentRate", "Descent rate:", true);
        appendValueRows(rows, "chuteShroudLineLen", "Shroud line length:", false);
        form.absent = finishNames() + radialPositionNames()
                      + QStringList{"exportTemplateButton", "chuteShroudLineMassPerMMEdit",
                                    "chuteShroudLineMassPerMMLabel", "chuteThicknessSlider",
                                    "chuteShroudLineLenSlider", "chuteCalcDescentMassSlider",
                                    "compTextureXLabel_2", "colorHdrColor_2", "compSpecularPowerLabel"};
        // The three presets follow the descent rate fields they belong with, and the shroud line
        // material comes before the line's length and count. Since a sequence is expected, moving
        // a field within the form means moving its name here.
        form.tabOrder = QStringList{
            "compNameEdit", "chuteSideCountCombo", "chuteChuteCountEdit", "chuteDiaEdit", "chuteDiaUnits",
            "chuteDiaSlider", "chuteSpillHoleDiaEdit", "chuteSpillHoleDiaUnits", "chuteSpillHoleDiaSlider",
            "chuteDragCoefficientEdit", "compXbEdit", "compXbUnits", "compXbSlider", "compLocationModeCombo",
            "chuteDescentRateEdit", "chuteDescentRateUnits", "chuteDescentRateSlider", "presetLow",
            "presetMed", "presetHigh", "compMaterialCombo", "chuteThicknessEdit", "chuteThicknessUnits",
            "chuteShroudLineMaterialCombo", "chuteShroudLineLenEdit", "chuteShroudLineLenUnits",
            "chuteShroudLineCountEdit", "chuteCalcDescentMassEdit", "chuteCalcDescentMassUnits",
            "compCalcMassEdit", "compCalcMassUnits", "compPartMfgEdit", "compPartNoEdit", "compPartDescEdit",
            "chooseFromDatabase", "saveToDatabase", "markAsCustom", "compUseKnownCGCheck",
            "compKnownMassEdit", "compKnownMassUnits", "compKnownCGEdit", "compKnownCGUnits", "compColorBtn",
            "compSimpleColorModel", "compUseSingleColor", "compDiffuseColorBtn", "compDiffuseEdit",
            "compAmbientColorBtn", "compAmbientEdit", "compSpecularColorBtn", "compSpecularEdit",
            "compSpecularPowerEdit", "compOpacityEdit", "compOpacitySlider", "compTextureFileEdit",
            "compTextureBrowse", "compTexturePositionXEdit", "compTexturePositionYEdit",
            "compTexturePositionZEdit", "compTextureScaleXEdit", "compTextureScaleYEdit",
            "compTextureScaleZEdit", "compTextureFlipR", "compTextureFlipS", "compTextureRepeat",
            "compTextureInterpolate", "compTexturePreventSeam", "okButton", "cancelButton", "helpButton",
            "compEditTabs"};
        return form;
    }
    QDialog *createForm(const char *name) const override { return new CParachuteEditor(nullptr, name, true); }
    void setupOn(QDialog *dialog) const override
    {
        // The generated class bears the name of the form's class after "Ui_", the same name that
        // contract() expects as objectName.
        Ui_CParachuteEditor_gui form;
        form.setupUi(dialog);
    }

private slots:
    void presetsHaveTheirShortcuts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("keys");
        // The keys are kept as text, which QKeySequence parses in the test; a failure then shows
        // readable keys. The same rows also feed presetsAnswerTheirKeys().
        QTest::newRow("low") << "presetLow" << "Alt+L";
        QTest::newRow("medium") << "presetMed" << "Alt+M";
        QTest::newRow("high") << "presetHigh" << "Alt+H";
    }
    void presetsHaveTheirShortcuts()
    {
        QFETCH(QString, name);
        QFETCH(QString, keys);
        CParachuteEditor dialog;
        auto *preset = dialog.findChild<QToolButton *>(name);
        // This reads the stored shortcut without showing the dialog, so it also runs where no
        // window can become active.
        QCOMPARE(preset->shortcut(), QKeySequence(keys));
        QCOMPARE(preset->focusPolicy(), Qt::StrongFocus);
    }

    // On the shown and active dialog, Alt and the letter click the preset.
    void presetsAnswerTheirKeys_data() { presetsHaveTheirShortcuts_data(); }
    void presetsAnswerTheirKeys()
    {
        QFETCH(QString, name);
        QFETCH(QString, keys);
        CParachuteEditor dialog;
        // A shortcut fires just for a visible widget, so the page with the presets has to be in
        // front before the keys are sent. The form does not open on it: contract() expects page 4.
        dialog.compEditTabs->setCurrentIndex(0);
        dialog.show();
        dialog.activateWindow();
        // Shortcuts are matched against the active window, so the wait alone is not trusted and
        // the application is asked too. QSKIP leaves the function, which keeps a platform without
        // activation from being reported as a failure.
        if (!QTest::qWaitForWindowActive(&dialog) || QApplication::activeWindow() != &dialog)
            QSKIP("The platform gives no active window; the test runs on the X server (editors_onscreen).");
        QList<QToolButton *> presets{dialog.presetLow, dialog.presetMed, dialog.presetHigh};
        // QSignalSpy is a QObject and can be neither copied nor moved, so the vector holds
        // pointers. Spies are made in the order of presets, which lets index i mean the same
        // button in both lists, and before the key is sent, so no click is missed.
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        for (QToolButton *preset : presets)
            spies.push_back(std::make_unique<QSignalSpy>(preset, &QToolButton::clicked));
        // The keys go to the dialog and not to a button; the test would otherwise not show that
        // the shortcut finds the right preset.
        QTest::keySequence(&dialog, QKeySequence(keys));
        // A shortcut presses the button at once and releases it, clicked, a moment later.
        for (QToolButton *preset : presets)
            QCOMPARE(preset->isDown(), preset->objectName() == name);
        // Waits for the expected click first, since it arrives some time after the key. Comparing
        // the counts at once would find 0 for the right button too.
        for (int i = 0; i < presets.size(); ++i) {
            if (presets[i]->objectName() == name)
                QTRY_COMPARE_WITH_TIMEOUT(spies[i]->count(), 1, orvextest::kEventWaitMs);
        }
        // Looks at the three buttons together, so a click on a wrong one fails as well. For Alt+M
        // the counts must be 0, 1, 0.
        for (int i = 0; i < presets.size(); ++i)
            QCOMPARE(spies[i]->count(), presets[i]->objectName() == name ? 1 : 0);
    }

    void locationHelpShowsItsDrawing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("location") << "compXbEdit";
        QTest::newRow("reference") << "compLocationModeCombo";
    }
    void locationHelpShowsItsDrawing()
    {
        QFETCH(QString, name);
        CParachuteEditor dialog;
        QWidget *widget = dialog.findChild<QWidget *>(name);
        // The three choices are looked for as literal text within the help, so markup placed
        // inside one of these sentences would make the test fail.
        for (const char *choice :
             {"From the base of the owning part.", "From the front of the owning part.", "From the nose tip."})
            QVERIFY2(widget->whatsThis().contains(choice), choice);
        const QList<QImage> pictures = helpPictures(widget);
        // QCOMPARE returns from the test when it fails, so first() below is not reached with an
        // empty list. The width check then rejects an image that did not load, as a null QImage
        // has width 0.
        QCOMPARE(pictures.size(), 1);
        QVERIFY(pictures.first().width() > 100);
    }

    void fieldSizes()
    {
        CParachuteEditor dialog;
        QCOMPARE(dialog.chuteThicknessEdit->minimumWidth(), 60);
        // Expanding lets the edit take spare width while Fixed keeps its height at the size hint;
        // the units combo has Minimum instead, so the edit gets the extra room first.
        QCOMPARE(dialog.chuteThicknessEdit->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        QCOMPARE(dialog.chuteThicknessEdit->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
        QCOMPARE(dialog.chuteChuteCountEdit->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        QCOMPARE(dialog.chuteDiaUnits->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
        QCOMPARE(dialog.chuteDiaUnits->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
        // A null QString compares equal to an empty one, so these two lines ask just that the
        // combo has no help text.
        QCOMPARE(dialog.compKnownCGUnits->toolTip(), QString());
        QCOMPARE(dialog.compKnownCGUnits->whatsThis(), QString());
    }
};

ORVEX_TEST(TestCParachuteEditor)
#include "tst_CParachuteEditor.moc"
