/*
 * Tests the print selection dialog by driving it through its controller against example rocket
 * designs. A test opens a design in a fixture with known print options and hands a ModalDriver the
 * clicks to make. It then calls showDialog(), during which those clicks run and close the dialog.
 * What the callback sees is copied into local variables and checked afterwards, together with the
 * return code (1 for OK, 0 for Cancel), the numbered global options and the part lists. The driver
 * must therefore exist before showDialog() is called, and its callback must end by closing the
 * dialog.
 */
#include "appstate/COrvexGlobal.h"
#include "common/ModalDriver.h"
#include "common/OutsideTools.h"
#include "common/TestMain.h"
#include "components/CRing.h"
#include "drawing/CPrintSelectionController.h"
#include "drawing/CPrintSelectionDialog.h"
#include "model/COrvexDoc.h"
#include "model/CRocket.h"

#include <QCheckBox>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

QString designPath(const QString &name)
{
    // The macro has to expand to a string literal, because the compiler joins it to the text that
    // follows it.
    return QStringLiteral(ORVEX_TEST_DATA "/designs/") + name;
}

// The type text a row shows for a part, as the print dialog names the kinds; null for kinds
// that never print a template from the table.
QString expectedKind(const CRocketPart &part)
{
    // Indexed by the ring's usage code, so the order of these texts must follow the codes. value()
    // yields a null string for a code outside the list, which callers treat as "no template".
    static const QStringList rings{"Centering ring", "Bulkhead", "Engine block", "Sleeve", "Tube coupler"};
    switch (part.partType()) {
    case PartType::NoseCone:
        return QStringLiteral("Nose cone");
    case PartType::FinSet:
    case PartType::CustomFinSet:
        return QStringLiteral("Fin");
    case PartType::Transition:
        return QStringLiteral("Transition");
    case PartType::Ring:
        return rings.value(static_cast<const CRing &>(part).usageCode());
    default:
        return QString();
    }
}

// The kind the table names: a template kind, or the tube or ring tail that carries a placement guide.
QString shownKind(const CRocketPart &part)
{
    // These two kinds are answered before expectedKind(), which returns null for them. Keeping
    // them out of that function lets the table test tell template rows from rows that are there
    // for a guide.
    if (part.partType() == PartType::BodyTube)
        return QStringLiteral("Body tube");
    if (part.partType() == PartType::RingTail)
        return QStringLiteral("Ring tail");
    return expectedKind(part);
}

// The parts of a stage list from the front, depth first.
QList<CRocketPart *> walk(const CRocketPartList &parts)
{
    // A part comes before the parts attached to it: a tube carrying rings A and B gives tube, A,
    // B, then the tube's next sibling.
    QList<CRocketPart *> all;
    for (CRocketPart *part : parts)
        all << part << walk(part->attachedParts());
    return all;
}

// The cast is unchecked, so test for PartType::Ring first; the callers do so with a
// short-circuiting || or &&.
bool isRingKept(const CRocketPart &part)
{
    const int usage = static_cast<const CRing &>(part).usageCode();
    return usage == RingUsage::CenteringRing || usage == RingUsage::Bulkhead;
}

// Print options the tests start from: the groups on (so that their boxes can be clicked), every
// other option off.
void clearPrintOptions(COrvexGlobal &global)
{
    // A number in neither list, such as 3, keeps the value it already had.
    for (const int option : {2, 5, 6, 7, 8, 12, 13, 14, 15, 25, 26, 27, 28, 30, 34, 35, 36, 38})
        global.setOption(option, false);
    for (const int option : {4, 9, 10, 11, 33})
        global.setOption(option, true);
}

// Relies on table row r and templateParts()[r] being the same part, and on column 0 holding a
// check box in each row. The dialog must still be open.
QStringList tickedParts(const CPrintSelectionController &controller, const CPrintSelectionDialog &dialog)
{
    QStringList names;
    for (int row = 0; row < dialog.templateTable->rowCount(); ++row) {
        if (qobject_cast<QCheckBox *>(dialog.templateTable->cellWidget(row, 0))->isChecked())
            names << controller.templateParts()[row]->name();
    }
    return names;
}

// Members are built in declaration order and destroyed in reverse, so the global options exist
// before the document and outlive it.
struct PrintFixture
{
    COrvexGlobal global;
    COrvexDoc document;

    explicit PrintFixture(const QString &design)
    {
        QString error;
        // QVERIFY can only end the function it stands in, so the constructor records the outcome
        // for the test to check. The options are reset after opening, so the starting values hold
        // whatever opening the file did to them.
        opened = document.openFile(designPath(design), error) == 0;
        clearPrintOptions(global);
    }
    bool opened = false;
    CRocket &rocket() { return document.rocket(); }
};

} // namespace

class TestPrintSelection : public QObject
{
    Q_OBJECT

private slots:
    // Upper stage last: stage 2 then 1 for two stages, 3, 2, 1 for three; in each stage the parts
    // in tree order, without engine blocks, sleeves and tube couplers.
    void templateTableListsTheStages_data()
    {
        // Column names and types must match the QFETCH calls in the test of the same name.
        QTest::addColumn<QString>("design");
        QTest::addColumn<int>("stages");
        QTest::newRow("one stage") << "single_stage_three_fins.rkt" << 1;
        QTest::newRow("two stages") << "two_stage_boattail.rkt" << 2;
        QTest::newRow("three stages") << "three_stage_pod_ring_tail.rkt" << 3;
    }

    void templateTableListsTheStages()
    {
        QFETCH(QString, design);
        QFETCH(int, stages);
        PrintFixture f(design);
        QVERIFY(f.opened);
        QCOMPARE(f.rocket().stageCount(), stages);
        QList<CRocketPart *> expected;
        for (int stage = stages; stage >= 1; --stage) {
            for (CRocketPart *part : walk(f.rocket().stagePartsByNumber(stage))) {
                const QString kind = expectedKind(*part);
                // expectedKind() names all five ring usages, so rings need the second condition:
                // an engine block has a text but is still left out.
                if (!kind.isEmpty() && (part->partType() != PartType::Ring || isRingKept(*part)))
                    expected << part;
            }
        }
        CPrintSelectionController controller;
        QStringList names, kinds;
        // The checks wait until showDialog() has returned, since a failing QVERIFY in here would
        // leave only the lambda and the dialog would stay open.
        ModalDriver driver([&](QDialog &) {
            CPrintSelectionDialog &d = *controller.dialog();
            for (int row = 0; row < d.templateTable->rowCount(); ++row) {
                names << d.templateTable->item(row, 1)->text();
                kinds << d.templateTable->item(row, 2)->text();
            }
            // Limited to one data row so that the other designs do not overwrite the pictures.
            if (stages == 2) {
                orvextest::saveScreenshot(d.grab().toImage(), QStringLiteral("print-selection.png"));
                d.tabWidget->setCurrentIndex(1);
                orvextest::saveScreenshot(d.grab().toImage(), QStringLiteral("print-selection-settings.png"));
            }
            d.buttonCancel->click();
        });
        QCOMPARE(controller.showDialog(nullptr, &f.rocket()), 0);
        // Every template kind is listed in stage order; other kinds (tubes) may stand between them.
        QList<CRocketPart *> listed;
        // Read after the dialog has closed, so the controller's list has to remain valid beyond
        // it.
        for (CRocketPart *part : controller.templateParts()) {
            if (!expectedKind(*part).isEmpty())
                listed << part;
            QVERIFY2(part->partType() != PartType::Ring || isRingKept(*part), qPrintable(part->name()));
        }
        QCOMPARE(listed, expected);
        // Two empty lists would compare equal, so this keeps the comparison above from passing
        // without parts.
        QVERIFY(!expected.isEmpty());
        QCOMPARE(names.size(), controller.templateParts().size());
        for (int row = 0; row < names.size(); ++row) {
            QCOMPARE(names[row], controller.templateParts()[row]->name());
            QCOMPARE(kinds[row], shownKind(*controller.templateParts()[row]));
            // A null and an empty QString compare equal, so a part of an unknown kind in a row
            // without text would pass the line above.
            QVERIFY(!kinds[row].isEmpty());
        }
    }

    void okWithTheNoseConeSetsItsOption()
    {
        PrintFixture f(QStringLiteral("single_stage_three_fins.rkt"));
        QVERIFY(f.opened);
        // The fixture left these off. Turning them on makes the later checks prove that OK clears
        // the options of kinds without a tick.
        for (const int option : {13, 15, 2})
            f.global.setOption(option, true);
        CPrintSelectionController controller;
        ModalDriver driver([&](QDialog &) {
            CPrintSelectionDialog &d = *controller.dialog();
            for (int row = 0; row < d.templateTable->rowCount(); ++row) {
                auto *box = qobject_cast<QCheckBox *>(d.templateTable->cellWidget(row, 0));
                // Sets both states, so the result does not depend on which boxes were ticked on
                // opening.
                box->setChecked(controller.templateParts()[row]->partType() == PartType::NoseCone);
            }
            d.printRocketTemplatesGroup->setChecked(true);
            d.buttonOk->click();
        });
        QCOMPARE(controller.showDialog(nullptr, &f.rocket()), 1);
        QVERIFY(f.global.option(14));
        QVERIFY(!f.global.option(13));
        QVERIFY(!f.global.option(15));
        QVERIFY(!f.global.option(2));
        // Already on from clearPrintOptions(); accepting the dialog must leave it on.
        QVERIFY(f.global.option(11));
        QCOMPARE(controller.chosenParts().size(), 1);
        QCOMPARE(controller.chosenParts().first()->partType(), PartType::NoseCone);
    }

    void ticksAreSavedWithTheDesign()
    {
        QTemporaryDir dir;
        const QString saved = dir.filePath(QStringLiteral("ticked.rkt"));
        QStringList ticked;
        {
            // The inner scope destroys this document and controller before the file is reopened,
            // so the ticks seen later can come only from the saved design.
            PrintFixture f(QStringLiteral("two_stage_boattail.rkt"));
            QVERIFY(f.opened);
            CPrintSelectionController controller;
            ModalDriver driver([&](QDialog &) {
                CPrintSelectionDialog &d = *controller.dialog();
                // Ticks rows 0, 2, 4 and so on. Odd rows keep their state, which is why the ticked
                // names are read back from the table instead of being assumed.
                for (int row = 0; row < d.templateTable->rowCount(); row += 2)
                    qobject_cast<QCheckBox *>(d.templateTable->cellWidget(row, 0))->setChecked(true);
                ticked = tickedParts(controller, d);
                d.buttonOk->click();
            });
            QCOMPARE(controller.showDialog(nullptr, &f.rocket()), 1);
            QString error;
            QCOMPARE(f.document.saveFile(saved, error), 0);
        }
        QVERIFY(!ticked.isEmpty());
        COrvexGlobal global;
        COrvexDoc reopened;
        QString error;
        QCOMPARE(reopened.openFile(saved, error), 0);
        CPrintSelectionController controller;
        QStringList shown;
        QList<CRocketPart *> chosenOnOpening;
        ModalDriver driver([&](QDialog &) {
            shown = tickedParts(controller, *controller.dialog());
            // Taken before any click: the chosen parts must already match the loaded ticks when
            // the dialog opens, not just after OK.
            chosenOnOpening = controller.chosenParts();
            controller.dialog()->buttonCancel->click();
        });
        controller.showDialog(nullptr, &reopened.rocket());
        QCOMPARE(shown, ticked);
        QCOMPARE(chosenOnOpening.size(), ticked.size());
    }

    void cancelRestoresOptionsAndTicks_data()
    {
        QTest::addColumn<int>("closing"); // 0 Cancel, 1 Escape, 2 the close box
        QTest::newRow("Cancel") << 0;
        QTest::newRow("Escape") << 1;
        QTest::newRow("close box") << 2;
    }

    void cancelRestoresOptionsAndTicks()
    {
        QFETCH(int, closing);
        PrintFixture f(QStringLiteral("single_stage_three_fins.rkt"));
        QVERIFY(f.opened);
        // Values that differ from the fixture's, so that restoring is tested for options that were
        // on as well as off.
        f.global.setOption(25, true);
        f.global.setOption(12, true);
        f.global.marginSize = 20;
        f.global.tableFontSize = QStringLiteral("large");
        QList<bool> flags;
        for (CRocketPart *part : walk(f.rocket().stagePartsByNumber(1))) {
            // Gives the flags a mixed start, with just the nose cone on. They are read back from
            // the part, so the later comparison uses what it really stored.
            part->setProduceTemplate(part->partType() == PartType::NoseCone);
            flags << part->produceTemplate();
        }
        QList<bool> options;
        // The range 0 to 39 covers each option number used in these tests, the highest being 38.
        for (int i = 0; i < 40; ++i)
            options << f.global.option(i);
        CPrintSelectionController controller;
        ModalDriver driver([&](QDialog &) {
            CPrintSelectionDialog &d = *controller.dialog();
            // click() toggles, so each of these boxes changes whatever its state was; setChecked()
            // could leave one as it stood.
            d.printRocketSideViewCheck->click();
            d.printRocketPartsListCheck->click();
            d.printRecSims->click();
            d.printTubeFinsCheck->click();
            d.marginSizeEdit->setText(QStringLiteral("3"));
            // Setting the text from code does not emit editingFinished(), so the signal is raised
            // by hand as if the user had left the field.
            d.marginSizeEdit->editingFinished();
            d.tableFontSize->setCurrentIndex(0);
            for (int row = 0; row < d.templateTable->rowCount(); ++row)
                qobject_cast<QCheckBox *>(d.templateTable->cellWidget(row, 0))->click();
            // QDialog turns Escape and the close box into a rejection without a click on Cancel,
            // so restoring must not depend on that button alone.
            if (closing == 0)
                d.buttonCancel->click();
            else if (closing == 1)
                QTest::keyClick(&d, Qt::Key_Escape);
            else
                d.close();
        });
        QCOMPARE(controller.showDialog(nullptr, &f.rocket()), 0);
        QList<bool> optionsAfter;
        for (int i = 0; i < 40; ++i)
            optionsAfter << f.global.option(i);
        QCOMPARE(optionsAfter, options);
        QList<bool> flagsAfter;
        // Same walk as before the dialog, so equal positions in both lists belong to the same
        // part.
        for (CRocketPart *part : walk(f.rocket().stagePartsByNumber(1)))
            flagsAfter << part->produceTemplate();
        QCOMPARE(flagsAfter, flags);
        QCOMPARE(f.global.marginSize, 20.0);
        QCOMPARE(f.global.tableFontSize, QStringLiteral("large"));
    }

    // Ring tails and tube fins share one option: either box shows and sets it.
    void ringTailsAndTubeFinsShareTheirOption()
    {
        PrintFixture f(QStringLiteral("single_stage_three_fins.rkt"));
        QVERIFY(f.opened);
        f.global.setOption(38, true);
        CPrintSelectionController controller;
        bool bothShown = false;
        ModalDriver driver([&](QDialog &) {
            CPrintSelectionDialog &d = *controller.dialog();
            // Recorded before the click below changes the state. One click on the ring tail box
            // must then be enough to turn option 38 off, though the tube fin box is not touched.
            bothShown = d.printRingTailsCheck->isChecked() && d.printTubeFinsCheck->isChecked();
            d.printRingTailsCheck->click();
            d.buttonOk->click();
        });
        QCOMPARE(controller.showDialog(nullptr, &f.rocket()), 1);
        QVERIFY(bothShown);
        QVERIFY(!f.global.option(38));
    }

    // Option 5 off must show as "selected" on opening, and choosing "all" must turn it on. The
    // radio state is noted before the click that changes it.
    void selectedSimulationsWhenNotAll()
    {
        PrintFixture f(QStringLiteral("single_stage_three_fins.rkt"));
        f.global.setOption(5, false);
        CPrintSelectionController controller;
        bool selected = false;
        ModalDriver driver([&](QDialog &) {
            selected = controller.dialog()->printSimSelected->isChecked();
            controller.dialog()->printSimAll->click();
            controller.dialog()->buttonOk->click();
        });
        QCOMPARE(controller.showDialog(nullptr, &f.rocket()), 1);
        QVERIFY(selected);
        QVERIFY(f.global.option(5));
    }

    void helpOpensThePrintingPage()
    {
        PrintFixture f(QStringLiteral("single_stage_three_fins.rkt"));
        CPrintSelectionController controller;
        QStringList pages;
        // Replaces the help action with a recorder, so the test can compare the requested page
        // names. Comparing the whole list also proves that one click asks for one page.
        controller.setHelpFunction([&pages](const QString &page) { pages << page; });
        ModalDriver driver([&](QDialog &) {
            controller.dialog()->buttonHelp->click();
            controller.dialog()->buttonCancel->click();
        });
        controller.showDialog(nullptr, &f.rocket());
        QCOMPARE(pages, QStringList{"Printing_PrintingOptions"});
    }
};

// The class is defined in a source file, so its moc output is included below, after the definition
// it needs.
ORVEX_TEST(TestPrintSelection)
#include "tst_PrintSelection.moc"
