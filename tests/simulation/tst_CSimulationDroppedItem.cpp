/*
 * Checks that a dropped-item record survives being written and read, compares times within a
 * tolerance, copies, resets and logs its own destruction. Items go out through writtenBytes and
 * come back through readObject, whose parse state fills an item that the test owns.
 */
#include "common/ObjectXml.h"
#include "common/TestMain.h"
#include "simulation/CSimulationDroppedItem.h"

#include <QRegularExpression>
#include <QTest>

#include <memory>

class TestCSimulationDroppedItem : public QObject
{
    Q_OBJECT
private slots:
    void separationItemWritesAndReadsBack()
    {
        CSimulationDroppedItem item;
        item.setItemType(2);
        item.setStageTimeToEject(3);
        // Spelled out byte for byte: the order of the elements is fixed, whole doubles keep a
        // trailing point as in "3.", and integers have none.
        const QByteArray expected = "<CSimulationDroppedItem>\n"
                                    "  <ItemType>2</ItemType>\n"
                                    "  <PartSerialNo>0</PartSerialNo>\n"
                                    "  <DropTime>0.</DropTime>\n"
                                    "  <StageTimeToEject>3.</StageTimeToEject>\n"
                                    "</CSimulationDroppedItem>\n";
        QCOMPARE(writtenBytes(item), expected);

        CSimulationDroppedItem read;
        QCOMPARE(readObject<CSimulationDroppedItem_ParseState>(expected, "CSimulationDroppedItem", &read),
                 QzanResult::Ok);
        QVERIFY(read.equals(item));
        QCOMPARE(read.stageTimeToEject(), 3.0);
    }

    void podReleaseKeepsEveryDigit()
    {
        CSimulationDroppedItem item;
        item.setItemType(CSimulationDroppedItem::PodRelease);
        item.setPartSerialNo(-12);
        // One third has no finite decimal form, so a writer that cut it to six digits would fail
        // the comparison below.
        item.setDropTime(1.0 / 3.0);
        item.setStageTimeToEject(12.5);
        CSimulationDroppedItem read;
        QCOMPARE(readObject<CSimulationDroppedItem_ParseState>(writtenBytes(item), "CSimulationDroppedItem", &read),
                 QzanResult::Ok);
        QCOMPARE(read.partSerialNo(), -12);
        QCOMPARE(read.dropTime(), 1.0 / 3.0);
        QCOMPARE(read.stageTimeToEject(), 12.5);
    }

    void equality_data()
    {
        QTest::addColumn<double>("dueTimeOffset");
        QTest::addColumn<bool>("equal");

        // The two rows enclose the tolerance: 4.0000005 s still equals 4 s, 4.000002 s does not.
        QTest::newRow("half a millionth of a second") << 5e-7 << true;
        QTest::newRow("two millionths") << 2e-6 << false;
    }

    void equality()
    {
        QFETCH(double, dueTimeOffset);
        CSimulationDroppedItem a;
        a.setStageTimeToEject(4);
        CSimulationDroppedItem b(a);
        b.setStageTimeToEject(4 + dueTimeOffset);
        QTEST(a.equals(b), "equal");
    }

    void textThatIsNoNumberKeepsTheValue()
    {
        CSimulationDroppedItem item;
        item.setDropTime(2.5);
        // Text that is no number is accepted with Ok and changes nothing, whereas an unknown name
        // gives an error code.
        QCOMPARE(item.setElementTextByName("DropTime", "abc"), QzanResult::Ok);
        QCOMPARE(item.dropTime(), 2.5);
        QCOMPARE(item.setElementTextByName("Dropped", "1"), QzanResult::UnknownElement);
    }

    void cloneAndReset()
    {
        CSimulationDroppedItem item;
        item.setItemType(3);
        item.setPartSerialNo(44);
        item.setDropTime(7);
        // Without an argument clone returns a new object that the caller must delete; with a
        // target it fills that one and returns its pointer.
        std::unique_ptr<CSimulationDroppedItem> copy(item.clone());
        QVERIFY(copy->equals(item));
        CSimulationDroppedItem target;
        QCOMPARE(item.clone(&target), &target);
        QCOMPARE(target.partSerialNo(), 44);
        target.reset();
        QVERIFY(target.equals(CSimulationDroppedItem()));
    }

    void unknownAttributeIsReportedAndUnknownChildSkipped()
    {
        CSimulationDroppedItem item;
        QStringList errors;
        // The unknown Extra is skipped with all its content, so the 9 inside it must not reach the
        // item; the unknown attribute is reported and reading goes on.
        readObject<CSimulationDroppedItem_ParseState>(
            "<CSimulationDroppedItem Kind=\"pod\"><Extra><ItemType>9</ItemType></Extra><ItemType>3</ItemType>"
            "</CSimulationDroppedItem>",
            "CSimulationDroppedItem", &item, &errors);
        QCOMPARE(errors, QStringList{"Error: 1016 Unknown element Kind for class CSimulationDroppedItem."});
        QCOMPARE(item.itemType(), 3);
    }

    void deletingWritesItsAddress()
    {
        auto *item = new CSimulationDroppedItem;
        // Built before the delete, while the pointer is still valid. It is upper-case hex padded
        // to eight digits: 1a2b3c becomes 001A2B3C.
        const QString address = QString::number(quintptr(item), 16).toUpper().rightJustified(8, QLatin1Char('0'));
        QTest::ignoreMessage(QtDebugMsg, qPrintable(QStringLiteral("CSimulationDroppedItem dtor [%1]").arg(address)));
        delete item;
        QVERIFY(QRegularExpression("^[0-9A-F]{8,}$").match(address).hasMatch());
    }
};

ORVEX_TEST(TestCSimulationDroppedItem)
#include "tst_CSimulationDroppedItem.moc"
