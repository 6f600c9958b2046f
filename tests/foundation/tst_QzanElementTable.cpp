/*
 * Checks a record whose members are reached through its element table: by name, through the
 * queries on attributes and content, and as written XML. Slots share no state, since each builds
 * its own TestRecord.
 */
#include "TestRecord.h"
#include "common/TestMain.h"
#include "foundation/QzanErrors.h"

#include <QTest>

class TestQzanElementTable : public QObject
{
    Q_OBJECT
private slots:
    void accessByName()
    {
        TestRecord record;
        QCOMPARE(record.setElementTextByName("Count", "12"), QzanResult::Ok);
        QCOMPARE(record.count, 12);
        QCOMPARE(record.setElementTextByName("Nope", "1"), QzanResult::UnknownElement);
        // Names match by case: "Count" is found and "count" is not.
        QCOMPARE(record.setElementTextByName("count", "1"), QzanResult::UnknownElement);

        QString text = "unchanged";
        // A read that gives no text, for an empty value or an unknown name, must leave the
        // caller's string alone.
        QVERIFY(!record.elementTextByName("Name", text));
        QVERIFY(!record.elementTextByName("Nope", text));
        QCOMPARE(text, QString("unchanged"));
        record.name = "Alpha";
        QVERIFY(record.elementTextByName("Name", text));
        QCOMPARE(text, QString("Alpha"));
    }

    void sharedQueries()
    {
        TestRecord record;
        QVERIFY(!record.hasAttributes());
        record.label = "l";
        // An attribute counts only while it has a value, so setting label turns the answer.
        QVERIFY(record.hasAttributes());
        QVERIFY(record.hasContent());
        QCOMPARE(record.rawTextElementIndex(), -1);
    }

    void objectWithoutAttributesOpensPlainTag()
    {
        TestRecord record;
        QByteArray bytes;
        TestRecord_Stream(&bytes, QIODevice::WriteOnly).writeTo(&record);
        QCOMPARE(bytes, QByteArray("<Record>\n  <Length>0</Length>\n  <Count>0</Count>\n  <Flag>0</Flag>\n"
                                   "  <Records>\n  </Records>\n</Record>\n"));
    }
};

ORVEX_TEST(TestQzanElementTable)
#include "tst_QzanElementTable.moc"
