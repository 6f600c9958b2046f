#include "common/ApplicationObject.h"
#include "common/TestMain.h"

#include "tarvel/TarvelApp.h"

#include <QTest>

ORVEX_TEST_APPLICATION(TarvelApp)
ORVEX_TEST_PROBE(ApplicationObjectProbe)

// What tarvel's application object sets up as the program starts.
class TestTarvelApp : public QObject
{
    Q_OBJECT
private slots:
    // The C library's numbers are C, as in orvex, whatever the language; every window shown names its
    // fields by their labels.
    void theCLibraryWritesNumbersInC() { orvextest::verifyApplicationObject("TarvelApp"); }
};

ORVEX_TEST(TestTarvelApp)
#include "tst_TarvelApp.moc"
