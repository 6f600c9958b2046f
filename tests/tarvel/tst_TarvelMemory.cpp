#include "TarvelTestSupport.h"
#include "common/HeapPeak.h"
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
    void openingStaysWithinFourTimesTheSizeLimit_data()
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
    void openingStaysWithinFourTimesTheSizeLimit()
    {
        QFETCH(int, kind);
        QFETCH(QString, name);
        if (!orvextest::heap::isCounted())
            QSKIP("This build cannot count the heap.");
        const QString path = freshDir(QStringLiteral("memory")) + QLatin1Char('/') + name;
        QVERIFY(orvextest::writeMotorFile(path, orvextest::MotorFileKind(kind)) > 0);
        QString output;
        const qint64 peak = orvextest::heap::childPeakBytes(QStringLiteral("TarvelMemoryProbe"),
                                                            QStringLiteral("openTheMotorFile"), kFileVariable, path, output);
        QFile::remove(path);
        QVERIFY2(peak >= 0, qPrintable(output));
        qInfo("heap peak: %lld MB", peak >> 20);
        QVERIFY2(peak <= 4 * orvextest::kMotorFileLimitBytes, qPrintable(QStringLiteral("%1 MB").arg(peak >> 20)));
    }
};

ORVEX_TEST(TestTarvelMemory)
#include "tst_TarvelMemory.moc"
