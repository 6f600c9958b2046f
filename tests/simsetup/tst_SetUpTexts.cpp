#include "FormContract.h"
#include "PrepControllerFixture.h"
#include "common/ModalDriver.h"
#include "common/NumberFields.h"
#include "simsetup/C6DOFPrepController.h"
#include "simsetup/C6DOFPrepDlg.h"
#include "simulation/SimulationDefinition.h"

#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <functional>

// Every number field of Prepare for launch refuses a text that is not a number on OK, Launch and
// Flight profile: the dialog stays open with the field named and shown, and the definition keeps
// its values.
class TestSetUpTexts : public QObject
{
    Q_OBJECT

    // Runs the set-up with the action inside the dialog, which is then cancelled.
    static void runSetUp(C6DOFPrepController &controller, PrepDesign &design,
                         const std::function<void(C6DOFPrepDlg &)> &action)
    {
        ModalDriver driver([&controller, action](QDialog &) {
            C6DOFPrepDlg *dialog = controller.setUpDialog();
            action(*dialog);
            if (controller.setUpDialog() && dialog->isVisible())
                dialog->reject();
        });
        controller.exec(&design.simulation.definition(), design.simulation.comments());
    }

    static QAbstractButton *exitButton(C6DOFPrepDlg &dialog, const QString &name)
    {
        if (name == QLatin1String("launch"))
            return dialog.launchButton;
        if (name == QLatin1String("profile"))
            return dialog.flightProfileButton;
        return dialog.okButton;
    }

    // Each text that is no number typed into every number field in turn, each time followed by the
    // button, in one dialog.
    static void checkEveryNumberFieldRefusesText(const QString &button)
    {
        PrepDesign design(QStringLiteral("two_stage_boattail.rkt"));
        design.load(design.mounts(1).first(), QStringLiteral("C6R"), 5);
        design.simulation.definition().windTable.setCount(2);
        design.simulation.definition().windTable.altitudeM[1] = 300;
        design.simulation.definition().windTable.speedMs[1] = 4;
        C6DOFPrepController controller(design.host.get());
        int checked = 0; // fields
        int refused = 0; // texts typed into them
        runSetUp(controller, design, [&](C6DOFPrepDlg &dialog) {
            dialog.show();
            QApplication::setActiveWindow(&dialog);
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            const QList<QLineEdit *> fields = numberFields(&dialog);
            QVERIFY(fields.size() > 40);
            for (QLineEdit *field : fields) {
                // Typed as a user types it, in sight, and OK clicked, which takes the focus.
                showField(field);
                if (!field->isVisible())
                    continue;
                const QString shown = field->text();
                QString fieldName = field->objectName();
                // A cell: its table and its column.
                for (QWidget *parent = field->parentWidget(); fieldName.isEmpty() && parent; parent = parent->parentWidget())
                    if (qobject_cast<QTableWidget *>(parent))
                        fieldName = parent->objectName() + ", " + nameOfField(field, nullptr, QString());
                for (const QString &typed : kTextsThatAreNoNumbers) {
                    const QString name = fieldName + QStringLiteral(", \"") + typed + QLatin1Char('"');
                    // Typing the shown text back may store its rounded number: each refusal is compared
                    // with the definition before it.
                    const QByteArray unrefused = design.serialised();
                    typeKeys(field, typed);
                    QTest::mouseClick(exitButton(dialog, button), Qt::LeftButton);
                    QVERIFY2(dialog.isVisible() && controller.setUpDialog(), qPrintable(name));
                    const QStringList messages = design.prompts.texts("message").mid(refused);
                    QVERIFY2(messages.size() == 1, qPrintable(name + ": " + messages.join(" | ")));
                    QVERIFY2(refusesText(messages.first(), typed), qPrintable(name + ": " + messages.first()));
                    QVERIFY2(isMarkedRefused(field), qPrintable(name));
                    QCOMPARE(field->text(), typed);
                    QVERIFY2(field->hasFocus(), qPrintable(name));
                    QVERIFY2(design.serialised() == unrefused, qPrintable(name));
                    if (typed == QLatin1String("65,5") && fieldName == QLatin1String("launchTemperatureEdit")) {
                        QCOMPARE(messages.first(), QStringLiteral("Errors detected:\nTemperature: \"65,5\" is not a number "
                                                                  "(numbers are written as 1250.5, with a point and "
                                                                  "without thousands separators)."));
                        if (button == QLatin1String("ok"))
                            QVERIFY(dialog.grab().save(screenshotFolder() + "/SetUpTextRefused.png"));
                    }
                    typeKeys(field, shown);
                    // The field is left (a delay box holds the focus for its edit).
                    QApplication::focusWidget()->clearFocus();
                    QVERIFY2(!isMarkedRefused(field), qPrintable(name));
                    ++refused;
                }
                ++checked;
            }
        });
        QVERIFY(checked > 40);
        QCOMPARE(refused, checked * int(kTextsThatAreNoNumbers.size()));
        QVERIFY(!controller.launchRequested);
        QVERIFY(!controller.flightProfileRequested);
    }

private slots:
    void everyNumberFieldRefusesTextOnOk() { checkEveryNumberFieldRefusesText(QStringLiteral("ok")); }

    void everyNumberFieldRefusesTextOnLaunch() { checkEveryNumberFieldRefusesText(QStringLiteral("launch")); }

    void everyNumberFieldRefusesTextOnFlightProfile() { checkEveryNumberFieldRefusesText(QStringLiteral("profile")); }

    // "1,5" in the number of runs stays as typed when the field is left; it is never 15.
    void theNumberOfRunsKeepsWhatIsTyped()
    {
        PrepDesign design(QStringLiteral("single_stage_three_fins.rkt"));
        design.load(design.mounts(1).first(), QStringLiteral("C6R"), 5);
        const int runs = design.simulation.definition().nsims;
        C6DOFPrepController controller(design.host.get());
        runSetUp(controller, design, [&](C6DOFPrepDlg &dialog) {
            dialog.show();
            QApplication::setActiveWindow(&dialog);
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            auto *field = dialog.findChild<QLineEdit *>(QStringLiteral("numberOfSimulationsEdit"));
            QVERIFY(field);
            for (int page = 0; page < dialog.tabWidget->count(); ++page)
                if (dialog.tabWidget->widget(page)->isAncestorOf(field))
                    dialog.tabWidget->setCurrentIndex(page);
            for (const QString &typed : {QStringLiteral("1,5"), QStringLiteral("1 000")}) {
                field->setFocus();
                QVERIFY(field->hasFocus());
                field->selectAll();
                QTest::keyClicks(field, typed);
                field->clearFocus();
                QCOMPARE(field->text(), typed);
                QVERIFY(isMarkedRefused(field));
                dialog.okButton->click();
                QVERIFY(dialog.isVisible());
                QCOMPARE(design.simulation.definition().nsims, runs);
            }
        });
    }
};

ORVEX_TEST(TestSetUpTexts)
#include "tst_SetUpTexts.moc"
