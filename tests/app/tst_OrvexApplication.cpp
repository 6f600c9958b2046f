#include "common/ApplicationObject.h"
#include "common/TestMain.h"

#include "app/COrvexApplication.h"

#include <QTest>

ORVEX_TEST_APPLICATION(COrvexApplication)
ORVEX_TEST_PROBE(ApplicationObjectProbe)

// What orvex's application object sets up as the program starts.
class TestOrvexApplication : public QObject
{
    Q_OBJECT
private slots:
    // The 3-D toolkit's writers print with the C library's numbers: in C, whatever the language; and
    // every window shown names its fields by their labels.
    void theCLibraryWritesNumbersInC() { orvextest::verifyApplicationObject("COrvexApplication"); }
};

ORVEX_TEST(TestOrvexApplication)
#include "tst_OrvexApplication.moc"
