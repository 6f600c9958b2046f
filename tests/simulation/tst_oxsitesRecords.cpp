/*
 * Checks the location records and the database that holds them: access to their elements by index
 * and name, comparison, cloning, ownership and the XML they write. A database owns its records and
 * deletes them when they are replaced, while a location only points at its properties. The tests
 * therefore hand heap objects to databases, keep lone ones in smart pointers and use locals as
 * properties.
 */
#include "common/ObjectXml.h"
#include "common/TestMain.h"
#include "foundation/QzanErrors.h"
#include "foundation/QzanXml_ParseState_Base.h"
#include "simulation/oxsitesDatabase.h"

#include <QTest>

#include <memory>

namespace {

// The caller owns the result until a database takes it through setRecords; a location that goes to
// no database needs an owner of its own.
oxsitesLocation *newLocation(const char *key, const char *name, const char *description, const char *photo)
{
    auto *location = new oxsitesLocation;
    location->setKey(key);
    location->setName(name);
    location->setDescription(description);
    location->setPhotoFile(photo);
    return location;
}

} // namespace

class TestOxsitesRecords : public QObject
{
    Q_OBJECT
private slots:
    void elementTables_data()
    {
        QTest::addColumn<bool>("database");
        QTest::addColumn<int>("index");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("type");
        // The index is the position in the element table, so the rows follow the table's order.
        // Inserting an element shifts the indexes after it and changes the count checked below.
        QTest::newRow("key") << false << 0 << QByteArray("key") << 1 << 13;
        QTest::newRow("name") << false << 1 << QByteArray("name") << 1 << 13;
        QTest::newRow("desc") << false << 2 << QByteArray("desc") << 1 << 13;
        QTest::newRow("photo-file") << false << 3 << QByteArray("photo-file") << 1 << 13;
        QTest::newRow("props") << false << 4 << QByteArray("props") << 5 << 16;
        QTest::newRow("FileName") << true << 0 << QByteArray("FileName") << 1 << 13;
        QTest::newRow("Records") << true << 1 << QByteArray("Records") << 5 << 16;
    }

    void elementTables()
    {
        QFETCH(bool, database);
        QFETCH(int, index);
        QFETCH(QByteArray, name);
        QFETCH(int, kind);
        QFETCH(int, type);
        oxsitesDatabase records;
        oxsitesLocation location;
        // The cast gives both branches the common base type; the two record classes do not convert
        // to each other, so the conditional would not compile without it.
        QzanElementTable &table = database ? static_cast<QzanElementTable &>(records) : location;
        QCOMPARE(table.elementCount(), database ? 2 : 5);
        QCOMPARE(table.elementName(index), name.constData());
        QCOMPARE(table.elementIndex(name), index);
        QCOMPARE(table.elementKind(index), kind);
        QCOMPARE(table.elementType(index), type);
        // An unknown name gives -1, which the text accessors accept as an index and treat as no
        // element.
        QCOMPARE(table.elementIndex(name.toUpper() + "x"), -1);
    }

    void newDatabaseIsEmpty()
    {
        oxsitesDatabase database;
        QString text = QStringLiteral("unchanged");
        QVERIFY(database.records().isEmpty());
        // An element with no text yet returns false and leaves the caller's string alone, so the
        // result must be checked before the string is used.
        QVERIFY(!database.elementTextByName("FileName", text));
        QVERIFY(!database.elementTextAt(1, text));
        QVERIFY(!database.elementTextAt(-1, text));
        QCOMPARE(text, QStringLiteral("unchanged"));
        // Names are matched by case: Filename with a small n is unknown, and the setter reports
        // that through its result.
        QCOMPARE(database.setElementTextByName("Filename", QStringLiteral("x")), int32_t(QzanResult::UnknownElement));

        // Element 1 is the list of records and holds no text, and -1 is no element. Writing to
        // either is ignored and must not spill over into the file name.
        database.setElementTextAt(1, QStringLiteral("sites.dat"));
        database.setElementTextAt(-1, QStringLiteral("sites.dat"));
        QVERIFY(database.fileName().isEmpty());
        QVERIFY(database.records().isEmpty());

        database.setElementTextByName("FileName", QStringLiteral("sites.dat"));
        QVERIFY(database.elementTextAt(0, text));
        QCOMPARE(text, QStringLiteral("sites.dat"));
    }

    void locationsCompareTheirTexts()
    {
        const std::unique_ptr<oxsitesLocation> a(newLocation("field", "North field", "Flat", "north.png"));
        const std::unique_ptr<oxsitesLocation> b(newLocation("field", "North field", "Flat", "north.png"));
        QVERIFY(a->equals(*b));
        b->setPhotoFile(QStringLiteral("south.png"));
        QVERIFY(!a->equals(*b));
        QVERIFY(oxsitesLocation().equals(oxsitesLocation()));
    }

    // Properties are compared by their element texts; a location never owns them.
    void locationsCompareTheirProperties()
    {
        oxsitesLocation first;
        oxsitesLocation second;
        oxsitesLocation north;
        oxsitesLocation south;
        north.setKey("north");
        south.setKey("south");
        // These are addresses of locals, so a location that deleted its properties would free
        // stack memory. Locals die in reverse order: south is gone before second, which still
        // points at it, so the destructor must not touch the properties either.
        first.setProperties({&north});
        QVERIFY(!first.equals(second));
        second.setProperties({&north});
        QVERIFY(first.equals(second));
        second.setProperties({&south});
        QVERIFY(!first.equals(second));
        // The same object now holds an equal key, so the comparison looks into the properties and
        // does not stop at their addresses.
        south.setKey("north");
        QVERIFY(first.equals(second));
        first.reset();
        QVERIFY(first.properties().isEmpty());
        QCOMPARE(north.key(), QStringLiteral("north"));
    }

    void cloneOfDatabaseHoldsClonesOfItsRecords()
    {
        oxsitesDatabase source;
        source.setFileName("sites.dat");
        source.setRecords({newLocation("a", "Alpha", "", ""), newLocation("b", "Bravo", "Hills", "b.jpg")});
        oxsitesDatabase target;
        // The target starts with a record of its own, so cloning into it has to replace the old
        // list and not append to it.
        target.setRecords({newLocation("old", "Old", "", "")});
        QCOMPARE(source.clone(&target), &target);
        QVERIFY(target.equals(source));
        QCOMPARE(target.records().size(), 2);
        for (int i = 0; i < 2; ++i) {
            // Equal contents at different addresses: two databases sharing a record would both
            // delete it.
            QVERIFY(target.records().at(i) != source.records().at(i));
            QVERIFY(target.records().at(i)->equals(*source.records().at(i)));
        }
        target.records().at(1)->setDescription(QStringLiteral("Changed"));
        QVERIFY(!target.equals(source));

        // Without a target, clone makes a new database that belongs to the caller. It must outlive
        // the reset of its source with its records intact.
        const std::unique_ptr<oxsitesDatabase> fresh(source.clone());
        QVERIFY(fresh->equals(source));
        source.reset();
        QVERIFY(source.records().isEmpty());
        QVERIFY(source.fileName().isEmpty());
        QVERIFY(!fresh->equals(source));
    }

    // The database keeps the records it is given again and deletes the others (the sanitizer
    // sees a leak or a double delete).
    void replacingRecordsKeepsOnlyTheNewOnes()
    {
        oxsitesDatabase database;
        oxsitesLocation *kept = newLocation("kept", "", "", "");
        database.setRecords({kept, newLocation("dropped", "", "", "")});
        oxsitesLocation *added = newLocation("added", "", "", "");
        // The kept record is in the old list and the new one, in another place. It must be left
        // out of the deletion, or the key read below would come from freed memory; the dropped one
        // has no other owner left to delete it.
        database.setRecords({added, kept});
        // The extra parentheses keep the macro from splitting its arguments at the comma inside
        // the braces.
        QCOMPARE(database.records(), (QList<oxsitesLocation *>{added, kept}));
        QCOMPARE(kept->key(), QStringLiteral("kept"));
    }

    // The start tag of an object with attributes ends its name with a blank, and each attribute
    // brings its own.
    void writesTheDatabaseAsXml()
    {
        oxsitesDatabase database;
        database.setFileName("sites & fields.dat");
        database.setRecords({newLocation("north", "North \"field\"", "", "n.png"), newLocation("", "", "", "")});
        // Empty texts are left out, so the first record has no desc and the second no attributes
        // and no blank after its name. The props element is written even when empty, and
        // ampersands and quotes are escaped.
        const QByteArray expected = "<location-database  FileName=\"sites &amp; fields.dat\">\n"
                                    "  <Records>\n"
                                    "    <location-record  key=\"north\" name=\"North &quot;field&quot;\""
                                    " photo-file=\"n.png\">\n"
                                    "      <props>\n"
                                    "      </props>\n"
                                    "    </location-record>\n"
                                    "    <location-record>\n"
                                    "      <props>\n"
                                    "      </props>\n"
                                    "    </location-record>\n"
                                    "  </Records>\n"
                                    "</location-database>\n";
        QCOMPARE(writtenBytes(database), expected);
    }
};

ORVEX_TEST(TestOxsitesRecords)
#include "tst_oxsitesRecords.moc"
