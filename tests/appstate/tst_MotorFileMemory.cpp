#include "appstate/COrvexGlobal.h"
#include "common/HeapPeak.h"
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
    void loadingStaysWithinFourTimesTheSizeLimit_data()
    {
        using orvextest::MotorFileKind;
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::newRow("dense points") << int(MotorFileKind::DensePointsAtTheLimit) << "points.eng";
        QTest::newRow("small motors") << int(MotorFileKind::SmallMotorsAtTheLimit) << "motors.eng";
        QTest::newRow("XML points") << int(MotorFileKind::XmlPointsAtTheLimit) << "points.oxe";
        QTest::newRow("XML motors") << int(MotorFileKind::XmlMotorsAtTheLimit) << "motors.oxe";
        QTest::newRow("most points") << int(MotorFileKind::MostPoints) << "most-points.eng";
        QTest::newRow("most motors") << int(MotorFileKind::MostMotors) << "most-motors.eng";
    }
    void loadingStaysWithinFourTimesTheSizeLimit()
    {
        QFETCH(int, kind);
        QFETCH(QString, name);
        if (!orvextest::heap::isCounted())
            QSKIP("This build cannot count the heap.");
        const QString folder = orvextest::scratchDir(QStringLiteral("motor-memory/") + QTest::currentDataTag());
        const QString path = folder + QLatin1Char('/') + name;
        QVERIFY(orvextest::writeMotorFile(path, orvextest::MotorFileKind(kind)) > 0);
        QString output;
        const qint64 peak = orvextest::heap::childPeakBytes(QStringLiteral("MotorFileMemoryProbe"),
                                                            QStringLiteral("loadTheMotorFile"), kFileVariable, path, output);
        QFile::remove(path);
        QVERIFY2(peak >= 0, qPrintable(output));
        qInfo("heap peak: %lld MB", peak >> 20);
        QVERIFY2(peak <= 4 * orvextest::kMotorFileLimitBytes, qPrintable(QStringLiteral("%1 MB").arg(peak >> 20)));
    }
};

ORVEX_TEST(TestMotorFileMemory)
#include "tst_MotorFileMemory.moc"
