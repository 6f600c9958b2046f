/*
 * Drives the KML settings dialog through its controller and checks both what the widgets show and
 * what reaches the settings file. A ModalDriver holding a lambda is set up before exec(), and the
 * lambda works on the open dialog and finishes by clicking OK or Cancel. Widget values are copied
 * into locals inside the lambda and compared once exec() has returned. The tests share only
 * m_path, which init() points at a scratch file that it first deletes, so a test that needs
 * existing settings writes them itself.
 */
#include "common/ModalDriver.h"
#include "common/ScriptedPrompts.h"
#include "common/TestMain.h"
#include "foundation/QzanErrors.h"
#include "reports/CKMLSettingsController.h"
#include "reports/CKMLSettingsDlg.h"
#include "reports/CKMLSettings_File.h"
#include "foundation/widgets/UIDataMapBase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// Returns a marker text for a file that cannot be opened, so a missing file never compares equal
// to an empty one.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Saves into a folder beside the test executable. A failing QVERIFY returns from this helper only
// and marks the running test as failed, while the caller carries on.
void saveScreenshot(QWidget &widget, const QString &name)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    QVERIFY(widget.grab().save(folder + '/' + name + QStringLiteral(".png")));
}

} // namespace

class TestKMLSettingsController : public QObject
{
    Q_OBJECT

private:
    QString m_path;

private slots:
    // Qt Test calls this before each test function and before each data row, so a file saved by
    // one case cannot feed the next.
    void init()
    {
        m_path = orvextest::scratchDir(QStringLiteral("kmldialog")) + QStringLiteral("/KMLSettings.dat");
        QFile::remove(m_path);
    }

    void noFileShowsTheDefaultsAndOkCreatesIt()
    {
        QString timeStep;
        QString opacity;
        QString width;
        bool extrude = false;
        ModalDriver driver([&](QDialog &dialog) {
            auto &d = static_cast<CKMLSettingsDlg &>(dialog);
            timeStep = d.timeStepEdit->text();
            opacity = d.sustainerOpacityEdit->text();
            width = d.sustainerLineWidthEdit->text();
            extrude = d.sustainerExtrudeCheck->isChecked();
            d.buttonOk->click();
        });
        CKMLSettingsController controller;
        QVERIFY(controller.exec(nullptr, m_path, 3));
        // Compared as numbers, so the test does not depend on how many decimals the edit shows.
        // The line width is compared as text.
        QCOMPARE(timeStep.toDouble(), 1.0);
        QCOMPARE(opacity.toDouble(), 1.0);
        QCOMPARE(width, QStringLiteral("1"));
        QVERIFY(extrude);
        CKMLSettings read;
        QCOMPARE(CKMLSettings_File(m_path).read(&read), int32_t(QzanResult::Ok));
        // Marker files are filled in by a separate call, and the saved file has to match the
        // defaults as they stand after that call.
        CKMLSettings expected;
        expected.applyDefaultMarkerFiles();
        QVERIFY(read.isEqual(expected));
    }

    void editedValuesAreWritten()
    {
        ModalDriver driver([](QDialog &dialog) {
            auto &d = static_cast<CKMLSettingsDlg &>(dialog);
            d.timeStepEdit->setText(QStringLiteral("0.25"));
            d.booster2LineWidthEdit->setText(QStringLiteral("3"));
            d.useTrajectoryColorsAsLandingPointColorsCheck->setChecked(false);
            // The space and the ampersand have to survive the round trip through the settings file
            // unchanged.
            d.unFedit->setText(QStringLiteral("file:///pins/blue & gold.png"));
            d.buttonOk->click();
        });
        CKMLSettingsController controller;
        QVERIFY(controller.exec(nullptr, m_path, 2));
        CKMLSettings read;
        QCOMPARE(CKMLSettings_File(m_path).read(&read), int32_t(QzanResult::Ok));
        QCOMPARE(read.trajectoryTimeStep(), 0.25);
        QCOMPARE(read.booster2().lineWidth(), 3);
        QVERIFY(!read.favorTrajectoryColors());
        QCOMPARE(read.uncertaintyMarker().file(), QStringLiteral("file:///pins/blue & gold.png"));
    }

    void stageRows_data()
    {
        QTest::addColumn<int>("stages");
        QTest::addColumn<bool>("booster2Shown");
        QTest::addColumn<bool>("booster1Shown");
        QTest::addColumn<QString>("booster2Label");
        // With one stage both booster rows are hidden, yet the label text is still checked. With
        // two stages the only booster uses the booster2 row, relabelled without its number. Three
        // stages show both rows.
        QTest::newRow("one stage") << 1 << false << false << "Booster 2:";
        QTest::newRow("two stages") << 2 << true << false << "Booster:";
        QTest::newRow("three stages") << 3 << true << true << "Booster 2:";
    }

    void stageRows()
    {
        QFETCH(int, stages);
        QFETCH(bool, booster2Shown);
        QFETCH(bool, booster1Shown);
        QFETCH(QString, booster2Label);
        ModalDriver driver([&](QDialog &dialog) {
            auto &d = static_cast<CKMLSettingsDlg &>(dialog);
            // The casts give the braced list a single element type, which its deduction needs.
            // isVisible() also requires visible ancestors, so this has to run while the dialog is
            // open and the tab with these rows is the current one.
            for (QWidget *w : {static_cast<QWidget *>(d.booster2Label), static_cast<QWidget *>(d.booster2ColorButton),
                               static_cast<QWidget *>(d.booster2OpacityEdit),
                               static_cast<QWidget *>(d.booster2LineWidthEdit),
                               static_cast<QWidget *>(d.booster2ExtrudeCheck)})
                QCOMPARE(w->isVisible(), booster2Shown);
            for (QWidget *w : {static_cast<QWidget *>(d.booster1Label), static_cast<QWidget *>(d.booster1ColorButton),
                               static_cast<QWidget *>(d.booster1ExtrudeCheck)})
                QCOMPARE(w->isVisible(), booster1Shown);
            QVERIFY(d.sustainerColorButton->isVisible());
            QCOMPARE(d.booster2Label->text(), booster2Label);
            d.buttonCancel->click();
        });
        CKMLSettingsController controller;
        // Closing with Cancel makes exec() return false, whatever the stage count.
        QVERIFY(!controller.exec(nullptr, m_path, stages));
    }

    void cancelLeavesTheFileAsItWas()
    {
        CKMLSettings settings;
        // 3 differs from the default step of 1, so seeing it in the dialog proves that the file
        // was read.
        settings.setTrajectoryTimeStep(3);
        QCOMPARE(CKMLSettings_File(m_path).write(&settings), int32_t(QzanResult::Ok));
        const QByteArray before = bytesOf(m_path);
        QString shownStep;
        ModalDriver driver([&](QDialog &dialog) {
            auto &d = static_cast<CKMLSettingsDlg &>(dialog);
            shownStep = d.timeStepEdit->text();
            // Edits are made before Cancel so that any value leaking to disk would change the
            // bytes compared below.
            d.timeStepEdit->setText(QStringLiteral("9"));
            d.sustainerExtrudeCheck->setChecked(false);
            d.buttonCancel->click();
        });
        CKMLSettingsController controller;
        QVERIFY(!controller.exec(nullptr, m_path, 1));
        QCOMPARE(shownStep.toDouble(), 3.0);
        QCOMPARE(bytesOf(m_path), before);
    }

    void truncatedFileWarnsAndShowsTheDefaults()
    {
        CKMLSettings settings;
        // 7 is not the default, so a shown step of 1 means that the defaults replaced whatever the
        // damaged file held.
        settings.setTrajectoryTimeStep(7);
        QCOMPARE(CKMLSettings_File(m_path).write(&settings), int32_t(QzanResult::Ok));
        const QByteArray whole = bytesOf(m_path);
        {
            // The inner scope closes the file, and so flushes the shortened content, before the
            // controller opens it.
            QFile file(m_path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(whole.left(whole.size() / 2));
        }
        ScriptedPrompts prompts;
        QString shownStep;
        ModalDriver driver([&](QDialog &dialog) {
            auto &d = static_cast<CKMLSettingsDlg &>(dialog);
            shownStep = d.timeStepEdit->text();
            d.buttonCancel->click();
        });
        CKMLSettingsController controller;
        QVERIFY(!controller.exec(nullptr, m_path, 1));
        QCOMPARE(shownStep.toDouble(), 1.0);
        QCOMPARE(prompts.calls().size(), 1);
        QCOMPARE(prompts.calls().first().title, QStringLiteral("Orvex"));
        const QString text = prompts.calls().first().text;
        // The message is a fixed first line, then the reader's own detail, then a fixed last line.
        // Only a fragment of the detail is checked.
        QVERIFY2(text.startsWith(QStringLiteral("Unable to read KML settings file.\n")), qPrintable(text));
        QVERIFY(text.endsWith(QStringLiteral("\nDefault values will be restored.")));
        QVERIFY(text.contains(QStringLiteral("Failed to parse")));
    }

    void formHoldsItsTabsAndOneBinderPerValue()
    {
        CKMLSettingsController controller;
        int binders = 0;
        QStringList tabs;
        QString title;
        ModalDriver driver([&](QDialog &dialog) {
            auto &d = static_cast<CKMLSettingsDlg &>(dialog);
            title = d.windowTitle();
            for (int i = 0; i < d.tabWidget->count(); ++i)
                tabs << d.tabWidget->tabText(i);
            // Counted while the dialog is open, because the binders are children of the controller
            // only during exec(). The last check of this test expects none to be left afterwards.
            binders = controller.findChildren<UIDataMapBase *>().size();
            QCOMPARE(d.buttonHelp->shortcut(), QKeySequence(Qt::Key_F1));
            QVERIFY(d.buttonOk->isDefault());
            d.buttonCancel->click();
        });
        controller.exec(nullptr, m_path, 3);
        QCOMPARE(title, QStringLiteral("Orvex - KML Settings"));
        QCOMPARE(tabs, (QStringList{"Trajectory", "Launch point", "Nominal landing points", "Uncertainty landing points"}));
        // This total has to be adjusted whenever a value bound in the form is added or removed.
        QCOMPARE(binders, 38);
        QVERIFY(controller.findChildren<UIDataMapBase *>().isEmpty());
    }

    void screenshotsOfEveryTab()
    {
        ModalDriver driver([](QDialog &dialog) {
            auto &d = static_cast<CKMLSettingsDlg &>(dialog);
            const char *const names[] = {"kml-settings-trajectory", "kml-settings-launch-point",
                                         "kml-settings-nominal-points", "kml-settings-uncertainty-points"};
            // Guards the index into names, which holds four entries. A fifth tab would otherwise
            // read past its end.
            QCOMPARE(d.tabWidget->count(), 4);
            for (int i = 0; i < d.tabWidget->count(); ++i) {
                d.tabWidget->setCurrentIndex(i);
                // Lets the newly selected page handle its pending layout and paint events before
                // it is grabbed.
                QCoreApplication::processEvents();
                saveScreenshot(d, QLatin1String(names[i]));
            }
            d.buttonCancel->click();
        });
        CKMLSettingsController controller;
        controller.exec(nullptr, m_path, 3);
    }
};

ORVEX_TEST(TestKMLSettingsController)
#include "tst_CKMLSettingsController.moc"
