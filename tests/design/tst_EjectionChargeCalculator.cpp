#include "EditorActions.h"
#include "appstate/COrvexGlobal.h"
#include "common/LanguageSetting.h"
#include "common/ScriptedPrompts.h"
#include "common/TestMain.h"
#include "components/CNoseCone.h"
#include "design/cEjectionChargeCalculatorDlg.h"
#include "design/cEjectionChargeCalculatorDlgController.h"
#include "foundation/NoseShapeProfiles.h"
#include "model/CBodyTube.h"
#include "model/COrvexDoc.h"
#include "model/CRocket.h"
#include "render2d/CRender.h"
#include "svg/widgets/QzanView.h"

#include <QDir>
#include <QScreen>
#include <QTest>

#include <cmath>
#include <functional>

namespace {

constexpr double kPi = 3.14159265358979323846;
// The ideal-gas charge: R = 266 in·lbf/(lbm·°R), T = 3307 °R, 454 g per lbm.
constexpr double kR = 266;
constexpr double kT = 3307;
constexpr double kGramsPerLbm = 454;
constexpr double kNewtonsPerLbf = 4.44822;
constexpr double kPin2 = 21.413;
constexpr double kPin4 = 39.733;
// Pressure units in pascals.
constexpr double kPaPerPsi = 6894.757;
constexpr double kPaPerBar = 1e5;
constexpr double kPaPerMmHg = 133.322387;
constexpr double kPaPerInHg = 3386.389;

// A calculator whose modal run is the test's script, with the dialog shown.
class ScriptedCalculator : public cEjectionChargeCalculatorDlgController
{
public:
    std::function<void(ScriptedCalculator &)> script;
    bool ran = false;
    bool modeWhileRunning = false;

protected:
    int runDialog() override
    {
        ran = true;
        modeWhileRunning = theOrvexGlobal->ejectionChargeMode;
        dialog()->resize(1283, 659);
        dialog()->show();
        if (script)
            script(*this);
        dialog()->close();
        return 0;
    }
};

CBodyTube *tube(double od, double id, double len, const QString &name)
{
    auto *part = new CBodyTube;
    part->setOD(od);
    part->setID(id);
    part->setLen(len);
    part->setName(name);
    return part;
}

void settle(CRocket &rocket)
{
    rocket.updateParts(UpdateStep::AssignOwner);
    for (CRocketPartList *list : {&rocket.stage3Parts(), &rocket.stage2Parts(), &rocket.stage1Parts()}) {
        for (CRocketPart *part : std::as_const(*list))
            rocket.assignSerialNumbers(part);
    }
    rocket.updateParts(UpdateStep::Recalculate);
}

// A nose and one body tube of inside diameter id and length 254 mm, no motor mount.
CBodyTube *oneTube(CRocket &rocket, double id = 50.8)
{
    rocket.setName(QStringLiteral("Charge test"));
    auto *tip = new CNoseCone;
    tip->setShapeCode(NoseShape::Conical);
    tip->setLen(100);
    tip->setBaseDia(id + 2);
    tip->setName(QStringLiteral("Nose"));
    CBodyTube *body = tube(id + 2, id, 254, QStringLiteral("Body"));
    rocket.stage3Parts() << tip << body;
    settle(rocket);
    return body;
}

// The application-wide object with a metric display and the calculator's text shown.
struct Global
{
    COrvexGlobal global;
    ScriptedPrompts prompts;
    Global()
    {
        global.lengthUnit = LengthUnit::Millimeter;
        global.massUnit = MassUnit::Gram;
        global.ejectCCShowText = true;
        global.setOption(OrvexOption::Enable2DSelect, true);
    }
};

// The tube chosen as the drawing would choose it, with a share of its length.
void choose(ScriptedCalculator &calculator, const CBodyTube *body, double fraction)
{
    theOrvexGlobal->pressurizedTubeSerial = body->serialNo();
    theOrvexGlobal->pressurizedFraction = fraction;
    calculator.partLostFocus();
}

double shownValue(QLineEdit *edit)
{
    return edit->text().toDouble();
}

// The grams of one unit of the charge selector (ounce, pound, gram, kilogram).
constexpr double kGramsPerMassItem[] = {28.349523125, 453.59237, 1, 1000};

// A charge is shown as a plain decimal number within half its last digit of the true value, with at
// least three significant digits, so that a small charge is never shown as a round 0.001.
bool showsCharge(const QString &text, double expected, QString &why)
{
    const int point = text.indexOf(QLatin1Char('.'));
    const int decimals = point < 0 ? 0 : text.size() - point - 1;
    const double step = std::pow(10.0, -decimals);
    bool parsed = false;
    const double value = text.toDouble(&parsed);
    why = QStringLiteral("shown %1, expected %2").arg(text).arg(expected, 0, 'g', 10);
    return parsed && !text.contains(QLatin1Char('e'), Qt::CaseInsensitive)
        && std::abs(value - expected) <= step / 2 * (1 + 1e-9) && step <= expected / 100;
}

bool labelIsValid(const cEjectionChargeCalculatorDlg &d)
{
    return d.ejectCCdesiredIntPressureLabel->text() == QLatin1String("Desired Internal Pressure:")
        && d.ejectCCdesiredIntPressureLabel->palette().color(QPalette::WindowText) == QColor(Qt::black);
}

} // namespace

class TestEjectionChargeCalculator : public QObject
{
    Q_OBJECT

private slots:
    void chargeAndForce_data()
    {
        QTest::addColumn<double>("id");
        QTest::addColumn<double>("fraction");
        QTest::addColumn<double>("psi");
        QTest::addColumn<int>("pins");
        QTest::addColumn<int>("pinType");
        QTest::addColumn<QString>("shownCharge");
        QTest::addColumn<QString>("shownForce");
        QTest::newRow("whole tube, 10 psi") << 50.8 << 1.0 << 10.0 << 0 << 0 << "0.162" << "139.745";
        QTest::newRow("two #2 pins") << 50.8 << 1.0 << 10.0 << 2 << 0 << "0.383" << "139.745";
        QTest::newRow("half the tube") << 50.8 << 0.5 << 12.0 << 0 << 0 << "" << "";
        QTest::newRow("three #4 pins") << 50.8 << 0.75 << 15.0 << 3 << 1 << "" << "";
        QTest::newRow("a narrow tube") << 24.1 << 1.0 << 9.0 << 1 << 0 << "" << "";
    }
    void chargeAndForce()
    {
        QFETCH(double, id);
        QFETCH(double, fraction);
        QFETCH(double, psi);
        QFETCH(int, pins);
        QFETCH(int, pinType);
        QFETCH(QString, shownCharge);
        QFETCH(QString, shownForce);
        Global g;
        CRocket rocket;
        CBodyTube *body = oneTube(rocket, id);
        // m = (P + n·F/A)·V/(R·T) × 454 g/lbm, in inches and pounds.
        const double d = id / 25.4;
        const double A = kPi * d * d / 4;
        const double V = A * 254 / 25.4 * fraction;
        const double F = pinType == 0 ? kPin2 : kPin4;
        const double grams = (psi + pins * F / A) * V / (kR * kT) * kGramsPerLbm;
        const double newtons = A * psi * kNewtonsPerLbf;

        ScriptedCalculator calculator;
        calculator.script = [&](ScriptedCalculator &c) {
            cEjectionChargeCalculatorDlg &dlg = *c.dialog();
            dlg.ejectCCdesiredIntPressureLineEdit->setText(QString::number(psi));
            dlg.ejectCCShearPinsDiameterComboBox->setCurrentIndex(pinType);
            dlg.ejectCCNoOfShearPinsSpinBox->setValue(pins);
            choose(c, body, fraction);
            QVERIFY(std::abs(c.blackPowderGrams() - grams) < 1e-6);
            QVERIFY(std::abs(c.bulkheadForce() - newtons) < 1e-6);
            // The charge to the display rule, the force to 6 digits.
            QString why;
            QVERIFY2(showsCharge(dlg.ejectCCBPreqEdit->text(), grams, why), qPrintable(why));
            QCOMPARE(dlg.ejectCCforceOnBHEdit->text(), QString::number(newtons, 'g', 6));
            if (!shownCharge.isEmpty()) {
                QCOMPARE(dlg.ejectCCBPreqEdit->text(), shownCharge);
                QCOMPARE(dlg.ejectCCforceOnBHEdit->text(), shownForce);
            }
            // The tube in millimetres: its bore, the pressurized length and the volume in mm³.
            QCOMPARE(dlg.ejectCCBodyTubeDiameterLineEdit->text(), QString::number(id, 'g', 6));
            QCOMPARE(dlg.ejectCCBodyTubeLenLineEdit->text(), QString::number(254 * fraction, 'g', 6));
            QVERIFY(std::abs(c.volume() - kPi * id * id / 4 * 254 * fraction) < 1e-6 * c.volume());
            QCOMPARE(dlg.ejectCCShearPinsDiameterComboBox->isEnabled(), pins > 0);
        };
        calculator.OpenDialogue(&rocket);
        QVERIFY(calculator.ran);
    }

    void aTubeWithoutBoreShowsNoCharge()
    {
        Global g;
        CRocket rocket;
        CBodyTube *body = oneTube(rocket, 0);
        ScriptedCalculator calculator;
        calculator.script = [&](ScriptedCalculator &c) {
            choose(c, body, 1);
            cEjectionChargeCalculatorDlg &dlg = *c.dialog();
            for (QLineEdit *edit : {dlg.ejectCCBPreqEdit, dlg.ejectCCforceOnBHEdit, dlg.ejectCCBodyTubeDiameterLineEdit,
                                    dlg.ejectCCBodyTubeLenLineEdit, dlg.ejectCCBodyTubeVolLineEdit})
                QCOMPARE(edit->text(), QStringLiteral("0.0"));
            QVERIFY(std::isfinite(c.blackPowderGrams()));
        };
        calculator.OpenDialogue(&rocket);
        QVERIFY(calculator.ran);
    }

    void noTubeChosenShowsNoCharge()
    {
        Global g;
        CRocket rocket;
        oneTube(rocket);
        ScriptedCalculator calculator;
        calculator.script = [&](ScriptedCalculator &c) {
            // Nothing picked: the drawing says no tube is pressurized.
            QCOMPARE(theOrvexGlobal->pressurizedTubeSerial, 999999.999999);
            QCOMPARE(c.dialog()->ejectCCBPreqEdit->text(), QStringLiteral("0.0"));
            QCOMPARE(c.instruction(), QStringLiteral("Please select bodytube to be pressurized."));
        };
        calculator.OpenDialogue(&rocket);
        QVERIFY(calculator.ran);
    }

    void pressureRangesInEveryUnit_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<double>("pascalsPerUnit");
        QTest::newRow("bar") << 0 << kPaPerBar;
        QTest::newRow("mbar") << 1 << kPaPerBar / 1000;
        QTest::newRow("Pa") << 2 << 1.0;
        QTest::newRow("mm Hg") << 3 << kPaPerMmHg;
        QTest::newRow("in Hg") << 4 << kPaPerInHg;
        QTest::newRow("psi") << 5 << kPaPerPsi;
    }
    void pressureRangesInEveryUnit()
    {
        QFETCH(int, unit);
        QFETCH(double, pascalsPerUnit);
        Global g;
        CRocket rocket;
        oneTube(rocket);
        ScriptedCalculator calculator;
        calculator.script = [&](ScriptedCalculator &c) {
            cEjectionChargeCalculatorDlg &dlg = *c.dialog();
            // Through another unit first, so that every unit is reached by a change.
            dlg.ejectCCdesiredIntPressureUnit->setCurrentIndex(unit == 0 ? 1 : 0);
            dlg.ejectCCdesiredIntPressureUnit->setCurrentIndex(unit);
            QCOMPARE(c.pressureUnit(), unit);
            const double low = 8 * kPaPerPsi / pascalsPerUnit;
            const double high = 15 * kPaPerPsi / pascalsPerUnit;
            const double shownLow = dlg.ejectCCminPSIValueLabel->text().toDouble();
            const double shownHigh = dlg.ejectCCmaxPSIValueLabel->text().toDouble();
            QVERIFY2(std::abs(shownLow - low) < 0.001 * low, qPrintable(dlg.ejectCCminPSIValueLabel->text()));
            QVERIFY2(std::abs(shownHigh - high) < 0.001 * high, qPrintable(dlg.ejectCCmaxPSIValueLabel->text()));
            // Both ends of the slider are valid pressures.
            for (int psi : {15, 8, 15}) {
                dlg.ejectCCdesiredIntPressureSlider->setValue(psi);
                QVERIFY2(labelIsValid(dlg), qPrintable(QStringLiteral("%1 psi").arg(psi)));
                const double typed = dlg.ejectCCdesiredIntPressureLineEdit->text().toDouble();
                QVERIFY(std::abs(typed - psi * kPaPerPsi / pascalsPerUnit) < 0.001 * typed);
                QVERIFY(std::abs(c.getDesiredInternalPressure() - psi) < 0.002 * psi);
            }
        };
        calculator.OpenDialogue(&rocket);
        QVERIFY(calculator.ran);
    }

    // A change of the pressure's unit converts the pressure, not the rounded text the edit shows:
    // the force on the bulkhead stays p·π/4·d², in every unit and back in psi.
    void aUnitChangeKeepsThePressure_data()
    {
        QTest::addColumn<int>("unit");
        for (int unit = 0; unit < 5; ++unit)
            QTest::addRow("unit %d", unit) << unit;
    }
    void aUnitChangeKeepsThePressure()
    {
        QFETCH(int, unit);
        Global g;
        CRocket rocket;
        CBodyTube *body = oneTube(rocket);
        constexpr double pi = 3.14159265358979323846;
        constexpr double newtonsPerLbf = 4.44822;
        const double dIn = body->id() / 25.4;
        ScriptedCalculator calculator;
        calculator.script = [&](ScriptedCalculator &c) {
            cEjectionChargeCalculatorDlg &dlg = *c.dialog();
            choose(c, body, 1);
            for (const double psi : {8.0, 10.0, 13.0}) {
                dlg.ejectCCdesiredIntPressureUnit->setCurrentIndex(5);
                dlg.ejectCCdesiredIntPressureSlider->setValue(int(psi));
                const double forceN = psi * pi / 4 * dIn * dIn * newtonsPerLbf;
                QVERIFY(std::abs(c.bulkheadForce() - forceN) < 1e-9 * forceN);
                dlg.ejectCCdesiredIntPressureUnit->setCurrentIndex(unit);
                QVERIFY(labelIsValid(dlg));
                QCOMPARE(c.getDesiredInternalPressure(), psi);
                QVERIFY2(std::abs(c.bulkheadForce() - forceN) < 1e-9 * forceN,
                         qPrintable(QStringLiteral("%1 N, expected %2 N").arg(c.bulkheadForce(), 0, 'g', 12).arg(forceN, 0, 'g', 12)));
                dlg.ejectCCdesiredIntPressureUnit->setCurrentIndex(5);
                QCOMPARE(dlg.ejectCCdesiredIntPressureLineEdit->text(), QString::number(psi));
                QCOMPARE(c.getDesiredInternalPressure(), psi);
            }
        };
        calculator.OpenDialogue(&rocket);
        QVERIFY(calculator.ran);
    }

    void typedPressures()
    {
        Global g;
        CRocket rocket;
        CBodyTube *body = oneTube(rocket);
        ScriptedCalculator calculator;
        calculator.script = [&](ScriptedCalculator &c) {
            cEjectionChargeCalculatorDlg &dlg = *c.dialog();
            QLineEdit *edit = dlg.ejectCCdesiredIntPressureLineEdit;
            choose(c, body, 1);
            dlg.ejectCCdesiredIntPressureSlider->setValue(10);
            QCOMPARE(edit->text(), QStringLiteral("10"));
            // In psi, the 1 of 12 is below the range: the edit keeps it, the label turns red and the
            // slider, held at its lowest 8, writes nothing back; the 2 makes 12.
            edit->selectAll();
            QTest::keyClicks(edit, QStringLiteral("1"));
            QCOMPARE(edit->text(), QStringLiteral("1"));
            QCOMPARE(dlg.ejectCCdesiredIntPressureSlider->value(), 8);
            QVERIFY(!labelIsValid(dlg));
            QCOMPARE(c.getDesiredInternalPressure(), 10.0);
            QTest::keyClicks(edit, QStringLiteral("2"));
            QCOMPARE(edit->text(), QStringLiteral("12"));
            QCOMPARE(dlg.ejectCCdesiredIntPressureSlider->value(), 12);
            QVERIFY(labelIsValid(dlg));
            QCOMPARE(c.getDesiredInternalPressure(), 12.0);
            // An empty edit is out of range: the label turns red and the results stay.
            const QString charge = dlg.ejectCCBPreqEdit->text();
            edit->clear();
            QCOMPARE(dlg.ejectCCdesiredIntPressureLabel->text(),
                     QStringLiteral("Desired Internal Pressure (Enter pressure within valid range):"));
            QCOMPARE(dlg.ejectCCdesiredIntPressureLabel->palette().color(QPalette::WindowText), QColor(Qt::red));
            QCOMPARE(dlg.ejectCCBPreqEdit->text(), charge);
            QCOMPARE(c.getDesiredInternalPressure(), 12.0);
            edit->setText(QStringLiteral("20"));
            QVERIFY(!labelIsValid(dlg));
            QCOMPARE(c.getDesiredInternalPressure(), 12.0);
        };
        calculator.OpenDialogue(&rocket);
        QVERIFY(calculator.ran);
    }

    // A typed pressure is the pressure, under every language setting, in the form 9.5: the slider
    // follows it in whole psi, held to its range, and writes nothing back. A pressure outside the
    // range, or a text that is not such a number, stays in the edit with the red label, and the
    // pressure and its charge stay as they were.
    void typedPressure_data()
    {
        QTest::addColumn<QByteArray>("language");
        QTest::addColumn<int>("sliderPsi");
        QTest::addColumn<bool>("replace");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("slidPsi");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<double>("pressurePsi");
        // A refused text leaves the pressure of the last text on the way to it that was taken (9 of
        // 9,5; 10 of 1e10, whose 1e1 is 10), else the slider's.
        for (const char *language : {"C", "fr_FR.UTF-8"}) {
            const QByteArray tongue(language);
            QTest::addRow("12 %s", language) << tongue << 10 << true << "12" << "12" << 12 << true << 12.0;
            QTest::addRow("9.5 %s", language) << tongue << 12 << true << "9.5" << "9.5" << 9 << true << 9.5;
            QTest::addRow("9,5 %s", language) << tongue << 12 << true << "9,5" << "9,5" << 9 << false << 9.0;
            QTest::addRow("1e10 typed at 12 psi %s", language)
                << tongue << 12 << true << "1e10" << "1e10" << 15 << false << 10.0;
            QTest::addRow("5 typed at 12 psi %s", language) << tongue << 12 << true << "5" << "5" << 8 << false << 12.0;
            QTest::addRow("0 added to 15 psi %s", language)
                << tongue << 15 << false << "0" << "150" << 15 << false << 15.0;
        }
    }
    void typedPressure()
    {
        QFETCH(QByteArray, language);
        QFETCH(int, sliderPsi);
        QFETCH(bool, replace);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, slidPsi);
        QFETCH(bool, accepted);
        QFETCH(double, pressurePsi);
        SET_LANGUAGE_OR_SKIP(setting, LC_ALL, language.constData());
        Global g;
        CRocket rocket;
        CBodyTube *body = oneTube(rocket);
        ScriptedCalculator calculator;
        calculator.script = [&](ScriptedCalculator &c) {
            cEjectionChargeCalculatorDlg &dlg = *c.dialog();
            QLineEdit *edit = dlg.ejectCCdesiredIntPressureLineEdit;
            QSlider *slider = dlg.ejectCCdesiredIntPressureSlider;
            choose(c, body, 1);
            slider->setValue(sliderPsi);
            const QString charge = dlg.ejectCCBPreqEdit->text();
            if (replace)
                edit->selectAll();
            else
                edit->end(false);
            QTest::keyClicks(edit, typed);
            QCOMPARE(edit->text(), shown);
            QCOMPARE(slider->value(), slidPsi);
            QCOMPARE(labelIsValid(dlg), accepted);
            QCOMPARE(c.getDesiredInternalPressure(), pressurePsi);
            if (pressurePsi == sliderPsi)
                QCOMPARE(dlg.ejectCCBPreqEdit->text(), charge);
            if (QTest::currentDataTag() == QLatin1String("9,5 fr_FR.UTF-8")) {
                dlg.resize(1000, 700);
                QVERIFY(dlg.grab().save(screenshotPath(QStringLiteral("EjectionChargePressureRefused"))));
            }
        };
        calculator.OpenDialogue(&rocket);
        QVERIFY(calculator.ran);
    }

    // The calculator opens no larger than its screen and fits a 1024 x 768 screen with Close in sight.
    void theCalculatorFitsASmallScreen()
    {
        Global g;
        CRocket rocket;
        oneTube(rocket);
        ScriptedCalculator calculator;
        calculator.script = [&](ScriptedCalculator &c) {
            cEjectionChargeCalculatorDlg &dlg = *c.dialog();
            // No larger than its screen, unless its layout needs more (the offscreen screen is 800 x 600):
            // squeezed, its fields would lie over each other.
            const QSize room = dlg.screen()->availableGeometry().size();
            const QSize least = dlg.minimumSize().expandedTo(dlg.minimumSizeHint());
            const QSize bound = room.expandedTo(dlg.minimumSizeHint());
            QVERIFY2(dlg.width() <= bound.width() && dlg.height() <= bound.height(), qPrintable(QStringLiteral("%1 x %2 on %3 x %4").arg(dlg.width()).arg(dlg.height()).arg(room.width()).arg(room.height())));
            QVERIFY2(least.width() <= 1024 - 16 && least.height() <= 768 - 28,
                     qPrintable(QStringLiteral("at least %1 x %2").arg(least.width()).arg(least.height())));
            dlg.resize(1024 - 16, 768 - 28);
            QCoreApplication::processEvents();
            QWidget *close = dlg.buttonBox;
            QVERIFY(dlg.rect().contains(QRect(close->mapTo(&dlg, QPoint(0, 0)), close->size())));
            QVERIFY(dlg.grab().save(screenshotPath(QStringLiteral("EjectionCharge-1024x768"))));
        };
        calculator.OpenDialogue(&rocket);
        QVERIFY(calculator.ran);
    }

    void resultUnits_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<double>("mmPerUnit");
        QTest::newRow("inches") << 0 << 25.4;
        QTest::newRow("millimetres") << 1 << 1.0;
        QTest::newRow("feet") << 2 << 304.8;
        QTest::newRow("centimetres") << 3 << 10.0;
    }
    void resultUnits()
    {
        QFETCH(int, item);
        QFETCH(double, mmPerUnit);
        Global g;
        CRocket rocket;
        CBodyTube *body = oneTube(rocket);
        ScriptedCalculator calculator;
        calculator.script = [&](ScriptedCalculator &c) {
            cEjectionChargeCalculatorDlg &dlg = *c.dialog();
            choose(c, body, 1);
            // Starting from millimetres.
            dlg.ejectCCBodyTubeDiaUnit->setCurrentIndex(item);
            dlg.ejectCCBodyTubeLenUnit->setCurrentIndex(item);
            dlg.ejectCCBodyTubeVolUnit->setCurrentIndex(item);
            QVERIFY(std::abs(shownValue(dlg.ejectCCBodyTubeDiameterLineEdit) - 50.8 / mmPerUnit) < 1e-5 * 50.8 / mmPerUnit);
            QVERIFY(std::abs(shownValue(dlg.ejectCCBodyTubeLenLineEdit) - 254 / mmPerUnit) < 1e-5 * 254 / mmPerUnit);
            const double volume = kPi * 50.8 * 50.8 / 4 * 254 / std::pow(mmPerUnit, 3);
            QVERIFY2(std::abs(shownValue(dlg.ejectCCBodyTubeVolLineEdit) - volume) < 1e-5 * volume,
                     qPrintable(dlg.ejectCCBodyTubeVolLineEdit->text()));
            // A recalculation shows the same in the chosen units (the unit table keeps 6 digits of
            // the inch in feet, cubed here).
            c.partLostFocus();
            QVERIFY(std::abs(shownValue(dlg.ejectCCBodyTubeDiameterLineEdit) - 50.8 / mmPerUnit) < 1e-5 * 50.8 / mmPerUnit);
            QVERIFY(std::abs(c.volume() - volume) < 2e-5 * volume);
        };
        calculator.OpenDialogue(&rocket);
        QVERIFY(calculator.ran);
    }

    void blackPowderUnits_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<double>("gramsPerUnit");
        QTest::newRow("ounces") << 0 << 28.349523;
        QTest::newRow("pounds") << 1 << 453.59237;
        QTest::newRow("grams") << 2 << 1.0;
        QTest::newRow("kilograms") << 3 << 1000.0;
    }
    void blackPowderUnits()
    {
        QFETCH(int, item);
        QFETCH(double, gramsPerUnit);
        Global g;
        CRocket rocket;
        CBodyTube *body = oneTube(rocket);
        ScriptedCalculator calculator;
        calculator.script = [&](ScriptedCalculator &c) {
            cEjectionChargeCalculatorDlg &dlg = *c.dialog();
            dlg.ejectCCdesiredIntPressureSlider->setValue(15);
            dlg.ejectCCNoOfShearPinsSpinBox->setValue(6);
            choose(c, body, 1);
            const double grams = c.blackPowderGrams();
            dlg.ejectCCBPreqUnit->setCurrentIndex(item);
            // The unrounded grams converted, shown to the display rule.
            QString why;
            QVERIFY2(showsCharge(dlg.ejectCCBPreqEdit->text(), grams / gramsPerUnit, why), qPrintable(why));
            const QString afterSwitch = dlg.ejectCCBPreqEdit->text();
            c.partLostFocus();
            QCOMPARE(dlg.ejectCCBPreqEdit->text(), afterSwitch);
        };
        calculator.OpenDialogue(&rocket);
        QVERIFY(calculator.ran);
    }

    // Three bays at their pressures, through every mass unit: opened in the unit, and switched to it
    // from each other unit; the charge is m = PV/(RT) and is never shown rounded to a coarser unit.
    void chargeInEveryMassUnit_data()
    {
        QTest::addColumn<double>("id");
        QTest::addColumn<double>("length");
        QTest::addColumn<double>("psi");
        QTest::addColumn<int>("item");
        const struct
        {
            const char *name;
            double id, length, psi;
        } bays[] = {{"small bay", 24.1, 150, 10}, {"middle bay", 54, 200, 12}, {"large bay", 98, 300, 15}};
        const char *const units[] = {"oz", "lb", "g", "kg"};
        for (const auto &bay : bays) {
            for (int item = 0; item < 4; ++item)
                QTest::addRow("%s in %s", bay.name, units[item]) << bay.id << bay.length << bay.psi << item;
        }
    }
    void chargeInEveryMassUnit()
    {
        QFETCH(double, id);
        QFETCH(double, length);
        QFETCH(double, psi);
        QFETCH(int, item);
        // m = P·V/(R·T) in inches, pounds-force and pounds-mass, then grams.
        const double d = id / 25.4;
        const double V = kPi * d * d / 4 * length / 25.4;
        const double grams = psi * V / (kR * kT) * kGramsPerLbm;
        const double expected = grams / kGramsPerMassItem[item];
        for (int opening = 0; opening < 4; ++opening) {
            Global g;
            g.global.massUnit = opening;
            CRocket rocket;
            CBodyTube *body = oneTube(rocket, id);
            body->setLen(length);
            settle(rocket);
            ScriptedCalculator calculator;
            calculator.script = [&](ScriptedCalculator &c) {
                cEjectionChargeCalculatorDlg &dlg = *c.dialog();
                QCOMPARE(dlg.ejectCCBPreqUnit->currentIndex(), opening);
                dlg.ejectCCdesiredIntPressureLineEdit->setText(QString::number(psi));
                choose(c, body, 1);
                QVERIFY(std::abs(c.blackPowderGrams() - grams) < 1e-9 * grams);
                QString why;
                QVERIFY2(showsCharge(dlg.ejectCCBPreqEdit->text(), grams / kGramsPerMassItem[opening], why),
                         qPrintable(why));
                dlg.ejectCCBPreqUnit->setCurrentIndex(item);
                QVERIFY2(showsCharge(dlg.ejectCCBPreqEdit->text(), expected, why), qPrintable(why));
                // Back and forth through every unit: the charge is not rounded on the way.
                for (int other = 0; other < 4; ++other) {
                    dlg.ejectCCBPreqUnit->setCurrentIndex(other);
                    dlg.ejectCCBPreqUnit->setCurrentIndex(item);
                }
                QVERIFY2(showsCharge(dlg.ejectCCBPreqEdit->text(), expected, why), qPrintable(why));
                if (id == 24.1 && item == 0 && opening == 0) {
                    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
                    QDir().mkpath(folder);
                    QVERIFY(dlg.grab().save(folder + QStringLiteral("/cEjectionChargeCalculatorDlg-small-charge.png")));
                }
            };
            calculator.OpenDialogue(&rocket);
            QVERIFY(calculator.ran);
        }
    }

    void lengthPreferencesChooseTheResultUnits_data()
    {
        QTest::addColumn<int>("preference");
        QTest::addColumn<int>("item");
        QTest::addColumn<double>("diameter");
        QTest::newRow("metres show centimetres") << int(LengthUnit::Meter) << 3 << 5.08;
        QTest::newRow("centimetres") << int(LengthUnit::Centimeter) << 3 << 5.08;
        QTest::newRow("feet") << int(LengthUnit::Foot) << 2 << 50.8 / 304.8;
        QTest::newRow("miles leave inches") << int(LengthUnit::Mile) << -1 << 2.0;
        QTest::newRow("kilometres leave inches") << int(LengthUnit::Kilometer) << -1 << 2.0;
    }
    void lengthPreferencesChooseTheResultUnits()
    {
        QFETCH(int, preference);
        QFETCH(int, item);
        QFETCH(double, diameter);
        Global g;
        g.global.lengthUnit = preference;
        CRocket rocket;
        CBodyTube *body = oneTube(rocket);
        ScriptedCalculator calculator;
        calculator.script = [&](ScriptedCalculator &c) {
            cEjectionChargeCalculatorDlg &dlg = *c.dialog();
            choose(c, body, 1);
            for (QComboBox *combo : {dlg.ejectCCBodyTubeDiaUnit, dlg.ejectCCBodyTubeLenUnit, dlg.ejectCCBodyTubeVolUnit})
                QCOMPARE(combo->currentIndex(), item);
            QVERIFY(std::abs(shownValue(dlg.ejectCCBodyTubeDiameterLineEdit) - diameter) < 1e-5 * diameter);
        };
        calculator.OpenDialogue(&rocket);
        QVERIFY(calculator.ran);
    }

    void theDesignMustHoldATubeInEveryStage_data()
    {
        QTest::addColumn<int>("design");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty design") << 0 << "Orvex" << "No rocket design has been loaded or created.";
        QTest::newRow("booster without a tube")
            << 1 << "Orvex motor mounts"
            << "In order to calculate ejection charge, at least one body tube in each\nrocket stage needs to be "
               "designated as a motor mount.\n\nYour current design contains no body tubes.\n";
        QTest::newRow("tubes, no motor mount") << 2 << "" << "";
    }
    void theDesignMustHoldATubeInEveryStage()
    {
        QFETCH(int, design);
        QFETCH(QString, title);
        QFETCH(QString, message);
        Global g;
        CRocket rocket;
        if (design == 1) {
            rocket.setStageCount(2);
            rocket.stage3Parts() << tube(40, 39, 200, QStringLiteral("Sustainer"));
            auto *nose = new CNoseCone;
            nose->setName(QStringLiteral("Booster nose"));
            rocket.stage2Parts() << nose;
            settle(rocket);
        } else if (design == 2) {
            rocket.setStageCount(2);
            rocket.stage3Parts() << tube(40, 39, 200, QStringLiteral("Sustainer"));
            rocket.stage2Parts() << tube(40, 39, 150, QStringLiteral("Booster"));
            settle(rocket);
        }
        ScriptedCalculator calculator;
        QCOMPARE(calculator.OpenDialogue(&rocket), 0);
        QVERIFY(!g.global.ejectionChargeMode);
        QCOMPARE(calculator.ran, message.isEmpty());
        if (message.isEmpty()) {
            QVERIFY(calculator.modeWhileRunning);
            QVERIFY(g.prompts.calls().isEmpty());
            return;
        }
        QCOMPARE(g.prompts.calls().size(), 1);
        QCOMPARE(g.prompts.calls().first().title, title);
        QCOMPARE(g.prompts.calls().first().text, message);
        QCOMPARE(g.prompts.calls().first().initial.toInt(), int(QzanPromptService::Warning));
    }

    void theStageSelectorRaisesOnlyToStagesTheDesignHas()
    {
        Global g;
        CRocket rocket;
        rocket.setStageCount(2);
        rocket.stage3Parts() << tube(40, 39, 200, QStringLiteral("Sustainer"));
        rocket.stage2Parts() << tube(40, 39, 150, QStringLiteral("Booster"));
        settle(rocket);
        rocket.setViewStageCountEdit(1);
        ScriptedCalculator calculator;
        calculator.script = [&](ScriptedCalculator &c) {
            c.viewStages3();
            QCOMPARE(rocket.viewStageCountEdit(), 1);
            c.viewStages2();
            QCOMPARE(rocket.viewStageCountEdit(), 2);
            QCOMPARE(c.drawing()->stagesToDraw(), 2);
            c.viewStages1();
            QCOMPARE(rocket.viewStageCountEdit(), 1);
        };
        calculator.OpenDialogue(&rocket);
        QVERIFY(calculator.ran);
    }

    // The user clicks a tube in the calculator's view; its region and results follow.
    void pickingATubeInTheView()
    {
        Global g;
        COrvexDoc document;
        QString errorText;
        QCOMPARE(document.openFile(QStringLiteral(ORVEX_TEST_DATA "/designs/single_stage_three_fins.rkt"), errorText), 0);
        CRocket &rocket = document.rocket();
        CRocketPart *body = rocket.stage3Parts().value(1);
        QVERIFY(dynamic_cast<CBodyTube *>(body));
        ScriptedCalculator calculator;
        calculator.script = [&](ScriptedCalculator &c) {
            cEjectionChargeCalculatorDlg &dlg = *c.dialog();
            QzanView *view = dlg.viewStages1;
            QVERIFY(QTest::qWaitForWindowExposed(&dlg));
            view->grab();
            // Just inside the body tube's wall, halfway along it: the drawing's view box, 1.05 times
            // the rocket, fitted into the view, with the 2 mm margin of the drawing group.
            const double length = rocket.maxXExtent() - rocket.minXExtent();
            const double across = rocket.maxDiaWithFins();
            const double scale = std::min(view->width() / (105 * length), view->height() / (105 * across));
            const double left = (view->width() - scale * 105 * length) / 2;
            const double top = (view->height() - scale * 105 * across) / 2;
            const double x = body->station() + 200;
            const double y = -static_cast<CBodyTube *>(body)->od() / 2 + 1;
            const QPoint pixel(int(std::lround(left + scale * 100 * (2 + x))),
                               int(std::lround(top + scale * 100 * (y + 1.05 * across / 2))));
            QTest::mouseClick(view, Qt::LeftButton, {}, pixel);
            QCOMPARE(g.global.pressurizedTubeSerial, double(body->serialNo()));
            QCOMPARE(g.global.pressurizedFraction, 1.0);
            QCOMPARE(c.instruction(), QStringLiteral("The drawn rectangle depicts the volume to be pressurized. \n Now, "
                                                     "grab either end of the rectangle to change its dimensions."));
            QVERIFY(dlg.ejectCCBPreqEdit->text() != QLatin1String("0.0"));
            // The drawing shows the new instruction.
            QCOMPARE(g.global.calculatorPrompt, c.instruction());
            const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
            QDir().mkpath(folder);
            QVERIFY(dlg.grab().save(folder + QStringLiteral("/cEjectionChargeCalculatorDlg.png")));
        };
        calculator.OpenDialogue(&rocket);
        QVERIFY(calculator.ran);
    }

    void stateSharedWithTheDrawing()
    {
        Global g;
        CRocket rocket;
        oneTube(rocket);
        ScriptedCalculator calculator;
        calculator.script = [&](ScriptedCalculator &c) {
            QVERIFY(!g.global.panZoomEnabled);
            c.enablePANZOOM(true);
            QVERIFY(g.global.panZoomEnabled);
            c.enablePANZOOM(false);
            QVERIFY(!g.global.panZoomEnabled);
            c.isMouseTrackingOn(true);
            QVERIFY(g.global.mouseTracking);
            QVERIFY(c.dialog()->viewStages1->hasMouseTracking());
            c.isMouseTrackingOn(false);
            QVERIFY(!g.global.mouseTracking);
            // The instruction shows in the drawing only while the help text is on.
            QCOMPARE(g.global.calculatorPrompt, c.instruction());
            c.dialog()->ejectCCcheckBox->click();
            QVERIFY(!g.global.ejectCCShowText);
            QVERIFY(g.global.calculatorPrompt.isEmpty());
            c.dialog()->ejectCCcheckBox->click();
            QVERIFY(g.global.ejectCCShowText);
            QCOMPARE(g.global.calculatorPrompt, c.instruction());
        };
        calculator.OpenDialogue(&rocket);
        QVERIFY(calculator.ran);
        QVERIFY(!g.global.ejectionChargeMode);
        QVERIFY(!calculator.drawing());
    }

    void theFormsNameAndControls()
    {
        cEjectionChargeCalculatorDlg unnamed;
        QCOMPARE(unnamed.objectName(), QStringLiteral("cEjectionChargeCalculatorDlg"));
        QCOMPARE(unnamed.windowTitle(), QStringLiteral("Ejection Charge Calculator"));
        QVERIFY(!unnamed.windowIcon().isNull());
        QCOMPARE(unnamed.ejectCCdesiredIntPressureUnit->count(), 6);
        QCOMPARE(unnamed.ejectCCdesiredIntPressureUnit->itemText(5), QStringLiteral("psi"));
        QCOMPARE(unnamed.ejectCCBodyTubeVolUnit->itemText(3), QStringLiteral("cubic cm"));
        QCOMPARE(unnamed.ejectCCdesiredIntPressureSlider->minimum(), 8);
        QCOMPARE(unnamed.ejectCCdesiredIntPressureSlider->maximum(), 15);
    }
};

ORVEX_TEST(TestEjectionChargeCalculator)
#include "tst_EjectionChargeCalculator.moc"
