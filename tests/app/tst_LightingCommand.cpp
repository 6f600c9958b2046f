/*
 * Tests the lighting manager against the light set in use and the light set file. A test prepares
 * or removes the file, starts the controller, works the manager through nested ModalDrivers and
 * then compares whole sets with isEqual. The order matters: a file meant to be loaded must be
 * written before start(), and a driver must be in place before the click that opens its dialog.
 */
#include "ControllerFixture.h"
#include "common/ModalDriver.h"
#include "common/WriteFailure.h"

#include "appwidgets/ViewControlButtonBar.h"
#include "mainwindow/OrvexMainWindow.h"
#include "view3d/QzanLight.h"
#include "view3d/QzanLightKit.h"
#include "view3d/QzanLightSet.h"
#include "view3d/QzanLightSet_File.h"
#include "view3d/RktRender3D.h"

#include <QFile>
#include <QListWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// The path is worked out on each call, so it follows a later change of the database path in the
// global settings.
QString lightFile(const COrvexGlobal &global)
{
    return global.dataFilePath(QStringLiteral("GLIGHTS.DBS"));
}

// A small set: a light with a sub-light and a studio light.
void fillSmallSet(QzanLightSet &set)
{
    // A null parent makes a top-level light; passing that light as the parent makes a sub-light.
    // The set therefore has one entry in lights(), and the fill hangs below it.
    QzanLight *top = set.addLight(nullptr);
    top->setName(QStringLiteral("Bench lamp"));
    top->setIntensity(0.6);
    set.addLight(top)->setName(QStringLiteral("Bench fill"));
    auto *kit = new QzanLightKit;
    kit->setName(QStringLiteral("Desk kit"));
    kit->setSwitch(false);
    set.setLightKits({kit});
}

bool writeSet(const QString &path, const QzanLightSet &set)
{
    QzanLightSet_File file;
    return file.writeFile(path, &set) == 0;
}

// Gives null when the file cannot be read. The set is prepared after reading and before it is
// handed out, so callers compare a prepared set with the one in use.
std::unique_ptr<QzanLightSet> readSet(const QString &path)
{
    auto set = std::make_unique<QzanLightSet>();
    QzanLightSet_File file;
    if (file.readFile(path, set.get()) != 0)
        return nullptr;
    set->prepare();
    return set;
}

// In the manager: adds a studio light accepted in its editor, then ends with the button.
void addStudioLightAndEnd(QDialog &manager, const char *button)
{
    // This driver answers the editor that opens on top of the manager. It has to exist before the
    // add button is clicked, because that click returns after the editor is closed.
    ModalDriver driver([](QDialog &editor) { QTest::mouseClick(editor.findChild<QAbstractButton *>("buttonOk"), Qt::LeftButton); });
    QTest::mouseClick(manager.findChild<QAbstractButton *>("addStudioLightBtn"), Qt::LeftButton);
    QCOMPARE(manager.findChild<QListWidget *>("studioLightList")->count() > 0, true);
    QTest::mouseClick(manager.findChild<QAbstractButton *>(button), Qt::LeftButton);
}

} // namespace

// The lighting command of the view tool bar in the running program (offscreen: the light set
// without a renderer).
class TestLightingCommand : public QObject
{
    Q_OBJECT
private slots:
    void okWritesTheLightSetFile()
    {
        ControllerFixture f;
        f.removeSettings();
        COrvexController &controller = f.start();
        // Removed after the start, so a file found at the end can only come from OK.
        QFile::remove(lightFile(*f.global));
        bool opened = false;
        ModalDriver driver([&](QDialog &manager) {
            opened = manager.windowTitle() == "Global lighting manager";
            addStudioLightAndEnd(manager, "buttonOk");
        });
        f.window().viewButtonBar->editLighting->click();
        QVERIFY(opened);
        // Asked for after the manager has closed, so the comparison with the file uses the set
        // that OK left in use.
        QzanLightSet *inUse = controller.view3D()->lightSet();
        QCOMPARE(inUse->lightKits().size(), 1);
        const auto written = readSet(lightFile(*f.global));
        QVERIFY(written);
        QVERIFY(written->isEqual(*inUse));
        QVERIFY(f.prompts.calls().isEmpty());
    }

    void cancelRestoresTheLightsBefore_data()
    {
        QTest::addColumn<bool>("withFile");
        QTest::newRow("with a light set file") << true;
        QTest::newRow("without a file") << false;
    }

    void cancelRestoresTheLightsBefore()
    {
        QFETCH(bool, withFile);
        ControllerFixture f;
        f.removeSettings();
        // The data folder may not exist yet, and writing the file does not have to create it.
        QDir().mkpath(QFileInfo(lightFile(*f.global)).absolutePath());
        QFile::remove(lightFile(*f.global));
        if (withFile) {
            QzanLightSet saved;
            fillSmallSet(saved);
            QVERIFY(writeSet(lightFile(*f.global), saved));
        }
        COrvexController &controller = f.start();
        QzanLightSet *inUse = controller.view3D()->lightSet();
        // With the file there is one top-level light, the lamp; its sub-light is not counted here.
        QCOMPARE(inUse->lights().size(), withFile ? 1 : 0);
        // A separate copy taken before the manager opens, since the set in use may change while it
        // is edited.
        const std::unique_ptr<QzanLightSet> before(inUse->clone());
        ModalDriver driver([&](QDialog &manager) {
            auto *tree = manager.findChild<QTreeWidget *>("lightTree");
            // With a file the lamp is removed along with its sub-light, so Cancel must bring back
            // something deleted as well as drop the studio light added next.
            if (tree->topLevelItemCount() > 0) {
                tree->setCurrentItem(tree->topLevelItem(0));
                QTest::mouseClick(manager.findChild<QAbstractButton *>("removeLightBtn"), Qt::LeftButton);
            }
            addStudioLightAndEnd(manager, "buttonCancel");
        });
        controller.editLighting();
        QVERIFY(controller.view3D()->lightSet()->isEqual(*before));
        // Cancel writes nothing.
        QCOMPARE(QFile::exists(lightFile(*f.global)), withFile);
        // Compares parents by address: a restored sub-light must point to the restored light that
        // holds it, not to one from before the edit.
        for (const QzanLight *light : controller.view3D()->lightSet()->lights()) {
            for (const QzanLight *sub : light->children())
                QCOMPARE(sub->parentLight(), light);
        }
    }

    void aFailedSaveIsShown_data() { orvextest::addWriteFailureRows(); }

    void aFailedSaveIsShown()
    {
        QFETCH(orvextest::WriteFailure, failure);
        orvextest::FailingFolder folder(failure);
        QVERIFY2(folder.isAvailable(), qPrintable(folder.whyUnavailable()));
        ControllerFixture f;
        f.removeSettings();
        COrvexController &controller = f.start();
        // Redirects the light set file into the failing folder. This comes after the start, so the
        // start itself runs with the usual path.
        f.global->setOption(OrvexOption::AllowDatabasePathOverload, true);
        f.global->databasePath = folder.path();
        const QString path = lightFile(*f.global);
        // Confirms that the redirection took hold before anything is saved; otherwise the ordinary
        // light set file would be written.
        QVERIFY(path.startsWith(folder.path()));
        ModalDriver driver([&](QDialog &manager) { addStudioLightAndEnd(manager, "buttonOk"); });
        // The folder fails only during this call, which covers the whole life of the manager,
        // including the save on OK.
        folder.whileFailing([&] {
            controller.editLighting();
            return 0;
        });
        QCOMPARE(f.prompts.titles(), QStringList{"Orvex"});
        // The message must name both the file and the system's reason. If there was no message,
        // value(0) gives an empty string and the checks fail.
        const QString text = f.prompts.texts("message").value(0);
        QVERIFY2(text.contains(path), qPrintable(text));
        QVERIFY2(text.contains(orvextest::systemReason(failure)), qPrintable(text));
        // The accepted lighting stays in use.
        QCOMPARE(controller.view3D()->lightSet()->lightKits().size(), 1);
    }

    void aNewRunUsesTheSavedLights()
    {
        ControllerFixture f;
        f.removeSettings();
        QDir().mkpath(QFileInfo(lightFile(*f.global)).absolutePath());
        QzanLightSet saved;
        fillSmallSet(saved);
        QVERIFY(writeSet(lightFile(*f.global), saved));
        // The start reads the file, so it comes after the small set has been written.
        COrvexController &controller = f.start();
        const auto expected = readSet(lightFile(*f.global));
        QVERIFY(expected);
        QVERIFY(controller.view3D()->lightSet()->isEqual(*expected));
        QCOMPARE(controller.view3D()->lightSet()->lights().first()->children().first()->parentLight(),
                 controller.view3D()->lightSet()->lights().first());
        // Leaves no light set behind for a later start to load.
        QFile::remove(lightFile(*f.global));
    }
};

ORVEX_TEST(TestLightingCommand)
#include "tst_LightingCommand.moc"
