/*
 * Checks the guide settings dialog against the CRocket it edits: what OK stores, what Cancel
 * restores, which entries are kept out and what the dialog looks like. ScriptedGuideSettings
 * replaces the modal run with a function, so exec loads the dialog, the script works its widgets,
 * and the script's return value decides between storing and restoring. GuideValues gathers the
 * five guide settings so that they can be set, read and compared as one. One test leaves the
 * dialog out and sends the same values through a saved and reloaded design file.
 */
#include "common/ScriptedPrompts.h"
#include "design/CGuideSettingsController.h"
#include "design/CGuideSettingsDlg.h"
#include "foundation/widgets/NumberEntry.h"
#include "foundation/UnitConversion.h"
#include "model/COrvexDoc.h"
#include "model/CRocket.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

#include "common/TestMain.h"

#include <functional>

namespace {

// Guide settings whose modal run is the test's script, the dialog shown; the script's answer is the
// dialog's result.
class ScriptedGuideSettings : public CGuideSettingsController
{
public:
    // Receives the dialog and returns a QDialog result code. It has to be set before exec; without
    // it the run ends with 0, which is QDialog::Rejected.
    std::function<int(CGuideSettingsDlg &)> script;

protected:
    // Stands in for the modal loop, which would otherwise wait for a user. The script runs between
    // show and close, so it sees a dialog that is already filled in.
    int runDialog() override
    {
        dialog()->show();
        const int result = script ? script(*dialog()) : 0;
        dialog()->close();
        return result;
    }
};

void chooseUnit(QComboBox *units, const QString &unit)
{
    for (int item = 0; item < units->count(); ++item) {
        if (units->itemText(item) == unit) {
            units->setCurrentIndex(item);
            // setCurrentIndex does not emit activated, the signal Qt sends for a user's choice, so
            // it is sent by hand for handlers listening to it.
            emit units->activated(item);
            return;
        }
    }
    // Reached only when the unit was not found; listing the choices makes a changed unit name easy
    // to spot in the failure.
    QStringList items;
    for (int item = 0; item < units->count(); ++item)
        items << units->itemText(item);
    QFAIL(qPrintable(QStringLiteral("no unit %1 in %2").arg(unit, items.join(QLatin1Char(',')))));
}

void typeText(QLineEdit *edit, const QString &text)
{
    edit->setText(text);
    // setText does not emit editingFinished, so code that takes the value when the field is left
    // would not run without this.
    emit edit->editingFinished();
}

// The order of the members matters, because the tests fill this with bare braces: side, base,
// spacing, colour, opacity.
struct GuideValues
{
    int side;
    int base;
    double spacingMm;
    QColor color;
    double opacity;
};

GuideValues valuesOf(const CRocket &rocket)
{
    QColor color;
    rocket.gridColor().toQColor(color);
    return {rocket.showGridTypeSide(), rocket.showGridTypeBase(), rocket.gridSpacing(), color, rocket.gridOpacity()};
}

void setValues(CRocket &rocket, const GuideValues &values)
{
    rocket.setShowGridTypeSide(values.side);
    rocket.setShowGridTypeBase(values.base);
    rocket.setGridSpacing(values.spacingMm);
    // The rocket takes the colour as fractions from 0 to 1, while a test may build its QColor from
    // parts from 0 to 255.
    rocket.setGridColor(values.color.redF(), values.color.greenF(), values.color.blueF());
    rocket.setGridOpacity(values.opacity);
}

// A failed check returns from this helper only. The test is still marked as failed, but its
// remaining lines run.
void compareValues(const GuideValues &actual, const GuideValues &expected)
{
    QCOMPARE(actual.side, expected.side);
    QCOMPARE(actual.base, expected.base);
    QVERIFY(qAbs(actual.spacingMm - expected.spacingMm) < 1e-9);
    // Compares eight-bit channels, so small differences from storing the colour as fractions do
    // not count.
    QCOMPARE(actual.color.rgb(), expected.color.rgb());
    QVERIFY(qAbs(actual.opacity - expected.opacity) < 1e-9);
}

} // namespace

class TestGuideSettings : public QObject
{
    Q_OBJECT

private slots:
    void gridForTheSideViewIsStored()
    {
        CRocket rocket;
        // The base view starts at 0 and is not touched, which lets the last check show that the
        // side view's choice did not spill over.
        setValues(rocket, {0, 0, 10, QColor(0, 0, 255), 0.15});
        ScriptedGuideSettings settings;
        settings.script = [](CGuideSettingsDlg &dlg) {
            dlg.guideTypeSideCombo->setCurrentText(QStringLiteral("Grid"));
            return int(QDialog::Accepted);
        };
        QVERIFY(settings.exec(nullptr, &rocket));
        QCOMPARE(rocket.showGridTypeSide(), 1);
        QCOMPARE(rocket.showGridTypeBase(), 0);
    }

    void spacingInInchesIsStoredInMillimetres()
    {
        CRocket rocket;
        ScriptedGuideSettings settings;
        settings.script = [](CGuideSettingsDlg &dlg) {
            // The unit is chosen before the number is typed, so the 1 is read as an inch and 25.4
            // mm is stored.
            chooseUnit(dlg.gridSpacingUnits, QStringLiteral("In."));
            typeText(dlg.gridSpacingEdit, QStringLiteral("1"));
            return int(QDialog::Accepted);
        };
        QVERIFY(settings.exec(nullptr, &rocket));
        QVERIFY2(qAbs(rocket.gridSpacing() - 25.4) < 1e-9, qPrintable(QString::number(rocket.gridSpacing())));
    }

    void cancelRestoresEveryValue()
    {
        CRocket rocket;
        // Differs from the script's entries in side, base, spacing and opacity, so a value that
        // Cancel failed to restore would show up.
        const GuideValues before{1, 0, 12.5, QColor(10, 200, 30), 0.4};
        setValues(rocket, before);
        ScriptedGuideSettings settings;
        settings.script = [](CGuideSettingsDlg &dlg) {
            dlg.guideTypeSideCombo->setCurrentIndex(0);
            dlg.guideTypeBaseCombo->setCurrentIndex(1);
            typeText(dlg.gridSpacingEdit, QStringLiteral("30"));
            typeText(dlg.gridOpacityEdit, QStringLiteral("0.9"));
            return int(QDialog::Rejected);
        };
        // exec returns false for a rejected dialog, and the rocket must then hold its earlier
        // values.
        QVERIFY(!settings.exec(nullptr, &rocket));
        compareValues(valuesOf(rocket), before);
    }

    void spacingOfZeroOrLessIsRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("zero") << QStringLiteral("0");
        QTest::newRow("negative") << QStringLiteral("-1");
    }
    void spacingOfZeroOrLessIsRefused()
    {
        QFETCH(QString, typed);
        ScriptedPrompts prompts;
        CRocket rocket;
        // The spacing to fall back on: both the field and the rocket must still hold 15 after 0 or
        // -1 is typed.
        rocket.setGridSpacing(15);
        ScriptedGuideSettings settings;
        QString shownAfter;
        settings.script = [&](CGuideSettingsDlg &dlg) {
            chooseUnit(dlg.gridSpacingUnits, QStringLiteral("mm"));
            typeText(dlg.gridSpacingEdit, typed);
            // Read inside the script, while the dialog is still at work, to catch the field going
            // back to the old spacing.
            shownAfter = dlg.gridSpacingEdit->text();
            return int(QDialog::Accepted);
        };
        // The refusal happens at the field and does not fail the dialog, so exec still succeeds
        // and stores the old spacing.
        QVERIFY(settings.exec(nullptr, &rocket));
        QCOMPARE(prompts.texts(QStringLiteral("message")).size(), 1);
        QVERIFY(shownAfter.toDouble() > 14.99);
        QVERIFY(qAbs(rocket.gridSpacing() - 15) < 1e-9);
    }

    // An opacity outside 0 to 1 stays in its field as typed, marked, and out of the design (OK
    // refuses it); one inside is taken.
    void anOpacityOutsideZeroToOneIsKeptOut_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("stored");
        // 0.35 is the opacity the rocket starts with, so here the expected value means that the
        // entry was not taken.
        QTest::newRow("3") << "3" << 0.35;
        QTest::newRow("-1") << "-1" << 0.35;
        QTest::newRow("0.8") << "0.8" << 0.8;
    }
    void anOpacityOutsideZeroToOneIsKeptOut()
    {
        QFETCH(QString, typed);
        QFETCH(double, stored);
        CRocket rocket;
        rocket.setGridOpacity(0.35);
        ScriptedGuideSettings settings;
        bool marked = false;
        QString shown;
        settings.script = [&](CGuideSettingsDlg &dlg) {
            typeText(dlg.gridOpacityEdit, typed);
            shown = dlg.gridOpacityEdit->text();
            marked = isMarkedRefused(dlg.gridOpacityEdit);
            // Returns Accepted without pressing OK, so the test shows what the field alone keeps
            // out of the design.
            return int(QDialog::Accepted);
        };
        QVERIFY(settings.exec(nullptr, &rocket));
        QCOMPARE(shown, typed);
        // The mark is expected exactly when the stored value differs from the typed one: for 3 and
        // -1, but not for 0.8.
        QCOMPARE(marked, stored != typed.toDouble());
        QCOMPARE(rocket.gridOpacity(), stored);
    }

    void valuesTravelWithTheDesignFile()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("guides.rkt"));
        COrvexDoc saved;
        const GuideValues chosen{1, 1, 25.4, QColor(200, 20, 40), 0.35};
        setValues(saved.rocket(), chosen);
        QString error;
        QCOMPARE(saved.saveFile(path, error), 0);
        // Loading into a second document makes sure that the values come from the file and not
        // from memory.
        COrvexDoc loaded;
        QCOMPARE(loaded.loadFile(path, error), 0);
        compareValues(valuesOf(loaded.rocket()), chosen);
    }

    // The picture shows the design's guides: a grid on the side view and none on the base view, the
    // spacing in the unit chosen, the opacity, and the colour on its button; every label whole.
    void screenshot()
    {
        CRocket rocket;
        const QColor red(200, 20, 40);
        setValues(rocket, {1, 0, 25.4, red, 0.35});
        ScriptedGuideSettings settings;
        bool shown = false;
        settings.script = [&](CGuideSettingsDlg &dlg) {
            // Waits until the window is really on screen, since label widths and the grabbed
            // picture depend on a finished layout.
            shown = QTest::qWaitForWindowExposed(&dlg);
            chooseUnit(dlg.gridSpacingUnits, QStringLiteral("mm"));
            checkThePicture(dlg, red);
            return int(QDialog::Rejected);
        };
        QVERIFY(!settings.exec(nullptr, &rocket));
        QVERIFY(shown);
    }

private:
    static void checkThePicture(CGuideSettingsDlg &dlg, const QColor &colour)
    {
        QCOMPARE(dlg.guideTypeSideCombo->currentText(), QStringLiteral("Grid"));
        QCOMPARE(dlg.guideTypeBaseCombo->currentText(), QStringLiteral("No guide"));
        QCOMPARE(dlg.gridSpacingEdit->text(), QStringLiteral("25.40"));
        QCOMPARE(dlg.gridOpacityEdit->text(), QStringLiteral("0.35"));
        // A label narrower than its size hint would have its text cut off.
        for (const QLabel *label : dlg.findChildren<QLabel *>())
            QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
        const QImage picture = dlg.grab().toImage();
        // The button's corner is mapped to the dialog's coordinates, because the picture covers
        // the whole dialog.
        const QRect button(dlg.gridColorBtn->mapTo(&dlg, QPoint(0, 0)), dlg.gridColorBtn->size());
        int coloured = 0;
        for (int y = button.top(); y <= button.bottom(); ++y)
            for (int x = button.left(); x <= button.right(); ++x)
                coloured += picture.pixelColor(x, y) == colour;
        // A quarter of the button's area is enough, which leaves room for its frame and other
        // drawing in different colours.
        QVERIFY2(coloured > button.width() * button.height() / 4, qPrintable(QString::number(coloured)));
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
        QDir().mkpath(folder);
        QVERIFY(picture.save(folder + QStringLiteral("/CGuideSettingsDlg.png")));
    }
};

ORVEX_TEST(TestGuideSettings)
#include "tst_GuideSettings.moc"
