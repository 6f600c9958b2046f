/*
 * Checks how a motor collection is sorted, compared, copied and given new maker names, and how
 * records of the vendor file are read. Most tests fill a collection from short lists of code,
 * maker and diameter, act on it and compare the resulting order as a list of texts. Sorting by
 * code works on a derived key that puts motors in order of class and then of thrust, so the key is
 * tested by itself first and then through sort(). Sorting moves the motors' pointers, while
 * copying a collection makes new motors.
 */
#include "DatabaseTestSupport.h"
#include "MotorTestSupport.h"
#include "foundation/QzanElementTable.h"
#include "motors/CEngineDatabase.h"

#include <QTest>

using motortest::fillMotor;

namespace {

// Holds just the fields that the tests sort by or show; fillCollection() gives all motors the same
// curve, so other values do not tell them apart unless a test sets them.
struct MotorSpec
{
    QString code;
    QString maker;
    double diameterMm;
};

// A collection of motors with the codes, makers and diameters given, in that order.
void fillCollection(CEngineDatabase &collection, const QList<MotorSpec> &specs)
{
    for (const MotorSpec &spec : specs) {
        CEngine motor;
        fillMotor(motor, {{0, 0}, {0.2, 10}, {1, 0}});
        motor.setCode(spec.code);
        motor.setManufacturer(spec.maker);
        motor.setDiameter(spec.diameterMm);
        collection.addEngineCopy(motor);
    }
}

// Reads the codes in the collection's present order, so comparing the list checks the order and
// the number of motors at once.
QStringList codesOf(const CEngineDatabase &collection)
{
    QStringList codes;
    for (const CEngine *motor : collection.engines())
        codes << motor->code();
    return codes;
}

// Joins maker and diameter, as in "Beta 18", so that one comparison shows the effect of both sort
// keys.
QStringList makersAndDiameters(const CEngineDatabase &collection)
{
    QStringList entries;
    for (const CEngine *motor : collection.engines())
        entries << QStringLiteral("%1 %2").arg(motor->manufacturer()).arg(motor->diameterIn());
    return entries;
}

} // namespace

// Sorting the motors of a collection, copying collections and renaming manufacturers.
class TestCEngineDatabaseSort : public QObject
{
    Q_OBJECT

private slots:
    void motorCodeSortKey_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("key");
        // The key is the class factor with two decimals, the class letter, and the rest filled
        // with zeros on the left to eight characters: 6R becomes 0000006R. Compared as text,
        // 0000006R then comes before 0000010R, though "6R" alone would come after "10R".
        QTest::newRow("C6R") << "C6R" << "1.00C0000006R";
        // A fraction before the letter becomes the factor, so half and quarter classes begin with
        // 0.50 and 0.25 and sort before all full classes, which begin with 1.00.
        QTest::newRow("1/2A3R") << "1/2A3R" << "0.50A0000003R";
        QTest::newRow("D10R") << "D10R" << "1.00D0000010R";
        QTest::newRow("1/4A2R") << "1/4A2R" << "0.25A0000002R";
        // The dash here belongs to the code and the part before it stays, unlike the TW- and EH-
        // prefixes in the rows below. A dash alone must not be taken as the end of a prefix.
        QTest::newRow("eight characters after the letter") << "H132R-10P" << "1.00H132R-10P";
        // The width of eight is a minimum: the 11 characters after the letter are kept whole and
        // not cut.
        QTest::newRow("more than eight") << "I382R-10-MAX" << "1.00I382R-10-MAX";
        QTest::newRow("empty") << "" << "1.0000000000";
        QTest::newRow("a maker's prefix") << "TW-C6R" << "1.00C0000006R";
        QTest::newRow("a maker's prefix before a half class") << "EH-1/2A3R" << "0.50A0000003R";
        QTest::newRow("a maker's prefix before a quarter class") << "TW-1/4A2R" << "0.25A0000002R";
    }

    void motorCodeSortKey()
    {
        QFETCH(QString, code);
        QFETCH(QString, key);
        QCOMPARE(CEngineDatabase::motorCodeSortKey(code), key);
    }

    void codesSortByClassThenThrust()
    {
        CEngineDatabase collection;
        fillCollection(collection, {{"C6R", "TLW", 18}, {"1/2A3R", "TLW", 13}, {"B5R", "TLW", 18}, {"1/4A2R", "TLW", 13}});
        // The list is taken before sorting so that the pointers can be compared afterwards. A sort
        // that replaced motors by copies would break pointers that callers hold.
        const QList<CEngine *> motors = collection.engines();
        QVERIFY(collection.sort(CEngine::Code, -1, true));
        QCOMPARE(codesOf(collection), (QStringList{"1/4A2R", "1/2A3R", "B5R", "C6R"}));
        // The motors themselves are reordered, not copied.
        for (CEngine *motor : collection.engines())
            QVERIFY(motors.contains(motor));
        QVERIFY(collection.sort(CEngine::Code, -1, false));
        QCOMPARE(codesOf(collection), (QStringList{"C6R", "B5R", "1/2A3R", "1/4A2R"}));
        // sort() leaves its key and direction in public members, and they show the last call, here
        // the descending one.
        QCOMPARE(collection.primarySortKey, int(CEngine::Code));
        QCOMPARE(collection.sortAscending, false);
    }

    // The codes of the shipped motors begin with their maker's prefix: they sort by class all the same.
    void codesAfterAMakersPrefixSortByClass()
    {
        CEngineDatabase collection;
        // TW-C12R must come before TW-D7N because the class letter counts before the number, and
        // TW-D7N before EH-D13R because 7 is less than 13. Sorting the plain codes would group
        // them by prefix instead.
        fillCollection(collection, {{"TW-D7N", "TLW", 18}, {"TW-C12R", "TLW", 18}, {"EH-1/2A3R", "EHW", 13},
                                    {"QF-B4R", "QFA", 18}, {"EH-D13R", "EHW", 24}});
        QVERIFY(collection.sort(CEngine::Code, -1, true));
        QCOMPARE(codesOf(collection), (QStringList{"EH-1/2A3R", "QF-B4R", "TW-C12R", "TW-D7N", "EH-D13R"}));
    }

    void primaryThenSecondaryKey()
    {
        CEngineDatabase collection;
        fillCollection(collection, {{"A", "Beta", 29}, {"B", "Alpha", 24}, {"C", "Beta", 18}, {"D", "Alpha", 13},
                                    {"E", "Gamma", 24}});
        QVERIFY(collection.sort(CEngine::Mfg, CEngine::Dia, true));
        QCOMPARE(makersAndDiameters(collection),
                 (QStringList{"Alpha 13", "Alpha 24", "Beta 18", "Beta 29", "Gamma 24"}));
        // The direction applies to both keys: within Beta, 29 now comes before 18, the reverse of
        // the ascending order.
        QVERIFY(collection.sort(CEngine::Mfg, CEngine::Dia, false));
        QCOMPARE(makersAndDiameters(collection),
                 (QStringList{"Gamma 24", "Beta 29", "Beta 18", "Alpha 24", "Alpha 13"}));
    }

    void timeAndTypeKeysOrderTheMotors()
    {
        CEngineDatabase collection;
        fillCollection(collection, {{"A", "TLW", 18}, {"B", "TLW", 18}, {"C", "TLW", 18}});
        const QList<CEngine *> motors = collection.engines();
        // The list holds the collection's own motors, so these setters change what sort()
        // compares. The values give a different order for each key, and none is the order A, B, C
        // of filling, so a key that is ignored would show.
        motors[0]->setBurnTime(2.5);
        motors[1]->setBurnTime(0.8);
        motors[2]->setBurnTime(1.6);
        motors[0]->setSpecificImpulse(80);
        motors[1]->setSpecificImpulse(120);
        motors[2]->setSpecificImpulse(95);
        motors[0]->setTypeValue(3);
        motors[1]->setTypeValue(4);
        motors[2]->setTypeValue(2);
        QVERIFY(collection.sort(CEngine::BurnTime, -1, true));
        QCOMPARE(codesOf(collection), (QStringList{"B", "C", "A"}));
        QVERIFY(collection.sort(CEngine::Isp, -1, true));
        QCOMPARE(codesOf(collection), (QStringList{"A", "C", "B"}));
        QVERIFY(collection.sort(CEngine::Type, -1, true));
        QCOMPARE(codesOf(collection), (QStringList{"C", "A", "B"}));
    }

    void aSecondaryCodeKeyComparesTheCodesAsTheyAre()
    {
        CEngineDatabase collection;
        fillCollection(collection, {{"C6R", "TLW", 18}, {"1/2A3R", "TLW", 18}, {"B5R", "TLW", 18}});
        // All diameters are equal, so the second key decides alone. As plain text the digit 1
        // comes before the letters B and C.
        QVERIFY(collection.sort(CEngine::Dia, CEngine::Code, true));
        QCOMPARE(codesOf(collection), (QStringList{"1/2A3R", "B5R", "C6R"}));
    }

    void withoutAFirstKeyNothingMoves()
    {
        CEngineDatabase collection;
        QVERIFY(!collection.sort(CEngine::Code, -1, true));
        fillCollection(collection, {{"C", "TLW", 18}, {"A", "TLW", 18}});
        // The value -1 stands for no key. A second key without a first one is not used as a
        // replacement: the call fails and C stays before A. An empty collection also makes sort()
        // return false.
        QVERIFY(!collection.sort(-1, CEngine::Code, true));
        QCOMPARE(codesOf(collection), (QStringList{"C", "A"}));
        QCOMPARE(CEngineDatabase().primarySortKey, -1);
        QCOMPARE(CEngineDatabase().secondarySortKey, -1);
        QVERIFY(CEngineDatabase().sortAscending);
    }

    void compareElementValues_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVariant>("a");
        QTest::addColumn<QVariant>("b");
        QTest::addColumn<int>("result");
        QTest::newRow("text, letter case counts") << int(QzanValueType::Text) << QVariant("b") << QVariant("B") << 1;
        QTest::newRow("text equal") << int(QzanValueType::Text) << QVariant("x") << QVariant("x") << 0;
        // As numbers 3 is less than 10; as text the result would be the other way round.
        QTest::newRow("integer") << int(QzanValueType::Integer) << QVariant(3) << QVariant(10) << -1;
        QTest::newRow("length") << int(QzanValueType::Length) << QVariant(29.0) << QVariant(18.0) << 1;
        QTest::newRow("time") << int(QzanValueType::MotorTime) << QVariant(0.5) << QVariant(1.5) << -1;
        // NaN is neither less nor greater than any number, so the comparison gives 0, the same
        // result as for equal values.
        QTest::newRow("unordered") << int(QzanValueType::Force) << QVariant(qQNaN()) << QVariant(2.0) << 0;
        QTest::newRow("other kinds are equal") << int(QzanValueType::None) << QVariant(1.0) << QVariant(2.0) << 0;
    }

    void compareElementValues()
    {
        QFETCH(int, kind);
        QFETCH(QVariant, a);
        QFETCH(QVariant, b);
        QFETCH(int, result);
        // All conversions are made for every row, but only the pair that suits the kind is passed
        // on. They are held in named variables because the function gets addresses, which must
        // stay valid during the call.
        const QString textA = a.toString();
        const QString textB = b.toString();
        const int32_t intA = a.toInt();
        const int32_t intB = b.toInt();
        const double doubleA = a.toDouble();
        const double doubleB = b.toDouble();
        // The function sees only untyped pointers and reads them by the kind: a QString, an
        // int32_t or a double. A wrong pairing would read foreign memory. The casts give the
        // branches of the conditional one common type.
        const void *first = kind == QzanValueType::Text ? static_cast<const void *>(&textA)
                            : kind == QzanValueType::Integer ? static_cast<const void *>(&intA)
                                                              : static_cast<const void *>(&doubleA);
        const void *second = kind == QzanValueType::Text ? static_cast<const void *>(&textB)
                             : kind == QzanValueType::Integer ? static_cast<const void *>(&intB)
                                                               : static_cast<const void *>(&doubleB);
        QCOMPARE(CEngineDatabase::compareElementValues(first, second, kind), result);
    }

    void copiesTakeTheNameAndTheMotors()
    {
        CEngineDatabase original(QStringLiteral("/tmp/motors.eng"));
        QCOMPARE(original.fileName(), QStringLiteral("/tmp/motors.eng"));
        QVERIFY(original.isRaspFile());
        fillCollection(original, {{"A", "TLW", 18}, {"B", "TLW", 24}});
        original.setOxeExtension(QStringLiteral(".xml"));
        original.setLastError(QStringLiteral("old error"));
        original.primarySortKey = CEngine::Dia;
        // The copy constructor takes over the file name and copies of the motors. The extensions,
        // the last error and the sort keys start at their defaults, which is why the original is
        // given other values first.
        const CEngineDatabase copy(original);
        QCOMPARE(copy.fileName(), original.fileName());
        QCOMPARE(codesOf(copy), (QStringList{"A", "B"}));
        QVERIFY(copy.engines().at(0) != original.engines().at(0));
        QVERIFY(copy.engines().at(1)->equals(*original.engines().at(1)));
        QCOMPARE(copy.oxeExtension(), QStringLiteral(".oxe"));
        QVERIFY(copy.lastError().isEmpty());
        QCOMPARE(copy.primarySortKey, -1);
        CEngineDatabase other(QStringLiteral("/tmp/other.OXE"));
        QVERIFY(!other.isRaspFile());
        fillCollection(other, {{"Z", "TLW", 18}});
        // copyFrom() drops the motor Z and also takes the file name, whereas clone() into an
        // existing collection leaves the target's name alone.
        other.copyFrom(original);
        QCOMPARE(codesOf(other), (QStringList{"A", "B"}));
        QCOMPARE(other.fileName(), original.fileName());
    }

    void replaceManufacturerRenamesEveryMotor()
    {
        CEngineDatabase collection;
        fillCollection(collection, {{"A", "TLW", 18}, {"B", "Q", 24}, {"C", "", 24}});
        // A null name changes nothing. The motor made by Q is checked because its maker was set
        // and would be lost if the name were applied.
        collection.replaceManufacturer(QString());
        QCOMPARE(collection.engines().at(1)->manufacturer(), QStringLiteral("Q"));
        // The new name holds a character outside Latin-1, so it survives only if it is kept as
        // Unicode text throughout.
        collection.replaceManufacturer(QStringLiteral("Maker Ω"));
        for (const CEngine *motor : collection.engines())
            QCOMPARE(motor->manufacturer(), QStringLiteral("Maker Ω"));
    }

    void vendorRecords()
    {
        const QString path = dbtest::freshDir("vendorrecord") + QStringLiteral("/EngineVendors.dat");
        dbtest::writeBytes(path, "Code\tNames\nX\tMaker X, MX\nQ\t\n");
        CEngineVendorDatabase vendors;
        vendors.setFileName(path);
        QVERIFY(vendors.open(true));
        // Both outputs start with content so that the check after the failing call can show that
        // they are cleared and not just left alone.
        QString name = QStringLiteral("kept?");
        QStringList codes{QStringLiteral("kept?")};
        // Index 0 is the heading line "Code, Names" and gives no record, so the manufacturers of
        // this file are at 1 and 2. Index 3 is past the end and fails like a negative one.
        QVERIFY(!vendors.vendorRecord(0, name, codes));
        QVERIFY(name.isEmpty() && codes.isEmpty());
        QVERIFY(vendors.vendorRecord(1, name, codes));
        // Of several names in a record the first becomes the manufacturer's name, here Maker X and
        // not MX.
        QCOMPARE(name, QStringLiteral("Maker X"));
        QCOMPARE(codes, QStringList{QStringLiteral("X")});
        // A manufacturer without names is named by its code.
        QVERIFY(vendors.vendorRecord(2, name, codes));
        QCOMPARE(name, QStringLiteral("Q"));
        QVERIFY(!vendors.vendorRecord(3, name, codes));
        QVERIFY(!vendors.vendorRecord(-1, name, codes));
    }
};

// As the test class is defined in this source file, moc's output is included after it, where the
// full class definition is known.
ORVEX_TEST(TestCEngineDatabaseSort)
#include "tst_CEngineDatabaseSort.moc"
