#include "DesignBuilder.h"
#include "DesignFixture.h"
#include "EditorActions.h"
#include "common/ModalDriver.h"
#include "common/TestMain.h"
#include "model/PartTreeWalk.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QWizard>

namespace {

// The parts of the design's stage lists.
int partCount(CRocket &rocket)
{
    int count = 0;
    for (int stage = 1; stage <= 3; ++stage)
        parttree::forEach(rocket.stagePartsByNumber(stage), [&count](const CRocketPart *) { ++count; });
    return count;
}

// A nose cone and an airframe holding a motor tube and fins of three, then plain tubes up to the
// count of parts.
void buildDesign(CRocket &rocket, int parts)
{
    addPart(rocket, rocket.stage3Parts(), PartType::NoseCone, "nose");
    CBodyTube *airframe = addTube(rocket, rocket.stage3Parts(), "airframe");
    airframe->setOD(101);
    airframe->setID(100); // a cluster of four of the motor tube fits
    addTube(rocket, airframe->attachedParts(), "mmt", true);
    CFinSet *fins = addFins(rocket, airframe->attachedParts(), "fins", 3);
    fins->setRootChord(60);
    fins->setSemiSpan(40);
    fins->setThickness(2);
    for (int n = partCount(rocket); n < parts; ++n)
        addTube(rocket, rocket.stage3Parts(), "tube");
    rocket.updateParts(UpdateStep::AssignOwner);
}

// Makes a cluster of four of the motor tube with the wizard.
void clusterOfFour(DesignFixture &f)
{
    f.select(partNamed(f.rocket(), "mmt"));
    ModalDriver driver([](QDialog &dialog) {
        auto *wizard = qobject_cast<QWizard *>(&dialog);
        QVERIFY(wizard);
        wizard->next();
        emit wizard->findChild<QPushButton *>("cluster4Button")->pressed();
        while (wizard->currentId() < 4)
            wizard->next();
        wizard->button(QWizard::FinishButton)->click();
    });
    f.form->findChild<QAbstractButton *>("comp_clusterwizard")->click();
}

} // namespace

// Every way the design window adds parts holds the design file's bound of parts: an add that would
// pass it is refused with a message naming the bound, and the design stays as it was. One function
// per way of adding, over one table.
class TestDesignBoundAdds : public QObject
{
    Q_OBJECT
private slots:
    void init() { QApplication::clipboard()->setText(QString()); }

    void theAddButtonsHoldThePartBound_data() { addRows({"tube", "parachute"}); }
    void theAddButtonsHoldThePartBound() { addAndCheck(); }
    void pasteHoldsThePartBound_data() { addRows({"paste"}); }
    void pasteHoldsThePartBound() { addAndCheck(); }
    void aSplitHoldsThePartBound_data() { addRows({"split"}); }
    void aSplitHoldsThePartBound() { addAndCheck(); }
    // The wizard copies the whole design for its preview: its two rows take a function each.
    void theClusterWizardAddsUpToThePartBound_data() { addRows({"cluster"}, Outcome::Added); }
    void theClusterWizardAddsUpToThePartBound() { addAndCheck(); }
    void theClusterWizardAddsNothingPastThePartBound_data() { addRows({"cluster"}, Outcome::Refused); }
    void theClusterWizardAddsNothingPastThePartBound() { addAndCheck(); }

private:
    enum class Outcome { Any, Added, Refused };

    // The rows of the ways of adding named, those of the outcome.
    static void addRows(const QStringList &ways, Outcome outcome = Outcome::Any)
    {
        QTest::addColumn<int>("parts");
        QTest::addColumn<QString>("add");
        QTest::addColumn<int>("added"); // parts the add brings; 0: refused
        struct Row
        {
            const char *name;
            int parts;
            const char *add;
            int added;
        };
        const Row rows[] = {
            {"a new tube to 10,000 parts", 9999, "tube", 1},
            {"a new tube past 10,000 parts", 10000, "tube", 0},
            {"a new parachute past 10,000 parts", 10000, "parachute", 0},
            {"a pasted airframe past 10,000 parts", 9998, "paste", 0},
            {"a pasted airframe to 10,000 parts", 9997, "paste", 3},
            {"fins of three split to 10,000 parts", 9998, "split", 2},
            {"fins of three split past 10,000 parts", 9999, "split", 0},
            {"a cluster of four past 10,000 parts", 9998, "cluster", 0},
            {"a cluster of four to 10,000 parts", 9997, "cluster", 3},
        };
        for (const Row &row : rows) {
            const Outcome rowOutcome = row.added > 0 ? Outcome::Added : Outcome::Refused;
            if (ways.contains(QLatin1String(row.add)) && (outcome == Outcome::Any || outcome == rowOutcome))
                QTest::newRow(row.name) << row.parts << QString::fromLatin1(row.add) << row.added;
        }
    }

    // The row's add on a design of the row's parts, and what it leaves.
    void addAndCheck()
    {
        QFETCH(int, parts);
        QFETCH(QString, add);
        QFETCH(int, added);
        DesignFixture f;
        CRocket &rocket = f.rocket();
        buildDesign(rocket, parts);
        QCOMPARE(partCount(rocket), parts);
        CRocketPart *airframe = partNamed(rocket, "airframe");
        if (add == "tube" || add == "parachute") {
            f.select(airframe);
            if (add == "tube")
                f.controller->addBodyTube();
            else
                f.controller->addParachute();
            QCOMPARE(f.controller->isEditingComponent(), added > 0);
            f.saveEditor();
        } else if (add == "paste") {
            f.select(airframe);
            f.tree().copy();
            f.tree().paste();
        } else if (add == "split") {
            f.prompts.answer(QzanPromptService::Yes);
            f.select(partNamed(rocket, "fins"));
            f.controller->splitComponent();
        } else {
            clusterOfFour(f);
        }
        QCOMPARE(partCount(rocket), parts + added);
        const QStringList messages = f.prompts.texts("message");
        if (added > 0) {
            QCOMPARE(messages, QStringList());
            return;
        }
        const int brought = add == "cluster" || add == "paste" ? 3 : add == "split" ? 2 : 1;
        QCOMPARE(messages, QStringList{"Nothing is added: the design would then hold " + QString::number(parts + brought)
                                       + " parts, more than the 10000 a design file may hold."});
        if (add == "tube") {
            QMessageBox box(QMessageBox::Warning, f.prompts.titles().last(), messages.first());
            box.show();
            QVERIFY(QTest::qWaitForWindowExposed(&box));
            QVERIFY(box.grab().save(screenshotPath("design-part-bound")));
        }
    }
};

ORVEX_TEST(TestDesignBoundAdds)
#include "tst_DesignBoundAdds.moc"
