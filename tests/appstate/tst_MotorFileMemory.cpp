#include "appstate/COrvexGlobal.h"
#include "common/MotorFilesAtTheLimit.h"
#include "common/ScriptedPrompts.h"
#include "common/TestMain.h"
#include "motors/CEngineDatabase.h"

#include <QDir>
#include <QTest>

namespace {

const char *const kFileVariable = "ORVEX_MEMORY_MOTOR_FILE";

} // namespace

// Loads the motor file the environment names as the program's motor collection, and reports the
// heap it took; run in a child process by TestMotorFileMemory.
class MotorFileMemoryProbe : public QObject
{
    Q_OBJECT
private slots:
    void loadTheMotorFile()
    {
        const QString path = qEnvironmentVariable(kFileVariable);
        COrvexGlobal global;
        global.userDataFolder = QFileInfo(path).path() + QStringLiteral("/");
        global.engineFilePath = QFileInfo(path).path();
        global.engineFileList = path;
        ScriptedPrompts prompts;
        orvextest::heap::startCounting();
        global.openDatabases();
        orvextest::heap::reportPeak();
    }
};

ORVEX_TEST_PROBE(MotorFileMemoryProbe)

// Loading a motor file into the program's motor collection takes at most four times the motor file
// size limit, whatever the file: a file filling the limit with curve points or small motors, and the
// largest files within the counts of motors and points a file may hold.
class TestMotorFileMemory : public QObject
{
    Q_OBJECT
private slots:
    void loadingAFileFullOfPointsStaysWithinFourTimesTheSizeLimit_data()
    {
        orvextest::addMotorFileRows(orvextest::MotorFileRows::PointsAtTheLimit);
    }
    void loadingAFileFullOfPointsStaysWithinFourTimesTheSizeLimit() { verifyLoading(); }
    void loadingAFileFullOfMotorsStaysWithinFourTimesTheSizeLimit_data()
    {
        orvextest::addMotorFileRows(orvextest::MotorFileRows::MotorsAtTheLimit);
    }
    void loadingAFileFullOfMotorsStaysWithinFourTimesTheSizeLimit() { verifyLoading(); }
    void loadingTheLargestCountsStaysWithinFourTimesTheSizeLimit_data()
    {
        orvextest::addMotorFileRows(orvextest::MotorFileRows::MostWithinTheCounts);
    }
    void loadingTheLargestCountsStaysWithinFourTimesTheSizeLimit() { verifyLoading(); }

private:
    static void verifyLoading()
    {
        orvextest::verifyMotorFilePeak(orvextest::scratchDir(QStringLiteral("motor-memory/") + QTest::currentDataTag()),
                                       QStringLiteral("MotorFileMemoryProbe"), QStringLiteral("loadTheMotorFile"),
                                       kFileVariable);
    }
};

ORVEX_TEST(TestMotorFileMemory)
#include "tst_MotorFileMemory.moc"
