#include "SimulationFixture.h"

#include "common/OutsideTools.h"

#include <QAction>
#include <QDirIterator>
#include <QFile>
#include <QMessageBox>
#include <QTest>

namespace {

QString identityScratchFile(const QString &name)
{
    return orvextest::scratchDir(QStringLiteral("simulation-identity")) + QLatin1Char('/') + name;
}

// The files below the folder, by path.
QStringList filesBelow(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

// Saves the single-stage design with a simulation "Borrowed" storing the identity into the scratch
// file; false when the design or the simulation could not be made.
bool saveWithStoredIdentity(SimulationFixture &f, const QString &identity, const QString &path)
{
    if (!f.openSingleStage())
        return false;
    CSimulation *stored = f.addSimulation(QStringLiteral("Borrowed"));
    if (!stored)
        return false;
    stored->setGuid(identity);
    QFile::remove(path);
    f.prompts.answer(path);
    f.controller->fileSaveAs();
    return true;
}

} // namespace

// A design whose simulation stores an identity that is no GUID opens with a new identity, named in a
// message, and its run writes nothing outside the output folder.
class TestSimulationIdentity : public QObject
{
    Q_OBJECT
private slots:
    void aStoredIdentityThatIsNoGuidIsNamedAndReplaced()
    {
        SimulationFixture f;
        const QString climbing = QStringLiteral("x/../../PLANTED");
        const QString path = identityScratchFile(QStringLiteral("borrowed.rkt"));
        QVERIFY(saveWithStoredIdentity(f, climbing, path));
        QVERIFY(QFile(path).size() > 0);

        // The folders the stored name climbs through exist, so that its files could be made.
        const QString output = f.global->userDataFolder + QStringLiteral("sim_output/");
        QVERIFY(QDir().mkpath(output + QStringLiteral("SIM_NOMINAL_x")));
        QVERIFY(QDir().mkpath(output + QStringLiteral("borrowed_NOMINAL_x")));
        const QStringList before = filesBelow(f.global->userDataFolder);

        f.controller->fileRead(path);
        QCOMPARE(f.controller->lastFileResult(), 0);
        const QStringList warnings = f.prompts.messageTexts(QzanPromptService::Warning);
        QCOMPARE(warnings, QStringList("Simulations of this design stored an identity that is no GUID; each was given "
                                       "a new one, which names its output files:\n\nSimulation 1 \"Borrowed\": \""
                                       + climbing + "\""));
        QMessageBox box(QMessageBox::Warning, "Orvex", warnings.first());
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QVERIFY(orvextest::saveScreenshot(box.grab().toImage(), "ReplacedSimulationIdentity-offscreen.png"));
        auto *read = dynamic_cast<CSimulation *>(f.controller->document()->simulations().value(0));
        QVERIFY(read);
        QVERIFY(read->guid() != climbing);
        QVERIFY(!QUuid::fromString(read->guid()).isNull());

        f.table().selectSimulation(read);
        f.window().findChild<QAction *>(QStringLiteral("simulationRerun_selected_simulationsAction"))->trigger();
        QVERIFY(read->haveLiftoff());
        for (const QString &file : filesBelow(f.global->userDataFolder)) {
            if (!before.contains(file))
                QCOMPARE(QFileInfo(file).absolutePath() + QLatin1Char('/'), output);
        }
    }

    // A stored identity refused for a blank after it is named quoted, so that the blank shows.
    void aRefusedIdentityIsNamedQuoted()
    {
        SimulationFixture f;
        const QString blankAfter = QStringLiteral("{1b4e28ba-2fa1-11d2-883f-0016d3cca427} ");
        const QString path = identityScratchFile(QStringLiteral("blank-after.rkt"));
        QVERIFY(saveWithStoredIdentity(f, blankAfter, path));
        f.controller->fileRead(path);
        QCOMPARE(f.controller->lastFileResult(), 0);
        QCOMPARE(f.prompts.messageTexts(QzanPromptService::Warning),
                 QStringList("Simulations of this design stored an identity that is no GUID; each was given a new one, "
                             "which names its output files:\n\nSimulation 1 \"Borrowed\": \"" + blankAfter + "\""));
    }
};

ORVEX_TEST(TestSimulationIdentity)
#include "tst_SimulationIdentity.moc"
