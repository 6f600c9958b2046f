/*
 * Checks that constructing a COrvexGlobal sets two process-wide pointers and that destroying it
 * clears them again.
 */
#include "app/global/COrvexGlobal.h"
#include "common/TestMain.h"

#include <QTest>

class TestCOrvexGlobal : public QObject
{
    Q_OBJECT
private slots:
    void theProcessWidePointersFollowTheObject()
    {
        QCOMPARE(theOrvexGlobal, nullptr);
        QCOMPARE(theDesignSettings, nullptr);
        {
            COrvexGlobal global;
            QCOMPARE(theOrvexGlobal, &global);
            // The cast yields the address of the base part, which may differ from the object's.
            QCOMPARE(theDesignSettings, static_cast<CDesignSettings *>(&global));
        }
        QCOMPARE(theOrvexGlobal, nullptr);
        QCOMPARE(theDesignSettings, nullptr);
    }
};

ORVEX_TEST(TestCOrvexGlobal)
#include "tst_COrvexGlobal.moc"
