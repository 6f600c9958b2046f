/*
 * Pins down how a point is written as text and read back, how locks restrain its moves, and which
 * fields survive copying, assignment and comparison. A point carries more than its coordinates:
 * locked values, a box in its own coordinates, and a hit box and grab position in screen
 * coordinates. Copy construction, assignment and equality each treat a different set of these, so
 * a new field needs a decision for all three. The table-driven tests take their rows from the
 * _data method of the same name.
 */
#include "common/TestMain.h"
#include "foundation/GPoint.h"

#include <QTest>

#include <memory>

class TestGPoint : public QObject
{
    Q_OBJECT
private slots:
    void toString_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<QString>("text");
        QTest::newRow("short values") << 1.5 << -2.0 << "1.5,-2";
        QTest::newRow("integral") << 25.0 << 0.0 << "25,0";
        // Ten significant digits have to survive; a default six-digit format would give 123.457.
        QTest::newRow("more than six digits") << 123.4567891 << 0.1 << "123.4567891,0.1";
        QTest::newRow("tiny") << 1e-7 << -3e21 << "1e-07,-3e+21";
    }
    void toString()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(QString, text);
        QCOMPARE(GPoint(x, y).toString(), text);
    }

    // The text form is stored in design files: it must read back to the very same doubles.
    void textRoundTrip_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::newRow("sum of tenths") << 0.1 + 0.2 << 1.0 / 3.0;
        QTest::newRow("fin point in mm") << 123.4567891 << 45.678912345;
        // The second value is the most negative finite double. Text rounded away from zero would
        // overflow to infinity when read, and fromString treats infinity as unreadable.
        QTest::newRow("extremes") << 1e-300 << -1.7976931348623157e308;
    }
    void textRoundTrip()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        GPoint read;
        read.fromString(GPoint(x, y).toString());
        QCOMPARE(read.x, x);
        QCOMPARE(read.y, y);
    }

    void fromString_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        // The point starts at (7, 8).
        QTest::newRow("blanks around both") << " 3 , 4.25 " << 3.0 << 4.25;
        QTest::newRow("exponent") << "1e-05,2E3" << 1e-05 << 2000.0;
        // An unreadable x becomes 0 and ends the reading, so y keeps its 8 although its text is
        // valid.
        QTest::newRow("unreadable x keeps y") << "abc,5" << 0.0 << 8.0;
        QTest::newRow("unreadable y") << "2,xyz" << 2.0 << 0.0;
        // The text is split at the first comma, which leaves "2,3" for y; that is no number, so y
        // becomes 0.
        QTest::newRow("second comma spoils y") << "1,2,3" << 1.0 << 0.0;
        // Without a comma neither coordinate is touched, unlike an unreadable number, which gives
        // 0.
        QTest::newRow("no comma") << "3 4" << 7.0 << 8.0;
        QTest::newRow("empty") << "" << 7.0 << 8.0;
        QTest::newRow("not a number is unreadable") << "nan,5" << 0.0 << 8.0;
        QTest::newRow("infinity is unreadable") << "1,inf" << 1.0 << 0.0;
    }
    void fromString()
    {
        QFETCH(QString, text);
        QFETCH(double, x);
        QFETCH(double, y);
        // Starting away from zero lets the rows tell a coordinate that was kept from one that was
        // reset to 0.
        GPoint point(7, 8);
        point.fromString(text);
        QCOMPARE(point.x, x);
        QCOMPARE(point.y, y);
    }

    void isSamePoint_data()
    {
        QTest::addColumn<double>("dx");
        QTest::addColumn<double>("dy");
        QTest::addColumn<bool>("same");
        QTest::newRow("0.002 apart") << 0.002 << 0.002 << true;
        QTest::newRow("0.003 apart") << 0.003 << 0.003 << false;
        // One coordinate out of tolerance is enough to part the points, and a negative difference
        // counts by its size.
        QTest::newRow("0.003 apart in y only") << 0.0 << -0.003 << false;
        QTest::newRow("equal") << 0.0 << 0.0 << true;
    }
    void isSamePoint()
    {
        QFETCH(double, dx);
        QFETCH(double, dy);
        QFETCH(bool, same);
        const GPoint a(10, 20);
        const GPoint b(10 + dx, 20 + dy);
        // Compared both ways round because the relation must be symmetric.
        QCOMPARE(a.isSamePoint(b), same);
        QCOMPARE(b.isSamePoint(a), same);
    }

    void setPosition_data()
    {
        QTest::addColumn<bool>("lockX");
        QTest::addColumn<bool>("lockY");
        QTest::addColumn<bool>("force");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        // The point sits at (1, 2) when locked, then setPosition(5, 6).
        QTest::newRow("x locked") << true << false << false << 1.0 << 6.0;
        QTest::newRow("y locked") << false << true << false << 5.0 << 2.0;
        QTest::newRow("both locked") << true << true << false << 1.0 << 2.0;
        QTest::newRow("forced past the lock") << true << true << true << 5.0 << 6.0;
        QTest::newRow("free") << false << false << false << 5.0 << 6.0;
    }
    void setPosition()
    {
        QFETCH(bool, lockX);
        QFETCH(bool, lockY);
        QFETCH(bool, force);
        QFETCH(double, x);
        QFETCH(double, y);
        GPoint point(1, 2);
        // Locking records the current coordinate, so the locks must be set after the point is at
        // (1, 2) and before the move.
        point.setLockX(lockX);
        point.setLockY(lockY);
        point.setPosition(5, 6, force);
        QCOMPARE(point.x, x);
        QCOMPARE(point.y, y);
        // The box follows the position actually reached, not the one requested. It shrinks to a
        // single spot one unit left of the point: with x locked at 1 both x edges are 0, and with
        // x free at 5 they are 4.
        QCOMPARE(point.boxX1, x - 1);
        QCOMPARE(point.boxX2, x - 1);
        QCOMPARE(point.boxY1, y);
        QCOMPARE(point.boxY2, y);
    }

    void lockTakesCurrentValue()
    {
        GPoint point(3, 4);
        point.setLockX(true);
        QCOMPARE(point.lockedX, 3.0);
        // A forced move carries x to 9 but leaves the locked value at 3. Unlocking does not
        // refresh it either, while locking y afterwards picks up the new 9.
        point.setPosition(9, 9, true);
        point.setLockX(false);
        QVERIFY(!point.lockX);
        QCOMPARE(point.lockedX, 3.0);
        point.setLockY(true);
        QCOMPARE(point.lockedY, 9.0);
    }

    void hitBoxIsNineByNine()
    {
        GPoint point;
        point.setScreenPos(100, 50);
        QCOMPARE(point.hitBox.width(), 9);
        QCOMPARE(point.hitBox.height(), 9);
        // The box is centred on the screen position and reaches 4 pixels each way, so x runs from
        // 96 to 104 and y from 46 to 54, edges included.
        QVERIFY(point.contains(QPoint(96, 46)));
        QVERIFY(point.contains(QPoint(104, 54)));
        QVERIFY(!point.contains(QPoint(105, 50)));
        QVERIFY(!point.contains(QPoint(100, 45)));
    }

    void construction()
    {
        const GPoint empty;
        QCOMPARE(empty.x, 0.0);
        QCOMPARE(empty.boxX1, -1.0);
        QCOMPARE(empty.boxX2, -1.0);
        QCOMPARE(empty.boxY1, 0.0);
        QVERIFY(!empty.lockX && !empty.lockY && !empty.flagA && !empty.flagB);
        const GPoint at(4, 5);
        QCOMPARE(at.boxX1, 3.0);
        QCOMPARE(at.boxY2, 5.0);
    }

    // Copies start with an empty hit box and no grab; assignment takes both but not the box.
    void copyAndAssignment()
    {
        GPoint source(4, 5);
        source.setLockY(true);
        source.flagB = true;
        source.setScreenPos(30, 40);
        source.grabX = 31;
        source.grabScreenY = 40;
        // Deliberately out of step with x - 1 = 3, so that a copied box can be told from a
        // recomputed one.
        source.boxX1 = 99;

        const GPoint copy(source);
        QCOMPARE(copy.x, 4.0);
        QCOMPARE(copy.screenX, 30);
        QVERIFY(copy.lockY && copy.flagB);
        QCOMPARE(copy.lockedY, 5.0);
        QCOMPARE(copy.boxX1, 99.0);
        QCOMPARE(copy.hitBox, QRect());
        QCOMPARE(copy.grabX, 0);

        GPoint assigned(1, 1);
        assigned = source;
        QCOMPARE(assigned.hitBox, source.hitBox);
        QCOMPARE(assigned.grabX, 31);
        QCOMPARE(assigned.grabScreenY, 40);
        // Still 1 - 1 = 0 from the construction at (1, 1), because assignment leaves the box
        // alone.
        QCOMPARE(assigned.boxX1, 0.0);
        // The boxes differ here, 99 against 0, so equality must not look at them.
        QVERIFY(assigned == source);

        // The caller owns the clone, which follows the copy constructor: the box is taken over and
        // the hit box starts empty.
        std::unique_ptr<GPoint> cloned(source.clone());
        QCOMPARE(cloned->boxX1, 99.0);
        QCOMPARE(cloned->hitBox, QRect());
    }

    void equality_data()
    {
        // The number selects the case in the switch of equality(), so rows and cases must be
        // changed together; 0 falls to the default and changes nothing.
        QTest::addColumn<int>("change");
        QTest::addColumn<bool>("equal");
        QTest::newRow("identical") << 0 << true;
        QTest::newRow("x within 1e-6") << 1 << true;
        QTest::newRow("x off by 2e-6") << 2 << false;
        QTest::newRow("flag") << 3 << false;
        QTest::newRow("hit box") << 4 << false;
        QTest::newRow("grab") << 5 << false;
        QTest::newRow("locked value") << 6 << false;
    }
    void equality()
    {
        QFETCH(int, change);
        QFETCH(bool, equal);
        GPoint a(1, 2);
        a.setScreenPos(10, 10);
        GPoint b;
        // Assigned rather than copy-constructed: a copy would start with an empty hit box, which
        // equality compares, and even the identical row would fail.
        b = a;
        switch (change) {
        case 1: b.x += 5e-7; break;
        case 2: b.x += 2e-6; break;
        case 3: b.flagA = true; break;
        case 4: b.hitBox.adjust(0, 0, 1, 0); break;
        case 5: b.grabY = 3; break;
        // The locked value counts even though x is not locked.
        case 6: b.lockedX = 1; break;
        default: break;
        }
        QCOMPARE(a == b, equal);
    }
};

ORVEX_TEST(TestGPoint)
#include "tst_GPoint.moc"
