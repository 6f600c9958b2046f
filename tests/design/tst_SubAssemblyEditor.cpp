#include "EditorActions.h"
#include "EditorFixture.h"
#include "common/TestMain.h"
#include "components/CSubAssembly.h"
#include "design/CSubAssemblyController.h"
#include "editors/CSubAssemblyEditor.h"

#include "render2d/CRender.h"
#include "svg/QzanSvg.h"
#include "svg/QzanTspan.h"
#include "svg/widgets/QzanView.h"

#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>

#include <functional>

#include <memory>

namespace {

// A group at 50 mm in the airframe: a payload 10 mm from its front and a weight 5 mm from its base.
CSubAssembly *addGroup(EditorFixture &f, CRocketPartList &list)
{
    CRocket &rocket = f.document.rocket();
    auto *group = static_cast<CSubAssembly *>(addPart(rocket, list, PartType::SubAssembly, "Group"));
    group->setXb(50);
    CRocketPart *payload = addPart(rocket, group->attachedParts(), PartType::MassObject, "Payload");
    payload->setXb(10);
    CRocketPart *weight = addPart(rocket, group->attachedParts(), PartType::MassObject, "Weight");
    weight->setLocationMode(LocationMode::FromParentBase);
    weight->setXb(5);
    rocket.setRecalculate(true);
    rocket.RecalculateData();
    return group;
}

std::unique_ptr<CSubAssembly> copyOf(const CSubAssembly *group)
{
    auto copy = std::make_unique<CSubAssembly>();
    group->clone(copy.get());
    return copy;
}

void clickButton(EditorFixture &f, const char *name)
{
    QTest::mouseClick(f.widget<QPushButton>(name), Qt::LeftButton);
}

} // namespace

class TestSubAssemblyEditor : public QObject
{
    Q_OBJECT
private slots:
    void opens()
    {
        EditorFixture f;
        CSubAssembly *group = addGroup(f, f.airframe->attachedParts());
        auto *editor = f.open<CSubAssemblyController>(group);
        QCOMPARE(editor->dialog()->objectName(), QString("CSubAssemblyEditor_gui"));
        QCOMPARE(editor->helpTopic(), QString("Design_SubAssembly"));
        QVERIFY(!f.widget<QWidget>("saXbEdit")->isHidden());
        QTest::qWait(50);
        QVERIFY(editor->dialog()->grab().save(screenshotPath("CSubAssemblyEditor_gui")));
    }

    // A group placed straight in a stage shows no location.
    void inAStageShowsNoLocation()
    {
        EditorFixture f;
        CSubAssembly *group = addGroup(f, f.document.rocket().stage3Parts());
        f.open<CSubAssemblyController>(group);
        for (const char *name : {"saXbLabel", "saXbEdit", "saXbUnits", "saXbSlider", "saLocationNotes"})
            QVERIFY2(f.widget<QWidget>(name)->isHidden(), name);
    }

    // Moving the group moves its parts by the change, also the first change of a group not at 0;
    // a part measured from the group's base goes the other way.
    void locationMovesTheGroup()
    {
        EditorFixture f;
        CSubAssembly *group = addGroup(f, f.airframe->attachedParts());
        f.open<CSubAssemblyController>(group);
        type(f.widget<QLineEdit>("saXbEdit"), "70");
        QCOMPARE(group->xb(), 70.0);
        QCOMPARE(group->attachedParts()[0]->xb(), 30.0);
        QCOMPARE(group->attachedParts()[1]->xb(), -15.0);
        type(f.widget<QLineEdit>("saXbEdit"), "60");
        QCOMPARE(group->attachedParts()[0]->xb(), 20.0);
        QCOMPARE(group->attachedParts()[1]->xb(), -5.0);
        QVERIFY(f.host.refreshes.contains(0x41));
    }

    // A name without a suffix gets ".oxa", whatever dots its folders have; the file reads back
    // into a fresh group as equal parts.
    void saveAndReload_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::newRow("dotted folder") << "a.b/part" << "a.b/part.oxa";
        QTest::newRow("with suffix") << "a.b/part.oxa" << "a.b/part.oxa";
    }
    void saveAndReload()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        EditorFixture f;
        const QString folder = f.folder.path() + "/";
        QDir().mkpath(folder + "a.b");
        CSubAssembly *group = addGroup(f, f.airframe->attachedParts());
        f.open<CSubAssemblyController>(group);
        f.prompts.answer(folder + chosen);
        clickButton(f, "saSaveToFile");
        QCOMPARE(f.prompts.texts("message"), QStringList{});
        QCOMPARE(group->diskFileName(), folder + written);
        QVERIFY(QFileInfo::exists(folder + written));
        QCOMPARE(f.widget<QLineEdit>("saFileNameEdit")->text(), folder + written);

        // A fresh group at the same place, the design recomputed.
        CRocket &rocket = f.document.rocket();
        auto *fresh = static_cast<CSubAssembly *>(addPart(rocket, f.airframe->attachedParts(), PartType::SubAssembly, "Fresh"));
        fresh->setXb(50);
        fresh->setDiskFileName(folder + written);
        QString errorText;
        QVERIFY2(fresh->loadFromFile(errorText), qPrintable(errorText));
        rocket.setRecalculate(true);
        rocket.RecalculateData();
        QCOMPARE(fresh->attachedParts().size(), 2);
        for (int i = 0; i < 2; ++i) {
            // The design hands the loaded parts new serial numbers, the old ones being in use.
            CRocketPart *loaded = fresh->attachedParts()[i];
            QVERIFY(loaded->serialNo() != group->attachedParts()[i]->serialNo());
            loaded->setSerialNo(group->attachedParts()[i]->serialNo());
            QVERIFY(loaded->isEqual(*group->attachedParts()[i]));
        }
    }

    // Cancel after a load puts back the group's parts and file name.
    void cancelAfterALoadRestoresTheParts()
    {
        EditorFixture f;
        const QString file = f.folder.path() + "/other.oxa";
        CSubAssembly *group = addGroup(f, f.airframe->attachedParts());
        CSubAssembly other;
        addPart(f.document.rocket(), other.attachedParts(), PartType::Parachute, "Chute");
        other.setDiskFileName(file);
        QString errorText;
        QVERIFY(other.saveToFile(errorText));
        const auto before = copyOf(group);
        auto *editor = f.open<CSubAssemblyController>(group);
        f.prompts.answer(file);
        clickButton(f, "saLoadFromFile");
        QCOMPARE(group->attachedParts().size(), 1);
        QCOMPARE(group->diskFileName(), file);
        QVERIFY(f.host.refreshes.contains(0x80));
        f.prompts.answer(int(QzanPromptService::No));
        editor->cancelButtonClicked();
        QCOMPARE(group->diskFileName(), before->diskFileName());
        QCOMPARE(group->attachedParts().size(), 2);
        for (int i = 0; i < 2; ++i) {
            QVERIFY(group->attachedParts()[i]->isEqual(*before->attachedParts()[i]));
            QCOMPARE(group->attachedParts()[i]->rocket(), &f.document.rocket());
        }
    }

    // A file whose parts would take the design past the design file's bound of parts is not loaded:
    // the group keeps its parts and name, and the message names the bound. One that reaches the bound
    // is loaded (its parts replace the group's two).
    void aLoadPastThePartBoundKeepsTheGroup_data()
    {
        QTest::addColumn<int>("fileParts");
        QTest::addColumn<bool>("loaded");
        QTest::newRow("to the bound") << 4 << true;
        QTest::newRow("past the bound") << 5 << false;
    }
    void aLoadPastThePartBoundKeepsTheGroup()
    {
        QFETCH(int, fileParts);
        QFETCH(bool, loaded);
        EditorFixture f;
        const QString file = f.folder.path() + "/large.oxa";
        CRocket &rocket = f.document.rocket();
        CSubAssembly *group = addGroup(f, f.airframe->attachedParts());
        group->setDiskFileName(QStringLiteral("kept.oxa"));
        CSubAssembly other;
        for (int n = 0; n < fileParts; ++n)
            addPart(rocket, other.attachedParts(), PartType::MassObject, "Weight")->setKnownMass(5);
        other.setDiskFileName(file);
        QString errorText;
        QVERIFY(other.saveToFile(errorText));
        // The design holds two parts fewer than the bound beside the file's parts.
        int parts = 0;
        for (int stage = 1; stage <= 3; ++stage)
            rocket.countParts(rocket.stagePartsByNumber(stage), parts, -1);
        while (parts < 10000 - 2) {
            addPart(rocket, rocket.stage3Parts(), PartType::MassObject, "Filler");
            ++parts;
        }
        const auto before = copyOf(group);
        auto *editor = f.open<CSubAssemblyController>(group);
        editor->setDocument(&f.document);
        f.prompts.answer(file);
        clickButton(f, "saLoadFromFile");
        QCOMPARE(group->attachedParts().size(), loaded ? fileParts : 2);
        if (loaded) {
            QCOMPARE(f.prompts.texts("message"), QStringList());
            return;
        }
        QCOMPARE(group->diskFileName(), QString("kept.oxa"));
        QVERIFY(group->isEqual(*before));
        QCOMPARE(f.prompts.texts("message"),
                 QStringList{"Failed to read sub assembly.\nWith its parts the design would hold 10001 parts, more "
                             "than the 10000 a design file may hold."});
    }

    // In a design past what a preview draws, the editor's preview draws the group's parts first,
    // the bound, and says so in red.
    void aLargeDesignsPreviewShowsTheGroupAndTheBound()
    {
        EditorFixture f;
        CRocket &rocket = f.document.rocket();
        CSubAssembly *group = addGroup(f, f.airframe->attachedParts());
        // Weights between the nose and the airframe: the group comes last in the drawing's walk.
        const int fillers = CRender::MostPreviewParts + 10;
        for (int n = 0; n < fillers; ++n) {
            CRocketPart *weight = addPart(rocket, rocket.stage3Parts(), PartType::MassObject, "Filler");
            rocket.stage3Parts().move(rocket.stage3Parts().size() - 1, 1);
            weight->setUseKnownCG(true);
            weight->setKnownMass(1);
        }
        rocket.setRecalculate(true);
        rocket.RecalculateData();
        auto *editor = f.open<CSubAssemblyController>(group);
        editor->dialog()->resize(900, 700);
        QTest::qWait(50);
        QzanSvg *drawing = editor->view2D()->document();
        QStringList ids;
        const std::function<void(QzanSvgBase *)> collect = [&](QzanSvgBase *element) {
            ids << element->getId();
            for (const auto &child : element->getChildren())
                collect(child.get());
        };
        collect(drawing);
        QVERIFY(!ids.filter(QRegularExpression("^Payload_[0-9]+$")).isEmpty());
        QVERIFY(!ids.filter(QRegularExpression("^Weight_[0-9]+$")).isEmpty());
        // The group's two parts, the nose before the weights, then the weights up to the bound.
        QCOMPARE(ids.filter(QRegularExpression("^Filler")).size(), CRender::MostPreviewParts - 3);
        const QString note = QStringLiteral("The preview shows %1 of the %2 parts of the design: it draws at most %1.")
                                 .arg(CRender::MostPreviewParts)
                                 .arg(fillers + 6);
        QzanSvgBase *header = nullptr;
        const std::function<void(QzanSvgBase *)> find = [&](QzanSvgBase *element) {
            header = element->getId() == QLatin1String("header") ? element : header;
            for (const auto &child : element->getChildren())
                find(child.get());
        };
        find(drawing);
        QVERIFY(header && !header->getChildren().empty());
        const auto &spans = header->getChildren().front()->getChildren();
        QVERIFY(!spans.empty());
        QCOMPARE(static_cast<QzanTspan *>(spans.back().get())->getContent(), note);
        QVERIFY(editor->dialog()->grab().save(screenshotPath("CSubAssemblyEditor_gui-past-the-preview-bound")));
    }

    // A file that cannot be read keeps the name and parts and says why.
    void failedLoadKeepsTheGroup()
    {
        EditorFixture f;
        const QString file = f.folder.path() + "/broken.oxa";
        writeFile(file, "not a sub-assembly");
        CSubAssembly *group = addGroup(f, f.airframe->attachedParts());
        group->setDiskFileName(QStringLiteral("kept.oxa"));
        const auto before = copyOf(group);
        f.open<CSubAssemblyController>(group);
        f.prompts.answer(file);
        clickButton(f, "saLoadFromFile");
        QCOMPARE(group->diskFileName(), QString("kept.oxa"));
        QVERIFY(group->isEqual(*before));
        const QStringList messages = f.prompts.texts("message");
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().startsWith("Failed to read sub assembly.\n"), qPrintable(messages.first()));
        QVERIFY(messages.first().size() > QString("Failed to read sub assembly.\n").size());
    }

    // A cancelled file choice changes nothing.
    void cancelledChoicesChangeNothing()
    {
        EditorFixture f;
        CSubAssembly *group = addGroup(f, f.airframe->attachedParts());
        const auto before = copyOf(group);
        f.open<CSubAssemblyController>(group);
        f.prompts.cancel();
        clickButton(f, "saLoadFromFile");
        f.prompts.cancel();
        clickButton(f, "saSaveToFile");
        QVERIFY(group->isEqual(*before));
        QCOMPARE(f.prompts.texts("message"), QStringList{});
    }

    void openAndCancelLeavesTheGroup()
    {
        EditorFixture f;
        CSubAssembly *group = addGroup(f, f.airframe->attachedParts());
        const auto before = copyOf(group);
        auto *editor = f.open<CSubAssemblyController>(group);
        type(f.widget<QLineEdit>("saXbEdit"), "90");
        f.prompts.answer(int(QzanPromptService::No));
        editor->cancelButtonClicked();
        // The design window recomputes the design after a discarded edit.
        f.document.rocket().setRecalculate(true);
        f.document.rocket().RecalculateData();
        QVERIFY(group->isEqual(*before));
    }
};

ORVEX_TEST(TestSubAssemblyEditor)
#include "tst_SubAssemblyEditor.moc"
