/*
 * Tests the ring tail editor: the binding of its fields, the tube material list, the tube chooser,
 * the pylon count and Cancel. The tests start from the same Kraft paper ring attached to the
 * airframe, and open the editor on it once its dimensions are set. They work through the widgets
 * and then read the ring itself, the refreshes recorded by the host and the messages recorded by
 * the prompt service. The chooser tests also write a tube catalogue before opening the editor.
 */
#include "EditorActions.h"
#include "EditorFixture.h"
#include "common/TestMain.h"
#include "foundation/widgets/NumberEntry.h"
#include "components/CRingTail.h"
#include "design/CRingTailController.h"
#include "editors/CRingTailEditor.h"

#include <QComboBox>
#include <QLabel>
#include <QToolButton>

#include <cmath>

namespace {

// The materials file gives Phenolic 1250 kg/m3 and Kraft paper 700 kg/m3, both of density kind 0.
constexpr double kPhenolicDensity = 1250;
constexpr double kKraftDensity = 700;

// The values set here (OD 60, ID 58, length 25, three pylons) are what later tests expect to find
// unchanged after a refusal or a cancelled choice.
CRingTail *addRingTail(EditorFixture &f)
{
    auto *ring = static_cast<CRingTail *>(addPart(f.document.rocket(), f.airframe->attachedParts(),
                                                  PartType::RingTail, "Ring"));
    ring->setOD(60);
    ring->setID(58);
    ring->setLen(25);
    ring->setFinCount(3);
    // Brings the density of 700 with it, which the material test confirms before it opens the
    // editor.
    ring->changeTubeMaterial("Kraft paper", true);
    ring->setRecalculate(true);
    ring->calculateMass(false);
    return ring;
}

} // namespace

class TestRingTailEditor : public QObject
{
    Q_OBJECT
private slots:
    // The pylon thickness's label has another name: it stays unbound, without a warning.
    void bindingLogsNoWarning()
    {
        EditorFixture f;
        CRingTail *ring = addRingTail(f);
        // Created after the ring and before the editor, so that it covers the binding done on
        // opening.
        EditorWarnings log;
        auto *editor = f.open<CRingTailController>(ring);
        QCOMPARE(log.warnings, QStringList());
        QCOMPARE(editor->dialog()->objectName(), QString("CRingTailEditor_gui"));
        QCOMPARE(editor->helpTopic(), QString("Design_Ringtail"));
        // The field itself is bound although its label is not: typing must still reach the ring.
        type(f.widget<QLineEdit>("ringtailThicknessEdit"), "2.5");
        QCOMPARE(ring->thickness(), 2.5);
        QTest::qWait(50);
        QVERIFY(editor->dialog()->grab().save(screenshotPath("CRingTailEditor_gui")));
    }

    // An empty entry, then the body tube materials of the materials file.
    void tubeMaterialSetsTheDensity_data()
    {
        QTest::addColumn<QString>("material");
        QTest::addColumn<double>("density");
        QTest::addColumn<bool>("recalculated");
        QTest::newRow("phenolic") << "Phenolic" << kPhenolicDensity << true;
        // Choosing the empty entry clears the material name but keeps the Kraft paper density and
        // asks for no recalculation.
        QTest::newRow("empty") << "" << kKraftDensity << false;
    }
    void tubeMaterialSetsTheDensity()
    {
        QFETCH(QString, material);
        QFETCH(double, density);
        QFETCH(bool, recalculated);
        EditorFixture f;
        CRingTail *ring = addRingTail(f);
        QCOMPARE(ring->tubeDensity(), kKraftDensity);
        f.open<CRingTailController>(ring);
        auto *combo = f.widget<QComboBox>("ringtailTubeMaterialCombo");
        // The empty entry plus the two tube materials, Phenolic and Kraft paper.
        QCOMPARE(combo->count(), 3);
        QCOMPARE(combo->itemText(0), QString());
        QCOMPARE(combo->currentText(), QString("Kraft paper"));
        // A value different from the 0 of both materials acts as a marker. Phenolic must turn it
        // back to 0, while the empty entry must leave the 2 alone.
        ring->setTubeDensityType(2);
        choose(combo, material);
        QCOMPARE(ring->tubeMaterial(), material);
        QCOMPARE(ring->tubeDensity(), density);
        QCOMPARE(ring->tubeDensityType(), recalculated ? 0 : 2);
        QCOMPARE(f.host.refreshes.contains(0x41), recalculated);
    }

    // The chosen tube's diameters and material; the length stays.
    void chosenTubeGivesTheRing()
    {
        EditorFixture f;
        writeFile(f.global->dataFilePath("BTDATA.CSV"), kTubes);
        CRingTail *ring = addRingTail(f);
        f.open<CRingTailController>(ring);
        // Set up before the click, because the chooser is modal and the click does not return
        // until it has been closed.
        ModalDriver chooser = pickRecordWhenAsked("Delta Works");
        QTest::mouseClick(f.widget<QToolButton>("ringtailChooseATube"), Qt::LeftButton);
        QVERIFY(qAbs(ring->od() - 25.4) < 1e-6);
        // The inside diameter works out at 0.95 * 25.4 = 24.13 mm; the tolerance covers rounding.
        QVERIFY(qAbs(ring->id() - 0.95 * 25.4) < 1e-6);
        QCOMPARE(ring->len(), 25.0);
        QCOMPARE(ring->tubeMaterial(), QString("Phenolic"));
        QCOMPARE(ring->tubeDensity(), kPhenolicDensity);
        QCOMPARE(f.widget<QComboBox>("ringtailTubeMaterialCombo")->currentText(), QString("Phenolic"));
        QCOMPARE(f.widget<QLineEdit>("ringtailODEdit")->text().toDouble(), 25.4);
        QVERIFY(f.host.refreshes.contains(0x41));
    }

    // A cancelled chooser must leave no trace: the diameter and material stay, and the host is not
    // asked to refresh.
    void cancelledTubeChoiceKeepsTheRing()
    {
        EditorFixture f;
        writeFile(f.global->dataFilePath("BTDATA.CSV"), kTubes);
        CRingTail *ring = addRingTail(f);
        f.open<CRingTailController>(ring);
        ModalDriver chooser = cancelWhenAsked();
        QTest::mouseClick(f.widget<QToolButton>("ringtailChooseATube"), Qt::LeftButton);
        QCOMPARE(ring->od(), 60.0);
        QCOMPARE(ring->tubeMaterial(), QString("Kraft paper"));
        QCOMPARE(f.host.refreshes, QList<int>{});
    }

    void pylonCountWrittenWhenEditingFinishes()
    {
        EditorFixture f;
        CRingTail *ring = addRingTail(f);
        f.open<CRingTailController>(ring);
        auto *edit = f.widget<QLineEdit>("ringtailFinCountEdit");
        edit->setText("4");
        // setText does not emit editingFinished, so the ring keeps its 3 until the signal is sent
        // by hand below.
        QCOMPARE(ring->finCount(), 3);
        emit edit->editingFinished();
        QCOMPARE(ring->finCount(), 4);
        QVERIFY(f.host.refreshes.contains(0x41));
        QCOMPARE(f.prompts.texts("message"), QStringList{});
    }

    // Only whole numbers from 1 to the most a fin set holds are pylon counts: another text stays in
    // the field, marked with the reason, the count before stays, and OK names it.
    void pylonCountRefusesOtherInput_data()
    {
        QTest::addColumn<QString>("text");
        // 0 and 33 lie just outside the range of 1 to 32. 2000000000 still fits a 32-bit int, so
        // it has to fail on the range and not on the conversion.
        QTest::newRow("zero") << "0";
        QTest::newRow("33") << "33";
        QTest::newRow("2,000,000,000") << "2000000000";
        QTest::newRow("negative") << "-2";
        QTest::newRow("letter") << "x";
        QTest::newRow("fraction") << "2.5";
        QTest::newRow("empty") << "";
    }
    void pylonCountRefusesOtherInput()
    {
        QFETCH(QString, text);
        EditorFixture f;
        CRingTail *ring = addRingTail(f);
        auto *editor = f.open<CRingTailController>(ring);
        auto *edit = f.widget<QLineEdit>("ringtailFinCountEdit");
        const QString refusal = QStringLiteral("The number of pylons must be a whole number from 1 to 32.");
        edit->setText(text);
        emit edit->editingFinished();
        QCOMPARE(ring->finCount(), 3);
        QCOMPARE(edit->text(), text);
        QVERIFY(isMarkedRefused(edit));
        QCOMPARE(edit->toolTip(), refusal);
        // Leaving the field only marks it; no message appears until OK is pressed.
        QCOMPARE(f.prompts.texts("message"), QStringList{});
        // Nor does a store write it.
        editor->storeValues();
        QCOMPARE(ring->finCount(), 3);
        // The refused text must not have reached the mass calculation either.
        QVERIFY(std::isfinite(ring->mass(0)));
        editor->okButtonClicked();
        // OK puts the field's refusal under one heading, in a single message.
        QCOMPARE(f.prompts.texts("message"), QStringList{"Errors detected:\n" + refusal});
        QCOMPARE(ring->finCount(), 3);
    }

    // Cancel puts back the tube material and the density its choice brought.
    void cancelRestoresTheTubeDensity()
    {
        EditorFixture f;
        CRingTail *ring = addRingTail(f);
        auto *editor = f.open<CRingTailController>(ring);
        choose(f.widget<QComboBox>("ringtailTubeMaterialCombo"), "Phenolic");
        QCOMPARE(ring->tubeDensity(), kPhenolicDensity);
        // Answers the question Cancel asks after a change, so it has to be set beforehand.
        f.prompts.answer(int(QzanPromptService::No));
        editor->cancelButtonClicked();
        QCOMPARE(ring->tubeMaterial(), QString("Kraft paper"));
        // The density came in as a side effect of choosing the material, so it has to go back from
        // 1250 to 700 along with the name.
        QCOMPARE(ring->tubeDensity(), kKraftDensity);
    }
};

ORVEX_TEST(TestRingTailEditor)
#include "tst_RingTailEditor.moc"
