/*
 * Drives the stage count combo box of the design form and checks the effect on the rocket, the
 * combo, the prompts and the refreshes asked of the host. Reducing the count deletes the parts of
 * the dropped boosters, so a question comes first if there are any, and every answer but yes must
 * leave things as they were. An open component editor blocks the change altogether. The last test
 * sets the count directly and checks which coefficient pages are enabled. Answers are queued
 * before the combo is operated, because the prompt comes up while the signal is being handled.
 */
#include "DesignFixture.h"
#include "common/TestMain.h"

#include <QComboBox>
#include <QTest>

namespace {

// The low 28 bits, all set: the one refresh expected after a successful change.
constexpr int kRefreshAll = 0x0FFFFFFF;

// The button the question is answered with; NoButton: no answer queued.
using Answer = QzanPromptService::Button;

// Imitates a user's choice. QComboBox emits activated only on user interaction, not from
// setCurrentIndex, so the signal is sent by hand. The index is the count less one: 3 stages is
// index 2.
void chooseStages(QComboBox &combo, int stages)
{
    combo.setCurrentIndex(stages - 1);
    emit combo.activated(stages - 1);
}

} // namespace

class TestStageCount : public QObject
{
    Q_OBJECT
private slots:
    void changingTheStageCount_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        // In a three-stage design this is the middle stage. It survives a change to two stages and
        // is lost only on going to one.
        QTest::addColumn<bool>("upperBoosterParts"); // Stage2Parts holds a part
        QTest::addColumn<bool>("lowerBoosterParts"); // Stage1Parts holds a part
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("question"); // empty: none asked
        QTest::addColumn<int>("stages");       // the count afterwards

        const QString toOne = "Changing this design to a single stage rocket will delete all of the components in the "
                              "first two booster stages.\nDo you wish to delete these components?";
        const QString toTwo = "Changing this design to a two stage rocket will delete all of the components in the "
                              "first booster stage.\nDo you wish to delete these components?";
        const QString twoToOne = "Changing this design to a single stage rocket will delete all of the components in "
                                 "the booster stage.\nDo you wish to delete these components?";
        const int yes = QzanPromptService::Yes;
        const int no = QzanPromptService::No;
        const int cancel = QzanPromptService::Cancel;
        const int none = QzanPromptService::NoButton;

        QTest::newRow("3 to 1, no booster parts") << 3 << 1 << false << false << none << QString() << 1;
        QTest::newRow("3 to 1, answered yes") << 3 << 1 << true << true << yes << toOne << 1;
        QTest::newRow("3 to 1, answered no") << 3 << 1 << true << true << no << toOne << 3;
        // Parts in just one of the two boosters are enough for the question, which still speaks of
        // both stages.
        QTest::newRow("3 to 1, answered cancel") << 3 << 1 << false << true << cancel << toOne << 3;
        QTest::newRow("3 to 1, parts only in the upper booster") << 3 << 1 << true << false << yes << toOne << 1;
        QTest::newRow("3 to 2, no booster parts") << 3 << 2 << false << false << none << QString() << 2;
        // No question here: the part is in a stage that remains, and the dropped stage is empty.
        QTest::newRow("3 to 2, upper booster parts only") << 3 << 2 << true << false << none << QString() << 2;
        QTest::newRow("3 to 2, answered yes") << 3 << 2 << true << true << yes << toTwo << 2;
        QTest::newRow("3 to 2, answered no") << 3 << 2 << true << true << no << toTwo << 3;
        QTest::newRow("3 to 2, answered cancel") << 3 << 2 << false << true << cancel << toTwo << 3;
        QTest::newRow("2 to 1, no booster parts") << 2 << 1 << false << false << none << QString() << 1;
        QTest::newRow("2 to 1, answered yes") << 2 << 1 << true << false << yes << twoToOne << 1;
        QTest::newRow("2 to 1, answered no") << 2 << 1 << true << false << no << twoToOne << 2;
        QTest::newRow("2 to 1, answered cancel") << 2 << 1 << true << false << cancel << twoToOne << 2;
        // Adding stages deletes nothing, so nothing is asked.
        QTest::newRow("1 to 3") << 1 << 3 << false << false << none << QString() << 3;
    }
    void changingTheStageCount()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, upperBoosterParts);
        QFETCH(bool, lowerBoosterParts);
        QFETCH(int, answer);
        QFETCH(QString, question);
        QFETCH(int, stages);

        DesignFixture f;
        CRocket &rocket = f.rocket();
        rocket.setStageCount(from);
        // Both view counts start equal to the real count, which the qMin expectations below depend
        // on.
        rocket.setViewStageCount(from);
        rocket.setViewStageCountEdit(from);
        CRocketPart *sustainerTube = rocket.createPart(PartType::BodyTube, true);
        rocket.stage3Parts().append(sustainerTube);
        if (upperBoosterParts)
            rocket.stage2Parts().append(rocket.createPart(PartType::BodyTube, true));
        if (lowerBoosterParts)
            rocket.stage1Parts().append(rocket.createPart(PartType::BodyTube, true));
        // Brings the count set above into the combo; the check on its index below needs this.
        f.controller->refreshBoundValues();
        // Must be queued before chooseStages, which returns only after the prompt has been
        // answered.
        if (answer != QzanPromptService::NoButton)
            f.prompts.answer(answer);

        auto *combo = f.form->findChild<QComboBox *>("rocket_stages_combo");
        QCOMPARE(combo->currentIndex(), from - 1);
        chooseStages(*combo, to);

        // Compares the whole list, so a second question would fail as well as a missing one.
        QCOMPARE(f.prompts.texts("question"), question.isEmpty() ? QStringList() : QStringList{question});
        if (!question.isEmpty()) {
            QCOMPARE(f.prompts.calls().first().title, QString("Orvex Design"));
            QCOMPARE(f.prompts.calls().first().parent, f.form.get());
        }
        QCOMPARE(rocket.stageCount(), stages);
        // After a refusal the combo has to be put back: choosing 1 of 3 moved it to index 0, and
        // it must end at 2 again.
        QCOMPARE(combo->currentIndex(), stages - 1);
        // The view counts shrink with the rocket but do not grow with it: 3 to 1 gives 1, while 1
        // to 3 leaves them at 1.
        QCOMPARE(rocket.viewStageCount(), qMin(from, stages));
        QCOMPARE(rocket.viewStageCountEdit(), qMin(from, stages));
        // The sustainer is never touched; a booster list is emptied when its stage went.
        QCOMPARE(rocket.stage3Parts(), CRocketPartList{sustainerTube});
        // The condition groups as (parts && stages) ? 1 : 0. For 3 to 2 answered yes, with parts
        // in both boosters, the upper list keeps its 1 and the lower one drops to 0.
        QCOMPARE(rocket.stage2Parts().size(), upperBoosterParts && stages >= 2 ? 1 : 0);
        QCOMPARE(rocket.stage1Parts().size(), lowerBoosterParts && stages >= 3 ? 1 : 0);
        // One full refresh when the count changed, none at all after a refusal.
        QCOMPARE(f.host.refreshes, stages == from ? QList<int>() : QList<int>{kRefreshAll});
    }

    // While an editor is open the count stays, with a warning.
    void anOpenEditorKeepsTheStageCount()
    {
        DesignFixture f;
        CRocket &rocket = f.rocket();
        rocket.setStageCount(3);
        rocket.setViewStageCount(3);
        // A part that would be lost, so that without the editor this change would bring up the
        // delete question.
        rocket.stage1Parts().append(rocket.createPart(PartType::BodyTube, true));
        CRocketPart *tube = rocket.createPart(PartType::BodyTube, true);
        rocket.stage3Parts().append(tube);
        f.controller->refreshBoundValues();
        SelectionInfo info;
        // The editor has to be created for the part before startEditor opens it.
        QVERIFY(f.controller->createEditor(tube, info));
        f.controller->startEditor(CRocketDesignController::EditorOpening::ExistingPart);
        QVERIFY(f.controller->isEditingComponent());

        auto *combo = f.form->findChild<QComboBox *>("rocket_stages_combo");
        chooseStages(*combo, 1);

        QCOMPARE(f.prompts.texts("message"),
                 QStringList{"You are not allowed to change the stage count when you are editing component "
                             "properties.\nPlease close active component editors first."});
        // The first prompt is the warning itself, so no delete question came before it.
        QCOMPARE(f.prompts.calls().first().title, QString("Orvex"));
        // Unlike the delete question, this warning is shown without the form as its parent.
        QCOMPARE(f.prompts.calls().first().parent, nullptr);
        QCOMPARE(rocket.stageCount(), 3);
        QCOMPARE(combo->currentIndex(), 2);
        QCOMPARE(rocket.stage1Parts().size(), 1);
        QCOMPARE(rocket.viewStageCount(), 3);
        QVERIFY(f.host.refreshes.isEmpty());
    }

    // The pages of the combinations "32" and "321" are open only with that many stages.
    void theCoefficientPagesFollowTheStageCount_data()
    {
        QTest::addColumn<int>("stages");
        QTest::newRow("one") << 1;
        QTest::newRow("two") << 2;
        QTest::newRow("three") << 3;
    }
    void theCoefficientPagesFollowTheStageCount()
    {
        QFETCH(int, stages);
        DesignFixture f;
        // Set on the rocket directly, bypassing the combo, so the page update has to be requested
        // explicitly.
        f.rocket().setStageCount(stages);
        f.controller->refreshStageCountFeedback();
        for (const char *tabs : {"cdTabWidget", "cnaTabWidget"}) {
            auto *widget = f.form->findChild<QTabWidget *>(tabs);
            // Cuts the name before "Widget": "cdTabWidget" becomes "cdTab", and page "32" is then
            // looked up as "cdTabPage32".
            const QString prefix = QString(tabs).left(QString(tabs).indexOf("Widget"));
            const auto enabled = [&](const QString &page) {
                return widget->isTabEnabled(widget->indexOf(f.form->findChild<QWidget *>(prefix + "Page" + page)));
            };
            // Open at every count: one stage leaves just "3", two add "32", three add "321".
            QVERIFY(enabled("3"));
            QCOMPARE(enabled("32"), stages >= 2);
            QCOMPARE(enabled("321"), stages >= 3);
        }
    }
};

ORVEX_TEST(TestStageCount)
#include "tst_StageCount.moc"
