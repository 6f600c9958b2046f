/*
 * Checks the lookup of message texts by error code, in the filled QzanErrors and in a bare
 * QzanErrorDictionary. Both return false for an unknown code, but QzanErrors then gives the number
 * as text and the bare dictionary an empty one.
 */
#include "common/TestMain.h"
#include "foundation/QzanErrors.h"

#include <QTest>

class TestQzanErrors : public QObject
{
    Q_OBJECT
private slots:
    void lookup_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("known");
        QTest::addColumn<QString>("text");
        QTest::newRow("first") << 1000 << true
                               << "The specified element index is out of range. Possible dictionary error. (Internal code).";
        QTest::newRow("file io") << 1006 << true << "File I/O error.";
        // Texts are compared exactly, so the misspellings are part of what is expected.
        QTest::newRow("typo kept 1028") << 1028 << true << "The Length value less that minimum.";
        QTest::newRow("typo kept 1056") << 1056 << true << "Rendering failure do to null QPainter.";
        QTest::newRow("last") << 1064 << true << "An empty id string was found in registerDefs.";
        QTest::newRow("below") << 999 << false << "999";
        QTest::newRow("above") << 1065 << false << "1065";
        QTest::newRow("success") << 0 << false << "0";
        QTest::newRow("negative") << -7 << false << "-7";
    }
    void lookup()
    {
        QFETCH(int, code);
        QFETCH(bool, known);
        QFETCH(QString, text);
        QzanErrors errors;
        // The old content must go even when the code is unknown: 999 gives "999".
        QString got = "stale";
        QCOMPARE(errors.lookup(code, got), known);
        QCOMPARE(got, text);
    }

    void dictionaryRange()
    {
        QzanErrors errors;
        QCOMPARE(errors.title(), QString("ZANGL Error"));
        QCOMPARE(errors.firstCode(), 1000);
        QCOMPARE(errors.lastCode(), 1064);
        QString text;
        // More than 10 characters rules out both an empty text and the bare number, which has
        // four.
        for (int code = 1000; code <= 1064; ++code)
            QVERIFY2(errors.lookup(code, text) && text.size() > 10, qPrintable(QString::number(code)));
    }

    void bareDictionaryKnowsNothing()
    {
        QzanErrorDictionary dictionary("T", 5);
        QString text = "x";
        // Even the first code, 5, is unknown while no texts are present.
        QVERIFY(!dictionary.lookup(5, text));
        QVERIFY(text.isEmpty());
        QCOMPARE(dictionary.lastCode(), 0);
    }
};

ORVEX_TEST(TestQzanErrors)
#include "tst_QzanErrors.moc"
