/*
 * Runs the named presets controller on a presets file in a test folder and checks what a save, a
 * removal or a choice leaves in the file, in the controller's name and in the target's settings.
 * WindOwner plays the window that owns the controller: its handler of GUI_to_Value puts the typed
 * name into the controller, so typedName has to be set before a save or a removal starts. Where a
 * real dialog opens, the call that opens it blocks until the dialog closes, so a ModalDriver must
 * exist before that call.
 */
#include "DatabaseFixture.h"
#include "common/ModalDriver.h"
#include "common/ScriptedPrompts.h"
#include "common/TestMain.h"

#include "dbtools/COXDatabaseTable.h"
#include "dbtools/CPresetsDatabaseController.h"
#include "dbtools/OXDatabaseSelect.h"
#include "foundation/widgets/QzanDialogPrompts.h"
#include "simulation/SimulationDefinition.h"

#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// The owner of a wind presets controller: its name edit and the settings it edits.
struct WindOwner
{
    // Members are built in this order and destroyed in reverse, so the fixture and the target
    // outlive the controller, which holds on to the target it is given below.
    DatabaseFixture f;
    SimulationDefinition target;
    CPresetsDatabaseController presets;
    QString typedName;
    int guiToValue = 0;

    // The handler captures this, so it works on the typedName and guiToValue of this very object;
    // the connection ends when presets, its sender, is destroyed. The counter lets a test tell
    // whether the controller asked for the typed name.
    WindOwner()
    {
        presets.setPresetKind(nullptr, "WindDatabase", &target);
        QObject::connect(&presets, &CPresetsDatabaseController::GUI_to_Value, [this] {
            ++guiToValue;
            presets.name() = typedName;
        });
    }

    // Row 0 is assigned whatever the count is; the count decides what a save writes. Count 0 gives
    // the data 0, and count 1 with 100, 3 and 90 gives 1|100|3|90.
    void setWind(int count, double altitudeM, double speedMs, double directionDeg)
    {
        target.windTable.clear();
        target.windTable.setCount(count);
        target.windTable.altitudeM[0] = altitudeM;
        target.windTable.speedMs[0] = speedMs;
        target.windTable.directionDeg[0] = directionDeg;
    }

    // Sets the edit first: savePresetData emits GUI_to_Value, whose handler copies typedName into
    // the controller. A name assigned to presets.name() beforehand would be overwritten by that
    // handler.
    void save(const QString &name)
    {
        typedName = name;
        presets.savePresetData();
    }

    // What another window does to the presets file: it deletes the first preset.
    void deleteTheFirstElsewhere()
    {
        // A second COXDatabase on the same file goes past the controller's own one. Record numbers
        // start at 1 and new presets go first: after saves of Calm and Breezy, record 1 is Breezy,
        // and its deletion moves Calm up from record 2 to record 1.
        COXDatabase other(f.path("WINDDATA.CSV"));
        QVERIFY(other.open(true));
        QVERIFY(other.deleteRecord(1));
    }
};

} // namespace

// Named presets of launch sites, wind tables and uncertainty sets.
class TestCPresetsDatabaseController : public QObject
{
    Q_OBJECT
private slots:
    void kinds_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("kindName");
        QTest::newRow("launch site") << "LaunchSiteDatabase" << "Orvex launch site" << "Launch site";
        QTest::newRow("wind table") << "WindDatabase" << "Orvex wind table" << "Wind table";
        QTest::newRow("uncertainty set") << "UncertaintyDatabase" << "Orvex uncertainty set" << "Uncertainty set";
        // A setting without a preset kind leaves the title and the kind name empty, but the
        // database file must still be the one of that setting, since kinds() compares it for this
        // row too.
        QTest::newRow("no kind") << "GraphDatabase" << "" << "";
    }

    void kinds()
    {
        QFETCH(QString, setting);
        QFETCH(QString, title);
        QFETCH(QString, kindName);
        DatabaseFixture f;
        SimulationDefinition target;
        CPresetsDatabaseController presets;
        presets.setPresetKind(nullptr, setting, &target);
        QCOMPARE(presets.title(), title);
        QCOMPARE(presets.kindName(), kindName);
        QCOMPARE(presets.presetsDatabase().fileName(), f.path(f.global.databaseName(setting)));
    }

    // A new preset goes in directly below the header, so the file lists the last save first. A
    // wind table takes a single field, its numbers parted by bars, because a comma would end the
    // field.
    void threeSavesNewestFirst()
    {
        WindOwner o;
        ScriptedPrompts prompts;
        o.setWind(0, 0, 0, 0);
        o.save("Calm");
        o.setWind(1, 100, 3, 90);
        o.save("Breezy");
        o.setWind(1, 50, 8.5, 270);
        o.save("Gusty");
        QCOMPARE(o.f.read("WINDDATA.CSV"), QByteArray("Name,Data\nGusty,1|50|8.5|270\nBreezy,1|100|3|90\nCalm,0\n"));
        // One GUI_to_Value for each save, and no question, since the three names differ.
        QCOMPARE(o.guiToValue, 3);
        QVERIFY(prompts.calls().isEmpty());
    }

    // Saving a name that another preset holds in other letters asks to replace it. When another window
    // deletes the preset before it while the question is open, the preset replaces its own record in
    // the file as it is then, after the changed-file question.
    void sameNameInOtherCaseAsksToReplace_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("changedFileChoice"); // -1: nothing changed the file
        QTest::addColumn<QByteArray>("file");
        // The replaced record stays in its place, second here, and takes the new spelling; a new
        // preset would have gone to the top.
        QTest::newRow("yes keeps the last spelling") << int(QzanPromptService::Yes) << -1
                                                     << QByteArray("Name,Data\nBreezy,0\nCALM,1|10|2|45\n");
        QTest::newRow("no writes nothing") << int(QzanPromptService::No) << -1
                                           << QByteArray("Name,Data\nBreezy,0\nCalm,0\n");
        // Before the third save the file holds Breezy as record 1 and Calm as record 2. The
        // deletion during the question leaves Calm as record 1, so a write to the old number 2
        // would miss it.
        QTest::newRow("yes, the file changed, overwrite")
            << int(QzanPromptService::Yes) << 1 << QByteArray("Name,Data\nCALM,1|10|2|45\n");
        // Cancel at the second question gives up the save although the first was answered with
        // yes. Breezy stays deleted, because that was the other window's doing.
        QTest::newRow("yes, the file changed, cancel")
            << int(QzanPromptService::Yes) << 2 << QByteArray("Name,Data\nCalm,0\n");
    }

    void sameNameInOtherCaseAsksToReplace()
    {
        QFETCH(int, answer);
        QFETCH(int, changedFileChoice);
        QFETCH(QByteArray, file);
        WindOwner o;
        ScriptedPrompts prompts;
        o.setWind(0, 0, 0, 0);
        o.save("Calm");
        o.save("Breezy");
        // Set after the two plain saves, so the deletion falls into the replace question of the
        // third one: after the controller has found the name and before it writes.
        if (changedFileChoice >= 0)
            prompts.whileAsking([&o] { o.deleteTheFirstElsewhere(); });
        prompts.answer(answer);
        // Answers are taken in the order they are queued. With -1 this one is not used, as the
        // check on the number of choice questions shows.
        prompts.answer(changedFileChoice);
        o.setWind(1, 10, 2, 45);
        o.save("CALM");
        QCOMPARE(prompts.titles().first(), QStringLiteral("Orvex wind table"));
        QCOMPARE(prompts.texts("question"), QStringList{"Do you wish to replace the Wind table:\n\"CALM\""});
        QCOMPARE(prompts.texts("choice").size(), changedFileChoice >= 0 ? 1 : 0);
        QCOMPARE(o.f.read("WINDDATA.CSV"), file);
    }

    // The changed-file question of a record writer, as the program asks it.
    void theChangedRecordQuestionScreenshot()
    {
        WindOwner o;
        o.save("Calm");
        o.save("Breezy");
        QzanDialogPrompts dialogs;
        // Real message boxes take the place of scripted answers here; the service installed before
        // is kept so that it can be put back.
        QzanPromptService *previous = QzanPromptService::install(&dialogs);
        QString buttons;
        // The first box is the replace question. Breezy is deleted while it is open, and Yes then
        // leads to the second box, which the next driver handles.
        ModalDriver replacing([&o](QDialog &box) {
            o.deleteTheFirstElsewhere();
            auto *question = qobject_cast<QMessageBox *>(&box);
            QVERIFY(question);
            question->button(QMessageBox::Yes)->click();
        });
        ModalDriver changed([&buttons](QDialog &box) {
            QVERIFY(saveScreenshot(box, "presets-file-changed"));
            for (QPushButton *button : box.findChildren<QPushButton *>())
                buttons += button->text() + " ";
            box.reject();
        });
        o.save("Calm");
        // Put back before the checks: a failing QCOMPARE returns from the test at once and would
        // leave the destroyed local dialogs installed.
        QzanPromptService::install(previous);
        QCOMPARE(buttons, QString("Reload Overwrite Cancel "));
        QCOMPARE(o.f.read("WINDDATA.CSV"), QByteArray("Name,Data\nCalm,0\n"));
    }

    // A comma would split the name into two fields of the record. It becomes a blank beside the
    // one that was typed, so two blanks stand between the words, and the blank at the end is
    // dropped. The controller's name changes along with the file.
    void commaInANameBecomesABlank()
    {
        WindOwner o;
        o.save("Hill, north ");
        QCOMPARE(o.presets.name(), QString("Hill  north"));
        QCOMPARE(o.f.read("WINDDATA.CSV"), QByteArray("Name,Data\nHill  north,0\n"));
    }

    // The refusal is a message and no record is written, so the file holds its header line alone.
    void emptyNameIsRefused()
    {
        WindOwner o;
        ScriptedPrompts prompts;
        o.save("");
        QCOMPARE(prompts.texts("message"),
                 QStringList{"You must specify a Wind table name in order to save the parameters."});
        QCOMPARE(o.f.read("WINDDATA.CSV"), QByteArray("Name,Data\n"));
    }

    // Removal takes the name from the owner's edit and ignores letter case: the controller still
    // holds Breezy from the last save, yet calm finds and removes Calm. Afterwards the name is
    // empty.
    void removeDeletesTheRecord()
    {
        WindOwner o;
        o.save("Calm");
        o.save("Breezy");
        QSignalSpy removed(&o.presets, &CPresetsDatabaseController::presetsRemoved);
        o.typedName = "calm";
        o.presets.removePresetData();
        QCOMPARE(removed.count(), 1);
        QCOMPARE(o.presets.name(), QString());
        QCOMPARE(o.f.read("WINDDATA.CSV"), QByteArray("Name,Data\nBreezy,0\n"));
    }

    // A name without a record gives a message and leaves the file alone. presetsRemoved must not
    // come, or its listeners would act on a removal that did not happen.
    void removeOfAnAbsentName()
    {
        WindOwner o;
        o.save("Calm");
        ScriptedPrompts prompts;
        QSignalSpy removed(&o.presets, &CPresetsDatabaseController::presetsRemoved);
        o.typedName = "Storm";
        o.presets.removePresetData();
        QCOMPARE(removed.count(), 0);
        QCOMPARE(prompts.titles(), QStringList{"Orvex graph"});
        QCOMPARE(prompts.texts("message"), QStringList{"The Wind table named:\n\"Storm\"\nis not in the database."});
        QCOMPARE(o.f.read("WINDDATA.CSV"), QByteArray("Name,Data\nCalm,0\n"));
    }

    // The launch-site chooser shows a long name whole: its one column takes the list's width.
    void aLongSiteNameIsShownWhole()
    {
        DatabaseFixture f;
        SimulationDefinition target;
        CPresetsDatabaseController presets;
        presets.setPresetKind(nullptr, "LaunchSiteDatabase", &target);
        const QString name = QStringLiteral("Windhollow Flats club field, north pad by the creek road");
        QObject::connect(&presets, &CPresetsDatabaseController::GUI_to_Value, [&] { presets.name() = name; });
        presets.savePresetData();
        // Both start as false, so the test also fails when no select dialog opens.
        bool shownWhole = false;
        bool fillsTheList = false;
        ModalDriver driver = ModalDriver::on<OXDatabaseSelect>([&](OXDatabaseSelect &select) {
            QTableWidgetItem *cell = select.table->item(0, 0);
            const int textWidth = select.table->fontMetrics().horizontalAdvance(cell->text());
            shownWhole = select.table->visualItemRect(cell).width() > textWidth;
            // One pixel less than the viewport still counts as filling it.
            fillsTheList = select.table->columnWidth(0) >= select.table->viewport()->width() - 1;
            QVERIFY(saveScreenshot(select, "presets-select-launch-site"));
            select.reject();
        });
        presets.choosePresetData();
        QVERIFY(shownWhole);
        QVERIFY(fillsTheList);
    }

    void chooseLoadsThePresetIntoTheTarget()
    {
        WindOwner o;
        o.setWind(1, 100, 3, 90);
        o.save("Breezy");
        o.setWind(0, 0, 0, 0);
        o.save("Calm");
        // This field is no part of a wind table and has to keep its 123 when a wind preset is
        // loaded.
        o.target.launchAltitudeM = 123;
        QSignalSpy loaded(&o.presets, &CPresetsDatabaseController::newPresetsLoaded);
        QString title;
        bool optionHidden = false;
        ModalDriver driver = ModalDriver::on<OXDatabaseSelect>([&](OXDatabaseSelect &select) {
            title = select.table->horizontalHeaderItem(0)->text();
            optionHidden = select.DBSelectOnNewCheck->isHidden();
            QVERIFY(saveScreenshot(select, "presets-select-dialog"));
            // The row is found by its text, since Calm was saved later and stands before Breezy in
            // the file. Clicks go to the viewport because visualItemRect gives positions in it.
            for (int row = 0; row < select.table->rowCount(); ++row) {
                if (select.table->item(row, 0)->text() == "Breezy")
                    QTest::mouseClick(select.table->viewport(), Qt::LeftButton, {},
                                      select.table->visualItemRect(select.table->item(row, 0)).center());
            }
            QTest::mouseClick(select.okButton, Qt::LeftButton);
        });
        // The name of the chosen preset must win over what the edit holds.
        o.typedName = "typed";
        o.presets.choosePresetData();
        QCOMPARE(title, QString("Wind preset name"));
        QVERIFY(optionHidden);
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(o.presets.name(), QString("Breezy"));
        QCOMPARE(o.target.windTable.count(), 1);
        QCOMPARE(o.target.windTable.altitudeM[0], 100.0);
        QCOMPARE(o.target.windTable.directionDeg[0], 90.0);
        QCOMPARE(o.target.launchAltitudeM, 123.0);
    }

    // Breezy holds one wind row and the target none, so a count that is still 0 shows that nothing
    // was loaded.
    void cancelledChooseChangesNothing()
    {
        WindOwner o;
        o.setWind(1, 100, 3, 90);
        o.save("Breezy");
        o.setWind(0, 0, 0, 0);
        QSignalSpy loaded(&o.presets, &CPresetsDatabaseController::newPresetsLoaded);
        const int before = o.guiToValue;
        ModalDriver driver([](QDialog &dialog) { dialog.reject(); });
        o.presets.choosePresetData();
        QCOMPARE(loaded.count(), 0);
        QCOMPARE(o.guiToValue, before);
        QCOMPARE(o.target.windTable.count(), 0);
    }

    void launchSiteRoundTrip()
    {
        DatabaseFixture f;
        SimulationDefinition target;
        CPresetsDatabaseController presets;
        presets.setPresetKind(nullptr, "LaunchSiteDatabase", &target);
        target.launchAltitudeM = 412;
        target.launchLatitudeDeg = 47.25;
        target.launchLongitudeDeg = -1.5;
        // No owner is connected here, so the name set directly is the one that is saved.
        presets.name() = "Meadow";
        presets.savePresetData();
        target.launchAltitudeM = 0;
        target.launchLatitudeDeg = 0;
        ModalDriver driver = ModalDriver::on<OXDatabaseSelect>([](OXDatabaseSelect &select) {
            QTest::mouseDClick(select.table->viewport(), Qt::LeftButton, {},
                               select.table->visualItemRect(select.table->item(0, 0)).center());
            // A double click that accepts has closed the dialog by now; if it is still open, a
            // click and OK make the same choice.
            if (select.isVisible()) {
                QTest::mouseClick(select.table->viewport(), Qt::LeftButton, {},
                                  select.table->visualItemRect(select.table->item(0, 0)).center());
                QTest::mouseClick(select.okButton, Qt::LeftButton);
            }
        });
        presets.choosePresetData();
        QCOMPARE(target.launchAltitudeM, 412.0);
        QCOMPARE(target.launchLatitudeDeg, 47.25);
        QCOMPARE(target.launchLongitudeDeg, -1.5);
    }
};

ORVEX_TEST(TestCPresetsDatabaseController)
#include "tst_CPresetsDatabaseController.moc"
