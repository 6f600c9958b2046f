#include "common/EventWaits.h"
#include "common/ModalDriver.h"
#include "common/TestMain.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QProcess>
#include <QTest>

// Uses of the modal driver, some of which must fail their test; run in a child process by
// TestModalDriver below, never in the executable's own run.
class ModalDriverProbe : public QObject
{
    Q_OBJECT
private slots:
    void aDialogThatOpens()
    {
        ModalDriver driver([](QDialog &dialog) { dialog.accept(); });
        QDialog dialog;
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    }

    void aDialogThatNeverOpens()
    {
        ModalDriver driver([](QDialog &dialog) { dialog.accept(); });
    }

    void aDialogOfAnotherClass()
    {
        auto driver = ModalDriver::on<QFileDialog>([](QFileDialog &dialog) { dialog.close(); });
        QDialog dialog;
        dialog.exec();
    }
};

ORVEX_TEST_PROBE(ModalDriverProbe)

// The driver fails the test that expected a dialog when none opened or one of another class did, and
// passes one whose dialog came.
class TestModalDriver : public QObject
{
    Q_OBJECT
private slots:
    void theProbeEndsAsItsDialogDid_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("verdict");
        QTest::newRow("opens") << "aDialogThatOpens" << 0 << "PASS   : ModalDriverProbe::aDialogThatOpens()";
        QTest::newRow("never opens") << "aDialogThatNeverOpens" << 1
                                     << "FAIL!  : ModalDriverProbe::aDialogThatNeverOpens() "
                                        "The expected modal dialog did not open";
        QTest::newRow("another class") << "aDialogOfAnotherClass" << 1
                                       << "FAIL!  : ModalDriverProbe::aDialogOfAnotherClass() "
                                          "'typed' returned FALSE. (The modal dialog is a QDialog, not a QFileDialog)";
    }
    void theProbeEndsAsItsDialogDid()
    {
        QFETCH(QString, function);
        QFETCH(int, exitCode);
        QFETCH(QString, verdict);
        QProcess probe;
        probe.setProcessChannelMode(QProcess::MergedChannels);
        // A dialog that never comes is given up after half a second, not the usual wait.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("ORVEX_MODAL_WAIT_MS", "500");
        probe.setProcessEnvironment(environment);
        probe.start(QCoreApplication::applicationFilePath(), {"--class", "ModalDriverProbe", function});
        QVERIFY(probe.waitForFinished(-1));
        const QString output = QString::fromLocal8Bit(probe.readAll());
        QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
        QVERIFY2(output.contains(verdict), qPrintable(output));
        QCOMPARE(probe.exitCode(), exitCode);
    }

    // A driver waits for a dialog of its own while the one before it acts in an event loop of its own
    // (as an action waiting for a signal does): it never takes the dialog being acted on.
    void aDriverWaitsWhileTheOneBeforeItActs()
    {
        QStringList actedOn;
        ModalDriver first([&actedOn](QDialog &dialog) {
            // Events run past the next driver's look for its dialog.
            QVERIFY(orvextest::runEventsPast(5 * ModalDriver::kPollMs));
            actedOn << dialog.objectName();
        });
        ModalDriver second([&actedOn](QDialog &dialog) { actedOn << dialog.objectName(); });
        QDialog one;
        one.setObjectName("one");
        one.exec();
        QCOMPARE(actedOn, QStringList{"one"});
        QDialog two;
        two.setObjectName("two");
        two.exec();
        QCOMPARE(actedOn, (QStringList{"one", "two"}));
    }
};

ORVEX_TEST(TestModalDriver)
#include "tst_ModalDriver.moc"
