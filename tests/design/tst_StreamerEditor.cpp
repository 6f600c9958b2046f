/*
 * Tests the streamer editor against a design whose masses are fixed, so that the recommended size
 * and descent rate can be worked out by hand. addStreamer prepares the rocket and must run before
 * the editor is opened on the part. The tests then type or click in the editor's widgets and
 * compare the streamer itself, the displayed text and the host's refreshes. The last one cancels
 * and expects the part as it was.
 */
#include "EditorActions.h"
#include "EditorFixture.h"
#include "RecoveryFormulas.h"
#include "common/TestMain.h"
#include "components/CStreamer.h"
#include "design/CStreamerController.h"
#include "editors/CStreamerEditor.h"

#include <QCheckBox>
#include <QPushButton>

#include <cmath>
#include <memory>

using namespace RecoveryFormulas;

namespace {

// A streamer in the airframe; everything else in the stage weighs nothing but the nose's 100 g.
CStreamer *addStreamer(EditorFixture &f)
{
    // With both units in metres per second, the text in the rate edit can be compared directly
    // with the computed rate.
    f.global->descentRateUnit = VelocityUnit::MeterPerSecond;
    f.global->velocityUnit = VelocityUnit::MeterPerSecond;
    CRocket &rocket = f.document.rocket();
    auto *streamer = static_cast<CStreamer *>(addPart(rocket, f.airframe->attachedParts(), PartType::Streamer, "Strip"));
    streamer->setLen(1000);
    streamer->setWidth(100);
    streamer->setStreamerCount(1);
    // Automatic calculation is off so that the 0.4 set next stays in force.
    streamer->setAutoCalcCd(false);
    streamer->setDragCoefficient(0.4);
    // The casts give the list one element type, which the braced loop range needs.
    for (CRocketPart *part : {partNamed(rocket, "Nose"), static_cast<CRocketPart *>(f.airframe),
                              static_cast<CRocketPart *>(f.mount), static_cast<CRocketPart *>(streamer)}) {
        part->setUseKnownCG(true);
        part->setKnownMass(part == partNamed(rocket, "Nose") ? 100 : 0);
    }
    // The streamer's own mass is brought up to date before the whole rocket is recomputed.
    streamer->setRecalculate(true);
    streamer->calculateMass(false);
    rocket.setRecalculate(true);
    rocket.RecalculateData();
    return streamer;
}

} // namespace

class TestStreamerEditor : public QObject
{
    Q_OBJECT
private slots:
    void opens()
    {
        EditorFixture f;
        CStreamer *streamer = addStreamer(f);
        auto *editor = f.open<CStreamerController>(streamer);
        QCOMPARE(editor->dialog()->objectName(), QString("CStreamerEditor_gui"));
        QCOMPARE(editor->helpTopic(), QString("Design_Streamer"));
        QCOMPARE(f.widget<QLineEdit>("strLenEdit")->text().toDouble(), 1000.0);
        // Gives the window time to paint before it is grabbed.
        QTest::qWait(50);
        QVERIFY(editor->dialog()->grab().save(screenshotPath("CStreamerEditor_gui")));
    }

    // w = sqrt(850 m / 10) mm and ten widths long; a count of 0 becomes 1, others stay.
    void recommendationForTheMassUnderIt_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("expectedCount");
        QTest::newRow("none") << 0 << 1;
        QTest::newRow("three") << 3 << 3;
    }
    void recommendationForTheMassUnderIt()
    {
        QFETCH(int, count);
        QFETCH(int, expectedCount);
        EditorFixture f;
        CStreamer *streamer = addStreamer(f);
        streamer->setStreamerCount(count);
        f.open<CStreamerController>(streamer);
        QTest::mouseClick(f.widget<QPushButton>("strRecommendBtn"), Qt::LeftButton);
        // With the nose's 100 g: sqrt(850 * 100 / 10) = sqrt(8500) = 92.195 mm, and ten times that
        // is 921.95 mm.
        QVERIFY(std::fabs(streamer->width() - 92.195) < 5e-4);
        QVERIFY(std::fabs(streamer->len() - 921.95) < 5e-3);
        QCOMPARE(streamer->streamerCount(), expectedCount);
        // The edit shows the width rounded to one decimal, while the part keeps the full value.
        QCOMPARE(f.widget<QLineEdit>("strWidthEdit")->text().toDouble(), 92.2);
        QVERIFY(f.host.refreshes.contains(0x41));
    }

    // A size change gives the rate of the drag equation for the strips' area.
    void sizeChangeRecomputesTheRate()
    {
        EditorFixture f;
        CStreamer *streamer = addStreamer(f);
        f.open<CStreamerController>(streamer);
        type(f.widget<QLineEdit>("strLenEdit"), "800");
        // Lengths go from mm to m: 800 by 100 mm is 0.8 * 0.1 = 0.08 square metres, carrying 100 g
        // at a Cd of 0.4.
        const double expected = descentRateMs(100, 0.4, 0.8 * 0.1);
        QVERIFY2(std::fabs(streamer->descentRate() - expected) < 1e-6,
                 qPrintable(QString("%1 %2").arg(streamer->descentRate()).arg(expected)));
        // A wider tolerance than for the part, because the displayed text is rounded.
        QVERIFY(std::fabs(f.widget<QLineEdit>("strDescentRateEdit")->text().toDouble() - expected) < 0.01);
    }

    void automaticCdMakesItsEditReadOnly()
    {
        EditorFixture f;
        CStreamer *streamer = addStreamer(f);
        f.open<CStreamerController>(streamer);
        auto *cd = f.widget<QLineEdit>("strCdEdit");
        QVERIFY(!cd->isReadOnly());
        QTest::mouseClick(f.widget<QCheckBox>("strAutoCalcCd"), Qt::LeftButton);
        QVERIFY(streamer->autoCalcCd());
        QVERIFY(cd->isReadOnly());
        // Switching to automatic must replace the typed 0.4 at once, not just lock the edit.
        QVERIFY(streamer->dragCoefficient() != 0.4);
        QTest::mouseClick(f.widget<QCheckBox>("strAutoCalcCd"), Qt::LeftButton);
        QVERIFY(!streamer->autoCalcCd());
        QVERIFY(!cd->isReadOnly());
    }

    void openAndCancelLeavesThePart()
    {
        EditorFixture f;
        CStreamer *streamer = addStreamer(f);
        // Cloned before the editor opens, so it holds the untouched values.
        std::unique_ptr<CRocketPart> before(streamer->clone());
        auto *editor = f.open<CStreamerController>(streamer);
        // Changes the size from 1000 by 100 mm, which gives the cancel something to undo.
        QTest::mouseClick(f.widget<QPushButton>("strRecommendBtn"), Qt::LeftButton);
        // Queued ahead of the cancel, which asks about the changes; No discards them.
        f.prompts.answer(int(QzanPromptService::No));
        editor->cancelButtonClicked();
        // Recomputes the mass as addStreamer did before the clone, so that derived values match in
        // the comparison.
        streamer->setRecalculate(true);
        streamer->calculateMass(false);
        QVERIFY(streamer->isEqual(*before));
    }
};

ORVEX_TEST(TestStreamerEditor)
#include "tst_StreamerEditor.moc"
