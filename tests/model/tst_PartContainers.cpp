/*
 * Checks two containers of the model: the error list of CDataChecker with the text built from it,
 * and CRocketPartArray, which holds pointers to parts without owning them. The array is filled,
 * cleared and filled again, and its parts must outlive it.
 */
#include "TestPart.h"
#include "common/TestMain.h"
#include "model/CDataChecker.h"
#include "model/CRocketPartArray.h"

#include <QTest>

class TestPartContainers : public QObject
{
    Q_OBJECT
private slots:
    void checkerText()
    {
        CDataChecker checker;
        // The old text must be replaced, not extended; a checker without entries still writes the
        // heading and returns 0.
        QString text = QStringLiteral("old");
        QCOMPARE(checker.text(text), 0);
        QCOMPARE(text, QString("Errors detected:\n"));
        QCOMPARE(checker.add("Len", "The length must be greater than zero.", 3), 1);
        QCOMPARE(checker.add("OD", "The outside diameter must be larger.", 0), 2);
        QCOMPARE(checker.text(text), 2);
        QCOMPARE(text, QString("Errors detected:\nThe length must be greater than zero.\n"
                               "The outside diameter must be larger.\n"));
        QCOMPARE(checker.entries()[0].elementName, QString("Len"));
        QCOMPARE(checker.entries()[0].code, 3);
        checker.clear();
        QCOMPARE(checker.count(), 0);
    }

    void arrayReusesItsEntries()
    {
        TestPart parts[5] = {TestPart(PartType::Ring), TestPart(PartType::Ring), TestPart(PartType::Ring),
                             TestPart(PartType::Ring), TestPart(PartType::Ring)};
        // The counter belongs to the class, so it starts from 0 here; the inner block ends the
        // array's life before the counter is read.
        TestPart::destroyed = 0;
        {
            CRocketPartArray array;
            for (TestPart &part : parts)
                QVERIFY(array.append(&part));
            QCOMPARE(array.count(), 5);
            QCOMPARE(array.at(4), &parts[4]);
            array.clear();
            QCOMPARE(array.count(), 0);
            QCOMPARE(array.at(0), nullptr);
            array.append(&parts[3]);
            array.append(&parts[1]);
            QCOMPARE(array.count(), 2);
            QCOMPARE(array.at(0), &parts[3]);
            QCOMPARE(array.at(1), &parts[1]);
            // Index 2 held a part before clear; with two parts appended since, it must give null,
            // as a negative index does.
            QCOMPARE(array.at(2), nullptr);
            QCOMPARE(array.at(-1), nullptr);
            array.clearAndFree();
            QCOMPARE(array.at(0), nullptr);
            array.append(&parts[0]);
            QCOMPARE(array.at(0), &parts[0]);
        }
        QCOMPARE(TestPart::destroyed, 0);
    }
};

ORVEX_TEST(TestPartContainers)
#include "tst_PartContainers.moc"
