#include "common/LanguageSetting.h"
#include "common/TestMain.h"
#include "foundation/widgets/NumberSpinBox.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QtNumeric>


// The spin boxes of the number rule read a text typed as every number field does, under every
// language setting: "1,5" and "1 000" stay in sight, refused, and under German "2.5" is 2.5 (a
// decimal box) or refused (a whole-number box), never 25.
class TestNumberSpinBoxes : public QObject
{
    Q_OBJECT
private slots:
    void spinBoxesReadTextsAsNumberFieldsDo_data()
    {
        QTest::addColumn<bool>("whole");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("language");
        QTest::addColumn<double>("number"); // NaN: refused, the value unchanged
        for (const bool whole : {false, true}) {
            const char *box = whole ? "whole" : "decimal";
            for (const char *language : {"C", "de_DE.UTF-8"}) {
                QTest::addRow("%s \"1,5\" %s", box, language) << whole << "1,5" << language << qQNaN();
                QTest::addRow("%s \"1 000\" %s", box, language) << whole << "1 000" << language << qQNaN();
                QTest::addRow("%s \"abc\" %s", box, language) << whole << "abc" << language << qQNaN();
                QTest::addRow("%s \"7\" %s", box, language) << whole << "7" << language << qQNaN();
                QTest::addRow("%s \"3\" %s", box, language) << whole << "3" << language << 3.0;
                QTest::addRow("%s \"2.5\" %s", box, language) << whole << "2.5" << language
                                                               << (whole ? qQNaN() : 2.5);
            }
        }
    }
    void spinBoxesReadTextsAsNumberFieldsDo()
    {
        QFETCH(bool, whole);
        QFETCH(QString, typed);
        QFETCH(QString, language);
        QFETCH(double, number);
        SET_LANGUAGE_OR_SKIP(setting, LC_ALL, qPrintable(language));
        // The range 0 to 6 of a count of shear pins; a decimal box with one decimal. A field after
        // it takes the focus at Tab.
        QWidget window;
        QAbstractSpinBox *box = nullptr;
        if (whole) {
            auto *pins = new WholeNumberSpinBox(&window);
            pins->setRange(0, 6);
            pins->setValue(1);
            box = pins;
        } else {
            auto *decimal = new NumberSpinBox(&window);
            decimal->setDecimals(1);
            decimal->setRange(0, 6);
            decimal->setValue(1);
            box = decimal;
        }
        // The value follows the text at Tab only (while typing "2.5" it would be 2 for a moment).
        box->setKeyboardTracking(false);
        auto *next = new QLineEdit(&window);
        next->move(0, 40);
        const auto value = [box, whole] {
            return whole ? double(static_cast<WholeNumberSpinBox *>(box)->value())
                         : static_cast<NumberSpinBox *>(box)->value();
        };
        const auto refusal = [box, whole] {
            return whole ? static_cast<WholeNumberSpinBox *>(box)->refusal(QStringLiteral("Pins"))
                         : static_cast<NumberSpinBox *>(box)->refusal(QStringLiteral("Pins"));
        };
        QLineEdit *edit = box->findChild<QLineEdit *>();
        QCOMPARE(edit->text(), whole ? QStringLiteral("1") : QStringLiteral("1.0"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QApplication::setActiveWindow(&window);
        box->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, typed);
        QTest::keyClick(edit, Qt::Key_Tab);
        QVERIFY(next->hasFocus());
        if (qIsNaN(number)) {
            QCOMPARE(edit->text(), typed);
            QCOMPARE(value(), 1.0);
            QVERIFY2(refusal().startsWith(QStringLiteral("Pins: ")), qPrintable(refusal()));
        } else {
            QCOMPARE(value(), number);
            QCOMPARE(refusal(), QString());
        }
    }
};

ORVEX_TEST(TestNumberSpinBoxes)
#include "tst_NumberSpinBoxes.moc"
