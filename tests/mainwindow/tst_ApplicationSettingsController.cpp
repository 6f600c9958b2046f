/*
 * Drives the preferences dialog through its controller over a scratch set of settings and checks
 * what reaches the stored values. A run opens the dialog modally and hands it to a callback that
 * edits widgets and may end it; text snapshots of the settings and the design, taken before,
 * during and after, are then compared. Edits can reach the settings while the dialog is still
 * open, so Cancel has to put the old values back, while OK has to keep the edits without
 * disturbing values that are merely shown rounded. A table of widgets and a table of unit presets
 * feed the data-driven tests.
 */
#include "PreferencesFixture.h"
#include "common/NumberFields.h"
#include "common/TestMain.h"
#include "foundation/widgets/StyledButton.h"
#include "foundation/widgets/UIValueWithUnits.h"

#include <QGroupBox>
#include <QListWidget>
#include <QMessageBox>
#include <QTest>
#include <QWhatsThis>

namespace {

// Seventeen significant digits tell any two different doubles apart. With the default six,
// 0.123456789 would read 0.123457, and a value rounded on its way through a widget could pass as
// unchanged.
QString number(double value)
{
    return QString::number(value, 'g', 17);
}

// Every value the dialog edits, as text.
QStringList snapshot(COrvexGlobal &g, CRocket &design)
{
    // toString is called on copies, not on the option objects of the settings under test.
    CRenderOptions render(g.renderOptions);
    CRender3DOptions render3D(g.render3DOptions);
    // The pen width with its unit and the opacities get entries of their own at full precision, so
    // that comparing them does not depend on how toString formats numbers.
    QStringList values{
        "render=" + render.toString(),
        "penWidth=" + number(render.penWidth.doubleValue()) + " " + QString::number(render.penWidth.unit()),
        "opacities=" + number(render.sGraphGridOpacity) + " " + number(render.sGraphOpacity),
        "render3D=" + render3D.toString(),
        "minCdVelocity=" + number(g.minCdVelocity_mps),
        "minStableVelocity=" + number(g.minStableVelocity),
        "simplifiedEvents=" + QString::number(g.useSimplifiedFlightEvents),
        "longNames=" + QString::number(g.useLongColumnNames),
        "simDisplayList=" + g.simDisplayList,
        "recMotorsDisplayList=" + g.recMotorsDisplayList,
        QStringLiteral("units=%1 %2 %3 %4 %5 %6 %7 %8 %9")
            .arg(g.accelerationUnit)
            .arg(g.altitudeUnit)
            .arg(g.barometerUnit)
            .arg(g.descentRateUnit)
            .arg(g.lengthUnit)
            .arg(g.massUnit)
            .arg(g.temperatureUnit)
            .arg(g.velocityUnit)
            .arg(g.windSpeedUnit),
        "massesInTree=" + QString::number(g.showMassesInCompTree),
        "mruLimit=" + QString::number(g.mruLimit),
        "databasePath=" + g.databasePath,
        QStringLiteral("autoUpdate=%1 %2 %3")
            .arg(g.aeu_tcoEnableAutoEngineUpdateCheck)
            .arg(g.aeu_tcoCertifiedEnginesFilterCheck)
            .arg(g.aeu_tcoAutoEngineUpdateFrequency),
        "autoDatabaseUpdate=" + QString::number(g.enableAutoDatabaseUpdate),
        "cpSimFlags=" + QString::number(design.cpSimFlags()),
    };
    // One digit for each option in index order, so a differing position in a failed comparison
    // gives the index of the option that changed.
    QString options;
    for (int i = 0; i < CDesignSettings::OptionCount; ++i)
        options += g.option(i) ? '1' : '0';
    values << "options=" + options;
    return values;
}

// Turns to the tab page that has the widget among its descendants, so that keys and clicks go to a
// widget on show. A widget outside the pages leaves the current tab as it is.
void showPageOf(applicationSettingsDlg &dialog, QWidget *widget)
{
    for (int i = 0; i < dialog.settingsTabs->count(); ++i) {
        if (dialog.settingsTabs->widget(i)->isAncestorOf(widget))
            dialog.settingsTabs->setCurrentIndex(i);
    }
}

// Replaces the whole text: with everything selected, the first key typed overwrites the old
// content. editingFinished is emitted by hand because typing alone does not raise it; that takes
// Return or the loss of focus.
void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    emit edit->editingFinished();
}

// Prepares a click on a button that works on the selected entries. An empty list is left alone,
// and the click then finds nothing selected.
void selectFirst(QListWidget *list)
{
    if (list->count() > 0)
        list->item(0)->setSelected(true);
}

// Changes the widget as a user would: a colour or font chosen, a box clicked, the next entry of a
// combo box chosen with the keyboard, a number typed, a column moved.
void edit(applicationSettingsDlg &dialog, ScriptedPrompts &prompts, const QString &name)
{
    // A missing widget fails the test here, but QVERIFY2 returns from this helper only; the
    // calling test runs on.
    QWidget *widget = dialog.findChild<QWidget *>(name);
    QVERIFY2(widget, qPrintable(name));
    showPageOf(dialog, widget);
    // The add and remove buttons act on the selection, so without a selected entry the click would
    // change nothing and the row could not show that Cancel restores.
    if (widget == dialog.summaryAddColumnsBtn)
        selectFirst(dialog.summaryAvailableList);
    if (widget == dialog.summaryRemoveColumnsBtn)
        selectFirst(dialog.summaryDisplayList);
    // The answer is queued before the click, since the click asks for it and does not return until
    // it has one. The mode decides whether a font or a colour must be waiting.
    if (auto *styled = qobject_cast<StyledButton *>(widget)) {
        if (styled->mode() == StyledButton::ModeFontSpec)
            prompts.answer(QFont("DejaVu Serif", 17));
        else
            prompts.answer(QColor(12, 34, 56));
        styled->click();
    } else if (auto *group = qobject_cast<QGroupBox *>(widget)) {
        // A QGroupBox is no QAbstractButton and has no click(); setChecked raises its toggled
        // signal, though not clicked.
        group->setChecked(!group->isChecked());
    } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        button->click();
    } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
        // Steps down, or up from the last entry, so the index moves in any box of two or more
        // entries: at 0 of 2 it goes to 1, at 1 of 2 back to 0. A key also raises activated, which
        // setCurrentIndex does not.
        QTest::keyClick(combo, combo->currentIndex() + 1 < combo->count() ? Qt::Key_Down : Qt::Key_Up);
    } else if (auto *line = qobject_cast<QLineEdit *>(widget)) {
        // An opacity takes 0 to 1.
        const QString number = line->objectName().contains("Opacity") ? "0.4" : "42";
        // A field that already shows the number gets one more digit, so the text differs in either
        // case: 42 becomes 421, and 0.4 becomes 0.41, which is still within 0 to 1.
        typeInto(line, line->text() == number ? number + "1" : number);
    }
}

// Every widget bound to a value or doing immediate work, and whether editing it changes a stored
// value before OK.
struct EditableWidget
{
    // The object name, used both to find the widget in the dialog and to name the test row, so it
    // must match the form to the letter.
    const char *name;
    // False for the two heading groups and the three resolution buttons, whose edit must leave the
    // snapshot as it was. True demands a difference, so such a row also needs a starting value
    // other than the one the edit sets.
    bool changesAtOnce;
};

// clang-format off
const EditableWidget kEditableWidgets[] = {
    {"rocket_cpsim_combo", true}, {"simMinCdVelcoityEdit", true}, {"simMinStableVelocityEdit", true},
    {"simUseSimplifiedFlightEventsCheckBox", true}, {"summaryUseLongColumnNamesCheck", true},
    {"summaryAddColumnsBtn", true}, {"summaryRemoveColumnsBtn", true},
    {"unitsUAccelerationCombo", true}, {"unitsUAltitudeCombo", true}, {"unitsUBarometerCombo", true},
    {"unitsUDescentRateCombo", true}, {"unitsULengthCombo", true}, {"unitsUMassCombo", true},
    {"unitsUTemperatureCombo", true}, {"unitsUVelocityCombo", true}, {"unitsUWindSpeedCombo", true},
    {"unitsDefaultEnglish", true}, {"unitsDefaultMetric", true},
    {"unitShowingMassInCompTree", true}, {"enable2DSelect", true},
    {"roSideRenderTitle", true}, {"roSideRenderDimensions", true}, {"roSideRenderMass", true},
    {"roSideRenderLoadout", true}, {"roSideRenderStabilityData", true},
    {"roBaseRenderTitle", true}, {"roBaseRenderDimensions", true}, {"roBaseRenderMass", true},
    {"roBaseRenderLoadout", true}, {"roBaseRenderStabilityData", true},
    {"roRenderCGMarker", true}, {"roRenderCP90Marker", true}, {"roRenderCPMarker", true},
    {"roRenderSGraph", true}, {"roRenderSGraphGrid", true}, {"roenableAntiAlias", true}, {"roUseDefaultPen", true},
    {"roPenWidthEdit", true}, {"roPenWidthUnits", true},
    {"rorgbBackgroundBtn", true}, {"rorgbHighlightBtn", true}, {"rorgbNormalTextBtn", true}, {"rorgbDrawingBtn", true},
    {"rorgbBarrowmanBtn", true}, {"rorgbOrvexBtn", true}, {"rorgbCutoutBtn", true}, {"roRenderTextFontBtn", true},
    {"roDimensionTextFontBtn", true}, {"rorgbSGraphCGBtn", true}, {"rorgbEngineBtn", true},
    {"rorgbSGraphGridBtn", true}, {"rorgbSGraphXNStableBtn", true}, {"rorgbSGraphXNUnstableBtn", true},
    {"roSGraphGridOpacityEdit", true}, {"roSGraphOpacityEdit", true},
    {"roSideViewHeadingGroup", false}, {"roBaseViewHeadingGroup", false},
    {"vtkfRenderInternals", true}, {"vtknExtrusionCurveResolutionEdit", true},
    {"vtknExtrusionFilterResolutionEdit", true}, {"vtknRadialResolutionEdit", true},
    {"vtknCircumferentialResolutionEdit", true}, {"vtkrgbBackgroundBtn", true}, {"vtkrgbEngineColorBtn", true},
    {"vtkfUseLODActors", true}, {"vtkfEnableTexture", true}, {"vtkfAutoAdjustCamera", true}, {"enable3DSelect", true},
    {"vtkLowResBtn", false}, {"vtkMedResBtn", false}, {"vtkHighResBtn", false},
    {"mruLimitEdit", true}, {"PromptOnDeleteCheck", true}, {"AllowDatabaseImportsCheck", true},
    {"AllowDatabasePathOverloadCheck", true}, {"AllowTemplateExportCheck", true}, {"DatabasePathEdit", true},
    {"aeu_tcoEnableAutoEngineUpdateCheck", true}, {"aeu_tcoCertifiedEnginesFilterCheck", true},
    {"aeu_tcoCheckingFrequencyComboBox", true}, {"EnableAutoDatabaseUpdateCheck", true},
};
// clang-format on

// A setting of the Units tab and its codes in the English and metric presets.
struct UnitPresetRow
{
    const char *name;
    // A pointer to the member rather than a value, so that one row can read its field from the
    // global that each test creates.
    int32_t COrvexGlobal::*unit;
    // Codes count separately for each quantity: the metric length 6 is shown as cm, the metric
    // wind speed 3 as KPH, and the metric velocity 2 is m/s.
    int english;
    int metric;
};

// clang-format off
const UnitPresetRow kUnitPresetRows[] = {
    {"acceleration", &COrvexGlobal::accelerationUnit, 2, 3},
    {"velocity",     &COrvexGlobal::velocityUnit,     0, 2},
    {"altitude",     &COrvexGlobal::altitudeUnit,     2, 3},
    {"mass",         &COrvexGlobal::massUnit,         0, 2},
    {"length",       &COrvexGlobal::lengthUnit,       0, 6},
    {"barometer",    &COrvexGlobal::barometerUnit,    0, 1},
    {"temperature",  &COrvexGlobal::temperatureUnit,  0, 1},
    {"wind speed",   &COrvexGlobal::windSpeedUnit,    1, 3},
    {"descent rate", &COrvexGlobal::descentRateUnit,  0, 2},
};
// clang-format on

QList<int> listedColumns(const QString &text)
{
    // Turns "4|0|2" into 4, 0, 2 and an empty text into an empty list. It does not check the
    // numbers against a column set, and a part that is no number would count as 0, so it is meant
    // for lists the test knows to be well formed.
    QList<int> columns;
    for (const QString &part : text.split('|', Qt::SkipEmptyParts))
        columns.append(part.toInt());
    return columns;
}

QStringList texts(QListWidget *list)
{
    // Taken in row order, so a comparison checks the order of the entries as well as their texts.
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

} // namespace

// Every test builds its own fixture, so no setting carries over to the next. A check that fails
// inside a callback leaves just the callback, before it reaches its click on OK or Cancel; the
// fixture then cancels the open dialog and the test goes on after run.
class TestApplicationSettingsController : public QObject
{
    Q_OBJECT
private slots:
    void everyBinderOfTheDialogIsCreated()
    {
        PreferencesFixture f;
        f.run([](ApplicationSettingsController &controller, applicationSettingsDlg &) {
            // The number is pinned: adding or removing a binder in the controller means changing
            // it here. The binders are looked at inside the callback because they belong to the
            // running dialog.
            QCOMPARE(controller.binders().size(), 72);
            for (int i = 0; i < ApplicationSettingsController::UnitBinderCount; ++i)
                QVERIFY(controller.unitBinder(ApplicationSettingsController::UnitBinder(i)));
        });
    }

    // One row for each widget, so a failure names the widget whose value was not restored.
    void cancelRestoresWhatAnEditChanged_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("changesAtOnce");
        for (const EditableWidget &widget : kEditableWidgets)
            QTest::newRow(widget.name) << QString(widget.name) << widget.changesAtOnce;
    }
    // Takes three snapshots around a single edit. The one during the dialog shows whether the edit
    // reached the settings, and the one after it shows whether Cancel undid it.
    void cancelRestoresWhatAnEditChanged()
    {
        QFETCH(QString, name);
        QFETCH(bool, changesAtOnce);
        PreferencesFixture f;
        // The database path field is shown only while this option is on, and the table edits that
        // field too. The option is set before the first snapshot so that it counts as part of the
        // state to restore.
        f.global->setOption(OrvexOption::AllowDatabasePathOverload, true);
        const QStringList before = snapshot(*f.global, f.host.design);
        QStringList during;
        const int result = f.run([&](ApplicationSettingsController &, applicationSettingsDlg &dialog) {
            edit(dialog, f.prompts, name);
            // Taken before the Cancel click, which puts the old values back.
            during = snapshot(*f.global, f.host.design);
            dialog.buttonCancel->click();
        });
        QCOMPARE(result, int(QDialog::Rejected));
        // Without this check the test would pass for an edit that did nothing at all, since the
        // settings would then equal the first snapshot anyway.
        if (changesAtOnce)
            QVERIFY2(during != before, "the edit changed nothing");
        else
            QCOMPARE(during, before);
        QCOMPARE(snapshot(*f.global, f.host.design), before);
        // The restored text alone is not enough: the column set keeps a parsed list of its own,
        // which must have been rebuilt from that text.
        QCOMPARE(f.host.columns->displayedColumns(), listedColumns(f.global->simDisplayList));
    }

    // The edits pile up in table order, and a later one may overwrite an earlier one, as the unit
    // presets do with the unit boxes. A single Cancel has to undo the whole pile, not just the
    // last change to each value.
    void cancelAfterEditingEverythingRestoresEverything()
    {
        PreferencesFixture f;
        f.global->setOption(OrvexOption::AllowDatabasePathOverload, true);
        const QStringList before = snapshot(*f.global, f.host.design);
        f.run([&](ApplicationSettingsController &, applicationSettingsDlg &dialog) {
            for (const EditableWidget &widget : kEditableWidgets)
                edit(dialog, f.prompts, widget.name);
            dialog.buttonCancel->click();
        });
        QCOMPARE(snapshot(*f.global, f.host.design), before);
    }

    void closingTheControllerRestoresAndKeepsItOpen()
    {
        PreferencesFixture f;
        const bool before = f.global->useLongColumnNames;
        f.run([&](ApplicationSettingsController &controller, applicationSettingsDlg &dialog) {
            dialog.summaryUseLongColumnNamesCheck->click();
            QCOMPARE(f.global->useLongColumnNames, !before);
            // The event is sent directly instead of calling close(), so that its accepted flag can
            // be read afterwards. A new event starts out accepted; finding it unaccepted means the
            // controller turned the close down.
            QCloseEvent event;
            QCoreApplication::sendEvent(&controller, &event);
            QVERIFY(!event.isAccepted());
            QCOMPARE(f.global->useLongColumnNames, before);
            // The binders are gone as soon as the close is handled, although the dialog itself has
            // not been ended yet.
            QVERIFY(controller.binders().isEmpty());
        });
    }

    void okWithoutEditsChangesNothing()
    {
        PreferencesFixture f;
        // Values that the widgets show rounded, or cannot show at all.
        f.global->minCdVelocity_mps = 3.14159265358979;
        // A velocity shows two decimals, so writing the shown text back on OK would lose the rest;
        // the 17-digit snapshot would reveal it.
        f.global->minStableVelocity = 13.411111111;
        f.global->renderOptions.sGraphGridOpacity = 0.123456789;
        f.global->renderOptions.penWidth.setValueWithUnit(0.333333333, QzanCoordinate::UnitMm);
        // 1022 is 0x3FE: bit 0, the heading switch, is clear and the nine bits above it are set.
        // OK has to keep those nine as well.
        f.global->renderOptions.sideViewItems = 1022; // headings off
        // The frequency is stored as the index of a box's entry. This 9 has to survive OK whatever
        // the box shows for it.
        f.global->aeu_tcoAutoEngineUpdateFrequency = 9;
        f.global->altitudeUnit = 0; // not offered for altitudes
        // The box offers just the Orvex and the Barrowman method, so this third one has no entry,
        // and OK must not replace it with the entry that happens to be current.
        f.host.design.setCpSimFlags(CPMethod::Cutout);
        const QStringList before = snapshot(*f.global, f.host.design);
        const int result = f.run([](ApplicationSettingsController &, applicationSettingsDlg &dialog) {
            // The side view's group follows the cleared bit 0, while the base view's group still
            // has the default, which is on.
            QVERIFY(!dialog.roSideViewHeadingGroup->isChecked());
            QVERIFY(dialog.roBaseViewHeadingGroup->isChecked());
            dialog.buttonOk->click();
        });
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(snapshot(*f.global, f.host.design), before);
    }

    // Every number field refuses a text that is not a number on OK: the dialog stays open with the
    // field named and shown, and the settings keep their values.
    void everyNumberFieldRefusesText_data()
    {
        QTest::addColumn<QString>("typed");
        // The quotes make blanks visible in the row's name, as in "1 000".
        for (const QString &text : kTextsThatAreNoNumbers)
            QTest::addRow("\"%s\"", qPrintable(text)) << text;
    }
    // Spoils one field at a time: the text is put in, OK has to refuse it, and the old text goes
    // back before the next field's turn. Each refusal can thus come from one field alone.
    void everyNumberFieldRefusesText()
    {
        QFETCH(QString, typed);
        PreferencesFixture f;
        const QStringList before = snapshot(*f.global, f.host.design);
        // Counts the fields done and, as each of them must raise exactly one message, also the
        // messages already dealt with.
        int checked = 0;
        f.run([&](ApplicationSettingsController &, applicationSettingsDlg &dialog) {
            dialog.show();
            const QList<QLineEdit *> fields = numberFields(&dialog);
            // A lower bound, so that the loop cannot pass by finding few fields or none.
            QVERIFY(fields.size() >= 8);
            for (QLineEdit *field : fields) {
                const QString shown = field->text();
                const QString name = field->objectName();
                field->setText(typed);
                // setText does not raise editingFinished, so the signal is sent as if the user had
                // left the field.
                emit field->editingFinished();
                dialog.buttonOk->click();
                QVERIFY2(dialog.isVisible(), qPrintable(name));
                // Skips the messages of earlier fields: for the third field checked is 2, and
                // exactly one message must remain after the first two.
                const QStringList messages = f.prompts.texts("message").mid(checked);
                QVERIFY2(messages.size() == 1, qPrintable(name + ": " + messages.join(" | ")));
                QVERIFY2(refusesText(messages.first(), typed), qPrintable(name + ": " + messages.first()));
                // The refusal has to turn to the tab that holds the field, wherever the previous
                // field left the dialog.
                QVERIFY2(dialog.settingsTabs->currentWidget()->isAncestorOf(field), qPrintable(name));
                QVERIFY2(isMarkedRefused(field), qPrintable(name));
                // One picture is enough for the whole test: the first field with this one text.
                if (checked == 0 && typed == QLatin1String("1 000"))
                    QVERIFY(dialog.grab().save(QCoreApplication::applicationDirPath() + "/Preferences-refused.png"));
                // Left in place, the bad text would make the next OK refuse this field as well,
                // and the count of messages would no longer fit.
                field->setText(shown);
                emit field->editingFinished();
                ++checked;
            }
            // With every field back to its old text, nothing is left to refuse and OK closes the
            // dialog.
            dialog.buttonOk->click();
            QVERIFY(!dialog.isVisible());
        });
        // Checked outside the callback too, so the test fails if the callback never got through
        // the fields.
        QVERIFY(checked >= 8);
        // The fields got their shown, possibly rounded texts back, and the stored values must
        // still be exact.
        QCOMPARE(snapshot(*f.global, f.host.design), before);
    }

    // The grid and graph opacities take only 0 to 1: a number outside is refused on OK, naming the
    // field and the range (5 or 1000 were stored).
    void opacitiesTakeZeroToOne_data()
    {
        QTest::addColumn<QString>("typed");
        for (const QString &text : kOpacitiesOutsideTheRange)
            QTest::addRow("%s", qPrintable(text)) << text;
    }
    void opacitiesTakeZeroToOne()
    {
        QFETCH(QString, typed);
        PreferencesFixture f;
        const QStringList before = snapshot(*f.global, f.host.design);
        int checked = 0;
        f.run([&](ApplicationSettingsController &, applicationSettingsDlg &dialog) {
            dialog.show();
            // The function takes a new snapshot at each call, so the shared check can read the
            // settings at any moment while the dialog is open.
            const OpenDialog open{&dialog, dialog.buttonOk,
                                  [&f] { return snapshot(*f.global, f.host.design).join('\n').toUtf8(); }, nullptr};
            // The shared check counts the fields it has dealt with in checked, which the
            // comparison after the run relies on.
            checkOpacitiesAreRefused(open, {dialog.roSGraphGridOpacityEdit, dialog.roSGraphOpacityEdit}, typed,
                                     f.prompts, checked);
            dialog.buttonOk->click();
            QVERIFY(!dialog.isVisible());
        });
        // One for the grid opacity and one for the graph opacity.
        QCOMPARE(checked, 2);
        QCOMPARE(snapshot(*f.global, f.host.design), before);
    }

    // The 3-D view's mesh resolutions take what the view draws, the curve 2 to 500 and the others 3 to
    // 700: a number outside is refused on OK, naming the field and its range (-5 and 100000 were
    // stored, and the view drew its defaults instead).
    void resolutionsTakeWhatTheViewDraws_data()
    {
        QTest::addColumn<QString>("typed");
        for (const QString &text : kResolutionsOutsideTheRanges)
            QTest::addRow("%s", qPrintable(text)) << text;
    }
    void resolutionsTakeWhatTheViewDraws()
    {
        QFETCH(QString, typed);
        PreferencesFixture f;
        const QStringList before = snapshot(*f.global, f.host.design);
        int checked = 0;
        f.run([&](ApplicationSettingsController &, applicationSettingsDlg &dialog) {
            dialog.show();
            const OpenDialog open{&dialog, dialog.buttonOk,
                                  [&f] { return snapshot(*f.global, f.host.design).join('\n').toUtf8(); }, nullptr};
            // Only the row for -5 passes a name for a picture; the other rows pass an empty one.
            checkResolutionsAreRefused(open, typed, f.prompts, checked,
                                       typed == QLatin1String("-5") ? QStringLiteral("Preferences-resolution-refused")
                                                                    : QString());
            // The prompts are scripted, so no message box was on screen. One is built from the
            // recorded title and text for the picture's sake.
            if (typed == QLatin1String("-5") && !f.prompts.texts("message").isEmpty()) {
                QMessageBox box(QMessageBox::Critical, f.prompts.titles().first(), f.prompts.texts("message").first());
                box.show();
                // Grabbing waits until the window system has exposed the box, so that the picture
                // shows it drawn.
                QVERIFY(QTest::qWaitForWindowExposed(&box));
                QVERIFY(box.grab().save(screenshotIn(QStringLiteral("Preferences-resolution-message"))));
            }
            dialog.buttonOk->click();
            QVERIFY(!dialog.isVisible());
        });
        // The curve, filter, radial and circumferential resolutions, each refused once.
        QCOMPARE(checked, 4);
        QCOMPARE(snapshot(*f.global, f.host.design), before);
    }

    // Velocities stored in m/s show with the two decimals of a flight's velocities in any unit:
    // the default 13.411 m/s (30 MPH rounded to 3 decimals) is 30.00 MPH, not 29.9996.
    void velocitiesShowTheDigitsOfTheirUnit_data()
    {
        // Velocity codes: 0 is ft/s, 1 MPH, 2 m/s and 3 KPH.
        QTest::addColumn<int>("unit");
        QTest::addColumn<double>("stored");
        QTest::addColumn<QString>("shown");
        // The expected text is worked out with the unit's factor: 13.411 / 0.44704 is about
        // 29.99955, which two decimals turn into 30.00.
        QTest::newRow("MPH") << 1 << 13.411 << QString::number(13.411 / 0.44704, 'f', 2);
        QTest::newRow("m/s") << 2 << 13.411 << "13.41";
        // 13.1064 / 0.3048 is 43, shown as 43.00.
        QTest::newRow("ft/s") << 0 << 13.1064 << QString::number(13.1064 / 0.3048, 'f', 2);
        // 13.411 * 3.6 is 48.2796, shown as 48.28.
        QTest::newRow("KPH") << 3 << 13.411 << QString::number(13.411 * 3.6, 'f', 2);
    }
    void velocitiesShowTheDigitsOfTheirUnit()
    {
        QFETCH(int, unit);
        QFETCH(double, stored);
        QFETCH(QString, shown);
        PreferencesFixture f;
        f.global->velocityUnit = unit;
        // Both velocities get the same value, so one expected text serves both fields.
        f.global->minStableVelocity = stored;
        f.global->minCdVelocity_mps = stored;
        QStringList texts;
        f.run([&](ApplicationSettingsController &, applicationSettingsDlg &dialog) {
            texts << dialog.simMinStableVelocityEdit->text() << dialog.simMinCdVelcoityEdit->text();
            dialog.buttonOk->click();
        });
        QCOMPARE(texts, (QStringList{shown, shown}));
        // Shown rounded, kept exact.
        QCOMPARE(f.global->minStableVelocity, stored);
    }

    void okKeepsTheEditsInTheirStoredUnits()
    {
        PreferencesFixture f;
        f.global->velocityUnit = 0; // ft/s
        f.run([&](ApplicationSettingsController &, applicationSettingsDlg &dialog) {
            // Two ways for a number to arrive: this one is typed and followed by editingFinished,
            // while the next two are set without that signal, so OK has to read the fields itself.
            typeInto(dialog.simMinCdVelcoityEdit, "10");
            dialog.simMinStableVelocityEdit->setText("50");
            dialog.mruLimitEdit->setText("4");
            dialog.rocket_cpsim_combo->setCurrentIndex(1);
            // setCurrentIndex does not raise activated, which a user's choice would, so it is sent
            // by hand.
            emit dialog.rocket_cpsim_combo->activated(1);
            dialog.buttonOk->click();
        });
        // Typed in ft/s and stored in m/s: 10 becomes 3.048, and 50 becomes 15.24.
        QCOMPARE(f.global->minCdVelocity_mps, 10 * 0.3048);
        QCOMPARE(f.global->minStableVelocity, 50 * 0.3048);
        QCOMPARE(f.global->mruLimit, 4);
        QCOMPARE(f.host.design.cpSimFlags(), int32_t(CPMethod::Barrowman));
    }

    void headingSwitchesWriteOnlyTheirBit_data()
    {
        QTest::addColumn<uint32_t>("side");
        QTest::addColumn<uint32_t>("base");
        // Bit 0 is the heading switch, and the other set bits stand for items the group must not
        // touch. The two rows differ in that bit alone, so the switch is tried in both directions.
        QTest::newRow("both on") << 0x4FFFu << 0x0C0Fu;
        QTest::newRow("both off") << 0x4FFEu << 0x0C0Eu;
    }
    void headingSwitchesWriteOnlyTheirBit()
    {
        QFETCH(uint32_t, side);
        QFETCH(uint32_t, base);
        PreferencesFixture f;
        f.global->renderOptions.sideViewItems = side;
        f.global->renderOptions.baseViewItems = base;
        f.run([](ApplicationSettingsController &, applicationSettingsDlg &dialog) {
            dialog.roSideViewHeadingGroup->setChecked(!dialog.roSideViewHeadingGroup->isChecked());
            dialog.roBaseViewHeadingGroup->setChecked(!dialog.roBaseViewHeadingGroup->isChecked());
            dialog.buttonOk->click();
        });
        // Flipping the lowest bit is the only change allowed: 0x4FFF becomes 0x4FFE, and 0x0C0E
        // becomes 0x0C0F.
        QCOMPARE(f.global->renderOptions.sideViewItems, side ^ 1u);
        QCOMPARE(f.global->renderOptions.baseViewItems, base ^ 1u);
    }

    void stabilityMethodOfTheDesign()
    {
        PreferencesFixture f;
        // Set before the run, because the dialog takes its starting entry from the design when it
        // opens.
        f.host.design.setCpSimFlags(CPMethod::Barrowman);
        f.run([&](ApplicationSettingsController &, applicationSettingsDlg &dialog) {
            QComboBox *combo = dialog.rocket_cpsim_combo;
            QCOMPARE(combo->count(), 2);
            QCOMPARE(combo->itemText(0), QString("Use the orvex stability equations in simulations."));
            QCOMPARE(combo->itemText(1), QString("Use the Barrowman stability equations in simulations."));
            QCOMPARE(combo->currentIndex(), 1);
            showPageOf(dialog, combo);
            // The key moves from entry 1 to entry 0, and the design has the new method at once,
            // before any OK; Cancel then has to bring Barrowman back.
            QTest::keyClick(combo, Qt::Key_Up);
            QCOMPARE(f.host.design.cpSimFlags(), int32_t(CPMethod::Orvex));
            dialog.buttonCancel->click();
        });
        QCOMPARE(f.host.design.cpSimFlags(), int32_t(CPMethod::Barrowman));
    }

    void unitPresets_data()
    {
        QTest::addColumn<int>("row");
        for (int row = 0; row < int(std::size(kUnitPresetRows)); ++row)
            QTest::newRow(kUnitPresetRows[row].name) << row;
    }
    void unitPresets()
    {
        QFETCH(int, row);
        const UnitPresetRow &expected = kUnitPresetRows[row];
        PreferencesFixture f;
        f.run([&](ApplicationSettingsController &, applicationSettingsDlg &dialog) {
            // Both presets are clicked in turn. Their codes differ in every row, so whatever the
            // setting was at first, at least one of the clicks has to change it.
            dialog.unitsDefaultEnglish->click();
            QCOMPARE((*f.global).*expected.unit, int32_t(expected.english));
            dialog.unitsDefaultMetric->click();
            QCOMPARE((*f.global).*expected.unit, int32_t(expected.metric));
            dialog.buttonOk->click();
        });
        QCOMPARE((*f.global).*expected.unit, int32_t(expected.metric));
    }

    void unitPresetShowsItsUnitInTheCombo()
    {
        PreferencesFixture f;
        f.run([&](ApplicationSettingsController &, applicationSettingsDlg &dialog) {
            // Beyond the stored codes, the boxes have to follow the preset, or they would go on
            // showing the units from before the click.
            dialog.unitsDefaultMetric->click();
            QCOMPARE(dialog.unitsULengthCombo->currentText(), QString("cm"));
            QCOMPARE(dialog.unitsUWindSpeedCombo->currentText(), QString("KPH"));
        });
    }

    void resolutionPresets_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QList<int>>("resolutions"); // curve, filter, radial, circumferential
        // The medium preset doubles the low values, and the high one triples the medium: the
        // filter goes from 15 to 30 to 90.
        QTest::newRow("low") << "vtkLowResBtn" << QList<int>{5, 15, 5, 10};
        QTest::newRow("medium") << "vtkMedResBtn" << QList<int>{10, 30, 10, 20};
        QTest::newRow("high") << "vtkHighResBtn" << QList<int>{30, 90, 30, 60};
    }
    void resolutionPresets()
    {
        QFETCH(QString, button);
        QFETCH(QList<int>, resolutions);
        PreferencesFixture f;
        CRender3DOptions &options = f.global->render3DOptions;
        // 7 occurs in no preset, so a resolution the button failed to set would stand out in the
        // comparison.
        options.extrusionCurveResolution = 7;
        options.extrusionFilterResolution = 7;
        options.radialResolution = 7;
        options.circumferentialResolution = 7;
        f.run([&](ApplicationSettingsController &, applicationSettingsDlg &dialog) {
            dialog.findChild<QPushButton *>(button)->click();
            // The preset buttons leave the stored values alone until OK, so the click by itself
            // would not be enough.
            dialog.buttonOk->click();
        });
        // The same order as in the data rows: curve, filter, radial, circumferential.
        QCOMPARE(QList<int>({options.extrusionCurveResolution, options.extrusionFilterResolution,
                             options.radialResolution, options.circumferentialResolution}),
                 resolutions);
    }

    void columnListsShowTheDisplayList()
    {
        PreferencesFixture f;
        f.global->simDisplayList = "4|0|2";
        // The column set read its text when the fixture was built, so a text changed later has to
        // be applied before the dialog opens.
        f.host.columns->applyDisplayList();
        f.run([&](ApplicationSettingsController &, applicationSettingsDlg &dialog) {
            QCOMPARE(texts(dialog.summaryDisplayList), QStringList({"Column 4", "Column 0", "Column 2"}));
            // 29 columns less the three displayed. These stay in column order with 0, 2 and 4 left
            // out, so the entries begin 1, 3, 5 and the third is Column 5.
            QCOMPARE(dialog.summaryAvailableList->count(), 26);
            QCOMPARE(dialog.summaryAvailableList->item(0)->text(), QString("Column 1"));
            QCOMPARE(dialog.summaryAvailableList->item(2)->text(), QString("Column 5"));
        });
    }

    // A header with a line break and its unit is one entry, and is added and removed as one.
    void aHeaderOnTwoLinesIsOneEntry()
    {
        PreferencesFixture f;
        // Replaces the fixture's 29 columns with three, over the same settings text.
        f.host.columns = std::make_unique<DisplayListColumns>(
            QVector<DisplayListColumns::Column>{{"Simulation", "Sim."}, {"Engine diameter(s) \n mm", "Dia."},
                                                {"Results", "Res."}},
            &f.global->simDisplayList);
        f.global->simDisplayList = "1";
        f.host.columns->applyDisplayList();
        f.run([&](ApplicationSettingsController &, applicationSettingsDlg &dialog) {
            // The blanks and the line break in the name shrink to a single blank.
            QCOMPARE(texts(dialog.summaryDisplayList), QStringList{"Engine diameter(s) mm"});
            QCOMPARE(texts(dialog.summaryAvailableList), QStringList({"Simulation", "Results"}));
            dialog.summaryDisplayList->item(0)->setSelected(true);
            dialog.summaryRemoveColumnsBtn->click();
            QCOMPARE(f.global->simDisplayList, QString());
            // The removed column returns to its place by number, between 0 and 2, and not to the
            // end.
            QCOMPARE(texts(dialog.summaryAvailableList),
                     QStringList({"Simulation", "Engine diameter(s) mm", "Results"}));
            dialog.summaryAvailableList->item(1)->setSelected(true);
            dialog.summaryAddColumnsBtn->click();
            // The settings hold the column's number, so the entry has to lead back to column 1
            // although its text differs from the column's name.
            QCOMPARE(f.global->simDisplayList, QString("1"));
            dialog.buttonOk->click();
        });
    }

    void addingAndRemovingColumns_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("action"); // "add" or "remove"
        QTest::addColumn<QString>("item");   // the item selected, empty for none
        QTest::addColumn<QString>("expected");
        // An added column goes to the end and the list is not sorted: 4, 0 and then 7.
        QTest::newRow("add at the end") << "4|0" << "add" << "Column 7" << "4|0|7";
        QTest::newRow("add to an empty list") << "" << "add" << "Column 3" << "3";
        QTest::newRow("add nothing selected") << "4|0" << "add" << "" << "4|0";
        QTest::newRow("remove keeps the order") << "4|0|9" << "remove" << "Column 0" << "4|9";
        QTest::newRow("remove the last") << "5" << "remove" << "Column 5" << "";
        QTest::newRow("remove nothing selected") << "4|0" << "remove" << "" << "4|0";
    }
    void addingAndRemovingColumns()
    {
        QFETCH(QString, list);
        QFETCH(QString, action);
        QFETCH(QString, item);
        QFETCH(QString, expected);
        PreferencesFixture f;
        f.global->simDisplayList = list;
        f.host.columns->applyDisplayList();
        f.run([&](ApplicationSettingsController &, applicationSettingsDlg &dialog) {
            // Adding takes its entry from the available list, removing from the displayed one.
            QListWidget *from = action == "add" ? dialog.summaryAvailableList : dialog.summaryDisplayList;
            if (!item.isEmpty())
                from->findItems(item, Qt::MatchExactly).first()->setSelected(true);
            (action == "add" ? dialog.summaryAddColumnsBtn : dialog.summaryRemoveColumnsBtn)->click();
            // Checked before OK: the click itself rewrites the settings text and rebuilds the
            // column set's list.
            QCOMPARE(f.global->simDisplayList, expected);
            QCOMPARE(f.host.columns->displayedColumns(), listedColumns(expected));
            QCOMPARE(dialog.summaryDisplayList->count(), listedColumns(expected).size());
            // Every column is in one of the two lists: with "4|0|7" displayed, 3 are on one side
            // and 26 on the other.
            QCOMPARE(dialog.summaryAvailableList->count(), 29 - listedColumns(expected).size());
            dialog.buttonOk->click();
        });
        QCOMPARE(f.global->simDisplayList, expected);
    }

    void cancelReappliesTheRestoredColumnList()
    {
        PreferencesFixture f;
        f.global->simDisplayList = "1|2";
        f.host.columns->applyDisplayList();
        f.run([&](ApplicationSettingsController &, applicationSettingsDlg &dialog) {
            // Columns 1 and 2 are displayed, so the first available entry is Column 0, which then
            // joins the end of the list.
            dialog.summaryAvailableList->item(0)->setSelected(true);
            dialog.summaryAddColumnsBtn->click();
            QCOMPARE(f.host.columns->displayedColumns(), QList<int>({1, 2, 0}));
            dialog.buttonCancel->click();
        });
        QCOMPARE(f.global->simDisplayList, QString("1|2"));
        QCOMPARE(f.host.columns->displayedColumns(), QList<int>({1, 2}));
        // The mark of the added column has to go as well, not just its place in the list.
        QVERIFY(!f.host.columns->isDisplayed(0));
    }

    // The dialog must edit the text that the column set hands out, not one fixed setting. Here the
    // set works on the recommended motors' text, and the simulation text has to stay as it is.
    void theColumnSetsOwnListIsEdited()
    {
        PreferencesFixture f;
        f.global->simDisplayList = "1|2";
        f.global->recMotorsDisplayList = "27|2";
        // The new set reads its text as it is built, so no separate call is needed; the text must
        // be filled in before this line.
        f.host.columns = std::make_unique<DisplayListColumns>(testColumns(), &f.global->recMotorsDisplayList);
        f.run([&](ApplicationSettingsController &, applicationSettingsDlg &dialog) {
            QCOMPARE(texts(dialog.summaryDisplayList), QStringList({"Column 27", "Column 2"}));
            dialog.summaryDisplayList->item(1)->setSelected(true);
            dialog.summaryRemoveColumnsBtn->click();
            QCOMPARE(f.global->recMotorsDisplayList, QString("27"));
            dialog.buttonCancel->click();
        });
        QCOMPARE(f.global->recMotorsDisplayList, QString("27|2"));
        QCOMPARE(f.global->simDisplayList, QString("1|2"));
    }

    void databasePathRowFollowsItsOption()
    {
        PreferencesFixture f;
        f.global->setOption(OrvexOption::AllowDatabasePathOverload, false);
        f.run([&](ApplicationSettingsController &, applicationSettingsDlg &dialog) {
            // A widget on a tab that is not current counts as not visible, so without this the
            // three checks for hidden widgets would pass whatever the option is.
            dialog.settingsTabs->setCurrentWidget(dialog.miscPage);
            QVERIFY(!dialog.DatabasePathEdit->isVisible());
            QVERIFY(!dialog.DatabasePathLabel->isVisible());
            QVERIFY(!dialog.BrowseForDatabasePathBtn->isVisible());
            // The row has to appear with the click itself, while the dialog is still open.
            dialog.AllowDatabasePathOverloadCheck->click();
            QVERIFY(f.global->option(OrvexOption::AllowDatabasePathOverload));
            QVERIFY(dialog.DatabasePathEdit->isVisible());
            QVERIFY(dialog.DatabasePathLabel->isVisible());
            QVERIFY(dialog.BrowseForDatabasePathBtn->isVisible());
        });
    }

    void automaticUpdateRowsFollowTheirSwitch()
    {
        PreferencesFixture f;
        f.global->aeu_tcoEnableAutoEngineUpdateCheck = false;
        f.run([&](ApplicationSettingsController &, applicationSettingsDlg &dialog) {
            // As with the database path, the tab must be current for isVisible to tell anything
            // about the rows.
            dialog.settingsTabs->setCurrentWidget(dialog.autoEngineUpdate);
            const QList<QWidget *> rows{dialog.aeu_tcoCheckingFrequencyComboBox,
                                        dialog.aeu_tcoAutoEngineUpdateWarningLabel,
                                        dialog.aeu_tcoCheckingFrequencyLabel,
                                        dialog.aeu_tcoCertifiedEnginesFilterCheck};
            // All four are hidden with the switch off, so that their showing up after the click
            // can come from the click alone.
            for (QWidget *row : rows)
                QVERIFY(!row->isVisible());
            dialog.aeu_tcoEnableAutoEngineUpdateCheck->click();
            for (QWidget *row : rows)
                QVERIFY(row->isVisible());
        });
    }

    void updateFrequencyIsTheEntryIndex()
    {
        PreferencesFixture f;
        f.global->aeu_tcoAutoEngineUpdateFrequency = 2;
        f.run([&](ApplicationSettingsController &, applicationSettingsDlg &dialog) {
            QComboBox *combo = dialog.aeu_tcoCheckingFrequencyComboBox;
            QCOMPARE(combo->currentText(), QString("Month"));
            showPageOf(dialog, combo);
            // Three steps down from index 2, "Month", end at index 5, "Year", and that index is
            // what OK stores.
            for (int i = 0; i < 3; ++i)
                QTest::keyClick(combo, Qt::Key_Down);
            QCOMPARE(combo->currentText(), QString("Year"));
            dialog.buttonOk->click();
        });
        QCOMPARE(f.global->aeu_tcoAutoEngineUpdateFrequency, 5);
    }

    void browsingSetsTheDatabasePath()
    {
        PreferencesFixture f;
        f.global->databasePath = "./Data";
        // The answers are used up in this order: the first browse is cancelled, the second gets a
        // folder.
        f.prompts.cancel();
        f.prompts.answer(QString("/srv/orvex-databases"));
        f.run([&](ApplicationSettingsController &, applicationSettingsDlg &dialog) {
            dialog.BrowseForDatabasePathBtn->click();
            // A cancelled choice leaves the field's text alone instead of emptying it.
            QCOMPARE(dialog.DatabasePathEdit->text(), QString("./Data"));
            dialog.BrowseForDatabasePathBtn->click();
            QCOMPARE(dialog.DatabasePathEdit->text(), QString("/srv/orvex-databases"));
            dialog.buttonOk->click();
        });
        QCOMPARE(f.global->databasePath, QString("/srv/orvex-databases"));
        const ScriptedPrompts::Call &call = f.prompts.calls().last();
        QCOMPARE(call.kind, QString("existingDirectory"));
        QCOMPARE(call.title, QString("Choose the folder that contains the Orvex database files."));
        // The second choice was offered the old path to start from, which also shows that the
        // cancelled one did not disturb it.
        QCOMPARE(call.text, QString("./Data"));
    }

    void helpAndWhatsThis()
    {
        PreferencesFixture f;
        bool whatsThisMode = false;
        f.run([&](ApplicationSettingsController &, applicationSettingsDlg &dialog) {
            dialog.buttonHelp->click();
            dialog.whatsThisButton->click();
            // Read while the dialog is open and checked after the run, once the mode has been left
            // again.
            whatsThisMode = QWhatsThis::inWhatsThisMode();
            // The mode belongs to the whole application and would outlast the dialog, taking the
            // next click for itself.
            QWhatsThis::leaveWhatsThisMode();
        });
        QCOMPARE(f.host.helpPages, QStringList{"SettingsOverview"});
        QVERIFY(whatsThisMode);
    }

    void forcedMotorUpdateRunsWithTheForceFlag()
    {
        PreferencesFixture f;
        f.run([&](ApplicationSettingsController &, applicationSettingsDlg &dialog) {
            dialog.aeu_tcoForceAutoEngineUpdateButton->click();
        });
        // The recording global notes the flag at the moment of the call, so a single true means
        // one update, run with the flag set.
        QCOMPARE(f.global->forcedUpdates, QList<bool>{true});
        // The flag has to be taken back afterwards, or later updates would be forced too.
        QVERIFY(!f.global->forceEngineUpdate);
    }

    void screenshotOfEveryTab()
    {
        PreferencesFixture f;
        f.run([&](ApplicationSettingsController &, applicationSettingsDlg &dialog) {
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            for (int i = 0; i < dialog.settingsTabs->count(); ++i) {
                dialog.settingsTabs->setCurrentIndex(i);
                // The index and the page's name go into the file name, so the pictures sort in tab
                // order and none overwrites another.
                const QString path = QStringLiteral("%1/Preferences-%2-%3.png")
                                         .arg(QCoreApplication::applicationDirPath())
                                         .arg(i)
                                         .arg(dialog.settingsTabs->widget(i)->objectName());
                QVERIFY(dialog.grab().save(path));
            }
        });
    }
};

// The include after this line brings in the meta-object code; a Q_OBJECT class defined in a source
// file needs it there, after the class.
ORVEX_TEST(TestApplicationSettingsController)
#include "tst_ApplicationSettingsController.moc"
