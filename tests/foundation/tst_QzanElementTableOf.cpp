/*
 * Checks an element table that one class starts and a derived class continues, with the indexes
 * running on from base to derived. Two small classes supply the specs, and their ownMember turns
 * an index into the address of a member. The slots then use the table's calls for lookup, text
 * access, XML writing, and copying and comparing. Specs and members are tied by position alone, so
 * both arrays of a class must keep the same order.
 */
#include "common/TestMain.h"
#include "foundation/QzanElementTableOf.h"
#include "foundation/QzanXmlStream.h"

#include <QTest>

namespace {

const QzanElementSpec kPlateElements[] = {
    {"Id", QzanElementKind::Attribute, QzanValueType::Text},
    {"Len", QzanElementKind::Element, QzanValueType::Length},
    {"Count", QzanElementKind::Element, QzanValueType::Integer},
    {"Cache", QzanElementKind::RuntimeOnly, QzanValueType::Number},
};

const QzanElementSpec kDrilledPlateElements[] = {
    {"Holes", QzanElementKind::Element, QzanValueType::Integer},
    {"HoleDia", QzanElementKind::Element, QzanValueType::Length},
};

// A class whose table starts its own.
class Plate : public QzanElementTableOf<Plate>
{
public:
    static const char *const kXmlName;
    static const QzanElementSpecTable &specTable()
    {
        // Built on the first call, so a table that continues this one can take its address at any
        // time.
        static const QzanElementSpecTable table(kPlateElements);
        return table;
    }

    QString id;
    double len = 0;
    int32_t count = 0;
    double cache = 0;

private:
    // ownMember is private, and the table template has to call it.
    friend ElementTable;
    QzanElementMember ownMember(int index) const
    {
        // One const method serves both reading and writing, so the constness is cast away. Writing
        // through the result is defined only for an object that was not created const.
        auto *self = const_cast<Plate *>(this);
        // Same order as kPlateElements: Len is at position 1 in both, and a swap here would put
        // its text into another member.
        const QzanElementMember members[] = {&self->id, &self->len, &self->count, &self->cache};
        return ownEntry(members, index);
    }
};

const char *const Plate::kXmlName = "Plate";

// A class continuing the plate's table with two elements of its own.
class DrilledPlate : public QzanElementTableOf<DrilledPlate, Plate>
{
public:
    static const char *const kXmlName;
    static const QzanElementSpecTable &specTable()
    {
        // The plate's four elements come first, so Holes gets index 4 and HoleDia index 5.
        static const QzanElementSpecTable table(kDrilledPlateElements, &Plate::specTable());
        return table;
    }

    using ElementTable::copyOwnElements;
    using ElementTable::ownElementsEqual;

    int32_t holes = 0;
    double holeDia = 0;

private:
    friend ElementTable;
    QzanElementMember ownMember(int index) const
    {
        auto *self = const_cast<DrilledPlate *>(this);
        const QzanElementMember members[] = {&self->holes, &self->holeDia};
        return ownEntry(members, index);
    }
};

const char *const DrilledPlate::kXmlName = "DrilledPlate";

QByteArray writtenBytes(const QzanElementTable &object)
{
    QByteArray bytes;
    {
        // The inner block destroys the stream before the bytes are returned, so its output is
        // finished by then.
        QzanXmlStream stream(&bytes, QIODevice::WriteOnly);
        object.writeXmlB(stream);
    }
    return bytes;
}

} // namespace

class TestQzanElementTableOf : public QObject
{
    Q_OBJECT
private slots:
    void tableContinuesTheBase()
    {
        const DrilledPlate plate;
        QCOMPARE(plate.elementCount(), 6);
        const char *const names[] = {"Id", "Len", "Count", "Cache", "Holes", "HoleDia"};
        // QCOMPARE compares C strings by their characters, so the names need not be the same
        // pointers.
        for (int i = 0; i < 6; ++i)
            QCOMPARE(plate.elementName(i), names[i]);
        QCOMPARE(plate.elementName(6), nullptr);
        QCOMPARE(plate.elementIndex("Count"), 2);
        QCOMPARE(plate.elementIndex("HoleDia"), 5);
        QCOMPARE(plate.elementIndex("holedia"), -1);
        QCOMPARE(plate.elementKind(0), int(QzanElementKind::Attribute));
        QCOMPARE(plate.elementKind(3), int(QzanElementKind::RuntimeOnly));
        QCOMPARE(plate.elementType(4), int(QzanValueType::Integer));
        QCOMPARE(plate.elementType(5), int(QzanValueType::Length));
    }

    void valuesGoToTheClassThatOwnsThem()
    {
        DrilledPlate plate;
        QCOMPARE(plate.setElementTextByName("Len", "12.5"), QzanResult::Ok);
        QCOMPARE(plate.setElementTextByName("Holes", "4"), QzanResult::Ok);
        // Index 5 is four plate elements plus position 1 in the own ones, which is HoleDia.
        QCOMPARE(plate.setElementTextAt(5, "3.2"), QzanResult::Ok);
        QCOMPARE(plate.len, 12.5);
        QCOMPARE(plate.holes, 4);
        QCOMPARE(plate.holeDia, 3.2);
        QCOMPARE(plate.elementAddress(1), static_cast<void *>(&plate.len));
        QCOMPARE(plate.elementAddress(4), static_cast<void *>(&plate.holes));
        QCOMPARE(plate.elementAddress(6), nullptr);
        QCOMPARE(plate.elementAddress(-1), nullptr);

        QString text = "unchanged";
        QVERIFY(!plate.elementTextAt(0, text)); // an empty text gives none
        QVERIFY(!plate.elementTextAt(6, text));
        QCOMPARE(text, QString("unchanged"));
        // A zero is a value and gives "0", unlike the empty Id above, which gives no text.
        QVERIFY(plate.elementTextAt(2, text));
        QCOMPARE(text, QString("0"));
        QVERIFY(plate.elementTextAt(5, text));
        QCOMPARE(text, QString("3.2"));
    }

    void writesUnderItsOwnNameWithoutChildLists()
    {
        DrilledPlate plate;
        plate.id = "P&1";
        plate.len = 25;
        plate.cache = 9;
        plate.holes = 2;
        // Id goes into the opening tag with its ampersand escaped. Cache is runtime only, so its 9
        // does not appear.
        QCOMPARE(writtenBytes(plate), QByteArray("<DrilledPlate  Id=\"P&amp;1\">\n  <Len>25.</Len>\n  <Count>0</Count>\n"
                                                 "  <Holes>2</Holes>\n  <HoleDia>0.</HoleDia>\n</DrilledPlate>\n"));
        Plate base;
        base.count = 7;
        QCOMPARE(writtenBytes(base), QByteArray("<Plate>\n  <Len>0.</Len>\n  <Count>7</Count>\n</Plate>\n"));
    }

    void copiesAndComparesOnlyTheOwnElements()
    {
        DrilledPlate source;
        source.id = "A";
        source.len = 10;
        source.holes = 3;
        source.holeDia = 4.5;
        DrilledPlate target;
        QVERIFY(!target.ownElementsEqual(source));
        source.copyOwnElements(target);
        QCOMPARE(target.holes, 3);
        QCOMPARE(target.holeDia, 4.5);
        // id and len belong to Plate, so the copy leaves them at their defaults.
        QCOMPARE(target.id, QString());
        QCOMPARE(target.len, 0.0);
        // Equal although id and len still differ, because only holes and holeDia are compared.
        QVERIFY(target.ownElementsEqual(source));

        // Lengths compare with a tolerance: 5e-7 apart counts as equal, 2e-6 apart does not.
        target.holeDia = 4.5 + 5e-7;
        QVERIFY(target.ownElementsEqual(source));
        target.holeDia = 4.5 + 2e-6;
        QVERIFY(!target.ownElementsEqual(source));
    }
};

ORVEX_TEST(TestQzanElementTableOf)
#include "tst_QzanElementTableOf.moc"
