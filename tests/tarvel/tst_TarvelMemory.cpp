#include "TarvelTestSupport.h"
#include "common/MotorFilesAtTheLimit.h"
#include "common/ScriptedPrompts.h"

#include <QTest>

using namespace tarveltest;

namespace {

const char *const kFileVariable = "ORVEX_MEMORY_MOTOR_FILE";

} // namespace

// Opens the motor file the environment names in the editor and reports the heap it took; run in a
// child process by TestTarvelMemory.
class TarvelMemoryProbe : public QObject
{
    Q_OBJECT
private slots:
    void openTheMotorFile()
    {
        ScriptedPrompts prompts;
        Editor editor;
        orvextest::heap::startCounting();
        editor->openFile(qEnvironmentVariable(kFileVariable));
        orvextest::heap::reportPeak();
    }
};

ORVEX_TEST_PROBE(TarvelMemoryProbe)

// Opening a motor file in the editor takes at most four times the motor file size limit, whatever the
// file: a file filling the limit with curve points or small motors, and the largest files within the
// counts of motors and points a file may hold.
class TestTarvelMemory : public QObject
{
    Q_OBJECT
private slots:
    void openingAFileFullOfPointsStaysWithinFourTimesTheSizeLimit_data()
    {
        orvextest::addMotorFileRows(orvextest::MotorFileRows::PointsAtTheLimit);
    }
    void openingAFileFullOfPointsStaysWithinFourTimesTheSizeLimit() { verifyOpening(); }
    void openingAFileFullOfMotorsStaysWithinFourTimesTheSizeLimit_data()
    {
        orvextest::addMotorFileRows(orvextest::MotorFileRows::MotorsAtTheLimit);
    }
    void openingAFileFullOfMotorsStaysWithinFourTimesTheSizeLimit() { verifyOpening(); }
    void openingTheLargestCountsStaysWithinFourTimesTheSizeLimit_data()
    {
        orvextest::addMotorFileRows(orvextest::MotorFileRows::MostWithinTheCounts);
    }
    void openingTheLargestCountsStaysWithinFourTimesTheSizeLimit() { verifyOpening(); }

private:
    static void verifyOpening()
    {
        orvextest::verifyMotorFilePeak(freshDir(QStringLiteral("memory")), QStringLiteral("TarvelMemoryProbe"),
                                       QStringLiteral("openTheMotorFile"), kFileVariable);
    }
};

ORVEX_TEST(TestTarvelMemory)
#include "tst_TarvelMemory.moc"
