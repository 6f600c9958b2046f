#include "MergeFixture.h"
#include "common/ScriptedPrompts.h"
#include "common/TestMain.h"
#include "common/WatchedPipe.h"
#include "common/WriteFailure.h"

#include "dbtools/COXDbMerger.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTest>

#include <memory>
#include <random>

#include <sys/stat.h>

namespace {

const QByteArray kTubeHeader = "Mfg,PartNo,Desc,Units,ID,OD,Length,Material,Unused,MassUnits,Mass\n";
const QByteArray kTube = "Acme Rocketry,AR-10,Body tube,in,0.95,1,18,Kraft paper,0,g,0\n";
const QByteArray kLongerTube = "Acme Rocketry,AR-10,Body tube,in,0.95,1,24,Kraft paper,0,g,0\n";
const QByteArray kOtherTube = "Zenith Parts,ZP-3,Wide tube,mm,40,41.6,600,Kraft paper,0,g,0\n";
const QByteArray kNoseHeader =
    "Mfg,PartNo,Desc,Units,Len,Dia,Param,ShoulderLen,ShoulderOD,Wall,Shape,Construction,Material,CG,MassUnits,Mass,"
    "BaseExt\n";
const QByteArray kNose = "Acme Rocketry,NC-1,Ogive nose,in,4,1,0,1,0.95,0.05,1,1,Balsa,0,g,0,0\n";
const QByteArray kWiderNose = "Acme Rocketry,NC-1,Ogive nose,in,4,1.5,0,1,0.95,0.05,1,1,Balsa,0,g,0,0\n";
const QByteArray kMaterialHeader = "Name,DensityUnits,Density,Note,f4,f5,Rocketry,BT,Fin,LL,SC,NC,Chute,Str,Tr,Ring,BH,EB,"
                                   "Sl,TC,f20,f21,f22,f23,f24,f25,f26,FixedType,FixedUnits,FixedValue\n";
// The columns of a material after its name, density and note.
const QByteArray kMaterialTail = ",,,Y,Y,Y,N,N,Y,N,N,Y,Y,Y,Y,Y,N,,,,,,,,None,mm,0";
const QByteArray kBirch = "Birch,g/cm3,0.67,hard" + kMaterialTail + "\n";
const QByteArray kDenseBirch = "Birch,g/cm3,0.71,hard" + kMaterialTail + "\n";
const QByteArray kGraphHeader = "Name,X,Xcolor,Y1,Y1color,Y1style,Y2,Y2color,Y2style,Y3,Y3color,Y3style,Y4,Y4colo"
                                 "r,Y4style,f15,f16,f17,StartCode,StartValue,EndCode,EndValue,SingleGrid\n";
const QByteArray kGraph = "Thrust curve,0,0|0|0,12,1|0|0,0,-1,0|0|0,0,-1,0|0|0,0,-1,0|0|0,0,,,,0,0,0,0,0\n";
const QByteArray kCork = "Cork,g/cm3,0.24,soft" + kMaterialTail + "\n";
// The materials of the parts below.
const QByteArray kPartMaterials = "Kraft paper,g/cm3,0.7,wound" + kMaterialTail + "\n" + "Paper,g/cm3,0.7,thin"
    + kMaterialTail + "\n" + "Balsa,g/cm3,0.16,light" + kMaterialTail + "\n";

// The report line of one file.
// A file's line of the merge report, its name and status as text.
QString reportLine(const QString &file, const QString &kind, const QString &status)
{
    return QStringLiteral("%1 - %2 - <b>%3</b><br>\n").arg(file.toHtmlEscaped(), kind, status.toHtmlEscaped());
}

// The data lines of a database file, header excluded.
QList<QByteArray> records(const QByteArray &bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    lines.removeAll(QByteArray());
    if (!lines.isEmpty())
        lines.removeFirst();
    return lines;
}

// Bytes no database holds: 10 KB drawn from a seeded generator.
QByteArray garbage(unsigned seed)
{
    std::mt19937 generator(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    QByteArray bytes(10 * 1024, '\0');
    for (char &c : bytes)
        c = char(byte(generator));
    return bytes;
}

// The header and a record of the shipped material file.
const QByteArray kShippedMaterials =
    "Name,Units,Density,,,,Rocketry,BodyTube,FinSet,LaunchLug,ShockCord,NoseCone,Parachute,Streamer,Transition,Ring,"
    "Bulkhead,EngineBlock,Sleeve,TubeCoupler,,,,,,,,FixedDimension,FixedUnits,FixedValue\n"
    "ABS plastic,kg/m3,1050,,,,Y,Y,Y,N,N,Y,N,N,Y,Y,Y,Y,Y,N,,,,,,,,None,mm,0\n"
    "Balsa,kg/m3,160,,,,Y,N,Y,N,N,Y,N,N,Y,Y,Y,Y,Y,N,,,,,,,,None,mm,0\n";

const QString kAbortedText = "<b>The merge operation was aborted at your request.<br>The reported results are "
                             "incomplete.</b><br>\n</p>";
const QString kCompletedText = "The merge operation completed without errors.<br>\n</p>";

// A merger beside which another program merges the same delivered files, once, while this one asks
// about its first record.
class MergerBesideAnother : public COXDbMerger
{
public:
    bool askReplace(bool material, bool exists, bool same) override
    {
        if (!m_otherMerged) {
            m_otherMerged = true;
            COXDbMerger other;
            other.mergeImportFiles(false);
        }
        return COXDbMerger::askReplace(material, exists, same);
    }

private:
    bool m_otherMerged = false;
};

} // namespace

// The merge of delivered database files into the user's files, its question and its report.
class TestCOXDbMerger : public QObject
{
    Q_OBJECT
private slots:
    void theEighteenFilesInTheirOrder()
    {
        MergeFixture f;
        COXDbMerger merger;
        merger.buildFileList();
        const QStringList names = {"MATERIAL.CSV", "BTDATA.CSV", "NCDATA.CSV", "TRDATA.CSV", "LLDATA.CSV",
                                   "CRDATA.CSV",   "PCDATA.CSV", "FSDATA.CSV", "CFDATA.CSV", "MODATA.CSV",
                                   "STDATA.CSV",   "BHDATA.CSV", "EBDATA.CSV", "SLDATA.CSV", "TCDATA.CSV",
                                   "TFDATA.CSV",   "RTDATA.CSV", "GRAPHS.CSV"};
        QCOMPARE(merger.targetPaths().size(), names.size());
        for (int i = 0; i < names.size(); ++i) {
            QCOMPARE(merger.targetPaths().at(i), f.home.path() + "/Data/" + names.at(i));
            QCOMPARE(merger.sourcePaths().at(i), f.home.path() + "/DataImport/" + names.at(i));
        }
    }

    void foldersResolveAgainstTheUserDataFolder_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("folder");
        QTest::newRow("empty") << "" << "<home>/DataImport/";
        QTest::newRow("relative") << "./Delivered" << "<home>/Delivered/";
        QTest::newRow("absolute") << "/srv/parts" << "/srv/parts/";
        QTest::newRow("with slash") << "/srv/parts/" << "/srv/parts/";
    }
    void foldersResolveAgainstTheUserDataFolder()
    {
        QFETCH(QString, setting);
        QFETCH(QString, folder);
        MergeFixture f;
        COXDbMerger merger;
        merger.setFolders(setting, "");
        merger.buildFileList();
        QCOMPARE(merger.sourcePaths().first(), QString(folder).replace("<home>", f.home.path()) + "MATERIAL.CSV");
        QCOMPARE(merger.targetPaths().first(), f.home.path() + "/Data/MATERIAL.CSV");
    }

    // A delivered file without a user's file becomes the user's file: copied by the import, moved at
    // start-up; no record counts.
    void aMissingTargetIsFilledFromTheDeliveredFile_data()
    {
        QTest::addColumn<bool>("removeSource");
        QTest::newRow("import: copied") << false;
        QTest::newRow("start-up: moved") << true;
    }
    void aMissingTargetIsFilledFromTheDeliveredFile()
    {
        QFETCH(bool, removeSource);
        MergeFixture f;
        const QByteArray delivered = kTubeHeader + kTube;
        f.deliver("BTDATA.CSV", delivered);
        COXDbMerger merger;
        QVERIFY(merger.mergeImportFiles(removeSource));
        QCOMPARE(f.read("BTDATA.CSV"), delivered);
        QCOMPARE(f.delivered("BTDATA.CSV"), removeSource ? QByteArray("<missing>") : delivered);
        QCOMPARE(merger.addedCounts().at(1), 0);
        QCOMPARE(merger.changedCounts().at(1), 0);
    }

    void aNewRecordIsAppendedAnIdenticalOneSkipped()
    {
        MergeFixture f;
        const QByteArray target = kTubeHeader + kTube;
        f.write("BTDATA.CSV", target);
        f.deliver("BTDATA.CSV", kTubeHeader + "Acme Rocketry,AR-10,Other text,in,0.95,1.0,18.0004,Kraft paper,0,g,0\n" + kOtherTube);
        MergeQuestionAnswerer answers({});
        COXDbMerger merger;
        QVERIFY(merger.mergeImportFiles(false));
        QCOMPARE(answers.questions, QStringList());
        QCOMPARE(f.read("BTDATA.CSV"), target + kOtherTube);
        QCOMPARE(merger.addedCounts().at(1), 1);
        QCOMPARE(merger.changedCounts().at(1), 0);
    }

    // Numbers are equal when their thousandths round (half up) to the same integer: 1000.1 and 1000.4
    // give 1000, 1000.6 gives 1001.
    void numbersCompareToAThousandth_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("added");
        QTest::newRow("1.0001 and 1.0004 match") << "1.0001" << "1.0004" << 0;
        QTest::newRow("1.0004 and 1.0006 differ") << "1.0004" << "1.0006" << 1;
        QTest::newRow("2.4995 and 2.5004 match") << "2.4995" << "2.5004" << 0;
        QTest::newRow("text differs only in case") << "ar-10" << "AR-10" << 0;
        QTest::newRow("text differs only in case, beyond ASCII") << "Ørn-ä1" << "øRN-Ä1" << 0;
        QTest::newRow("text differs") << "AR-10" << "AR-1O" << 1;
    }
    void numbersCompareToAThousandth()
    {
        QFETCH(QString, target);
        QFETCH(QString, source);
        QFETCH(int, added);
        MergeFixture f;
        f.write("BTDATA.CSV", kTubeHeader + QString("Acme Rocketry,%1,Tube,in,0.95,1,18,Kraft paper,0,g,0\n").arg(target).toUtf8());
        f.deliver("BTDATA.CSV", kTubeHeader + QString("Acme Rocketry,%1,Tube,in,0.95,1,18,Kraft paper,0,g,0\n").arg(source).toUtf8());
        MergeQuestionAnswerer answers({});
        COXDbMerger merger;
        QVERIFY(merger.mergeImportFiles(false));
        QCOMPARE(merger.addedCounts().at(1), added);
        QCOMPARE(records(f.read("BTDATA.CSV")).size(), 1 + added);
        QCOMPARE(answers.questions, QStringList());
    }

    // A renamed column takes the source's name and its values; the matched record is rewritten and
    // counted as changed, without a question when the rest is equal. An empty delivered field of the
    // renamed column leaves the user's value.
    void aRenamedColumnIsCarriedOver_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<int>("questions");
        QTest::addColumn<QByteArray>("merged"); // the user's record after the merge
        QTest::newRow("same record") << QByteArray("Acme Rocketry,AR-10,Body tube,in,0.95,1,18,Kraft paper,0,g,0\n") << 0
                                     << kTube;
        const QByteArray spiral = "Acme Rocketry,AR-10,Body tube,in,0.95,1,18,Spiral kraft,0,g,0\n";
        QTest::newRow("changed record, answered No") << spiral << 1 << spiral;
        QTest::newRow("the renamed column empty")
            << QByteArray("Acme Rocketry,AR-10,Body tube,in,0.95,1,18,,0,g,0\n") << 0 << kTube;
    }
    void aRenamedColumnIsCarriedOver()
    {
        QFETCH(QByteArray, source);
        QFETCH(int, questions);
        QFETCH(QByteArray, merged);
        MergeFixture f;
        f.write("BTDATA.CSV", kTubeHeader + kTube);
        f.deliver("BTDATA.CSV", "Mfg,PartNo,Desc,Units,ID,OD,Length,TubeMaterial,Unused,MassUnits,Mass\n" + source);
        MergeQuestionAnswerer answers({"no"});
        COXDbMerger merger;
        QVERIFY(merger.mergeImportFiles(false));
        QCOMPARE(answers.questions.size(), questions);
        QCOMPARE(f.read("BTDATA.CSV"), "Mfg,PartNo,Desc,Units,ID,OD,Length,TubeMaterial,Unused,MassUnits,Mass\n" + merged);
        QCOMPARE(merger.changedCounts().at(1), 1);
        QCOMPARE(merger.addedCounts().at(1), 0);
    }

    void aShorterSourceHeaderKeepsTheTargetsFurtherNames()
    {
        MergeFixture f;
        f.write("BTDATA.CSV", kTubeHeader + kTube);
        f.deliver("BTDATA.CSV", "Mfg,PartNo,Description,Units,ID,OD\n");
        COXDbMerger merger;
        QVERIFY(merger.mergeImportFiles(false));
        QCOMPARE(f.read("BTDATA.CSV"), "Mfg,PartNo,Description,Units,ID,OD,Length,Material,Unused,MassUnits,Mass\n" + kTube);
    }

    // A delivered file of fewer columns fits when it only updates records the user has: a replaced one
    // keeps the user's fields beyond them, and a part equal in every column both have is skipped.
    void aDeliveredFileOfFewerColumnsReplacesOnlyThose()
    {
        MergeFixture f;
        f.write("MATERIAL.CSV", kMaterialHeader + kBirch);
        f.write("BTDATA.CSV", kTubeHeader + kTube);
        f.deliver("MATERIAL.CSV", "Name,DensityUnits,Density\nBirch,g/cm3,0.71\n");
        f.deliver("BTDATA.CSV", "Mfg,PartNo,Desc,Units,ID,OD,Length\nAcme Rocketry,AR-10,Body tube,in,0.95,1,18\n");
        MergeQuestionAnswerer answers({"yes"});
        COXDbMerger merger;
        QVERIFY(merger.mergeImportFiles(false));
        QCOMPARE(answers.questions.size(), 1);
        QCOMPARE(f.read("MATERIAL.CSV"), kMaterialHeader + "Birch,g/cm3,0.71,hard" + kMaterialTail + "\n");
        QCOMPARE(f.read("BTDATA.CSV"), kTubeHeader + kTube);
        QCOMPARE(merger.changedCounts().at(1), 0);
    }

    // A merge that changes nothing leaves the user's file alone: no rewrite, no backup.
    void aMergeWithoutChangesWritesNothing()
    {
        MergeFixture f;
        const QByteArray lugs = "Mfg,PartNo,Desc,Units,ID,OD,Length,Material,CG,MassUnits,Mass\nAcme Rocketry,LL-1,Lug,in,0.13,0.16,2,Paper,0,g,0\n";
        f.write("LLDATA.CSV", lugs);
        f.deliver("LLDATA.CSV", lugs);
        const QDateTime written(QDate(2021, 3, 4), QTime(5, 6, 7), Qt::UTC);
        QVERIFY(f.setModified("LLDATA.CSV", written));
        COXDbMerger merger;
        QVERIFY(merger.mergeImportFiles(false));
        const QString report = merger.mergeResultsHtml();
        QVERIFY2(report.contains(reportLine("LLDATA.CSV", "Launch lug", "No changes")), qPrintable(report));
        QCOMPARE(f.read("LLDATA.CSV"), lugs);
        QCOMPARE(QFileInfo(f.path("LLDATA.CSV")).lastModified(), written);
        QCOMPARE(QDir(f.home.path() + "/Data").entryList({"LLDATA.*"}, QDir::Files), QStringList{"LLDATA.CSV"});
    }

    // "^Acme" without case: the parts records of any Acme spelling at the start; materials and graphs
    // are not filtered.
    void theManufacturerFilterAppliesToPartsFilesOnly()
    {
        MergeFixture f;
        f.write("MATERIAL.CSV", kMaterialHeader + kBirch + kPartMaterials);
        f.write("BTDATA.CSV", kTubeHeader);
        f.write("GRAPHS.CSV", kGraphHeader);
        f.deliver("MATERIAL.CSV", kMaterialHeader + kCork);
        f.deliver("BTDATA.CSV", kTubeHeader + "ACME Rocketry,AR-1,Tube,in,1,1.1,18,Paper,0,g,0\n"
                                              "Zenith Acme,ZA-1,Tube,in,1,1.1,18,Paper,0,g,0\n"
                                              "acme kits,AK-1,Tube,in,1,1.1,18,Paper,0,g,0\n");
        f.deliver("GRAPHS.CSV", kGraphHeader + kGraph);
        COXDbMerger merger;
        merger.setManufacturerFilter("^Acme", false);
        QVERIFY(merger.mergeImportFiles(false));
        QCOMPARE(records(f.read("BTDATA.CSV")),
                 (QList<QByteArray>{"ACME Rocketry,AR-1,Tube,in,1,1.1,18,Paper,0,g,0", "acme kits,AK-1,Tube,in,1,1.1,18,Paper,0,g,0"}));
        QCOMPARE(f.read("MATERIAL.CSV"), kMaterialHeader + kBirch + kPartMaterials + kCork);
        QCOMPARE(f.read("GRAPHS.CSV"), kGraphHeader + kGraph);
    }

    void onlyNewMaterialsNeverChangesAnExistingOne()
    {
        MergeFixture f;
        f.write("MATERIAL.CSV", kMaterialHeader + kBirch);
        f.deliver("MATERIAL.CSV", kMaterialHeader + kDenseBirch + kCork);
        MergeQuestionAnswerer answers({"yes"});
        COXDbMerger merger;
        merger.setOnlyNewRecords(true);
        QVERIFY(merger.mergeImportFiles(false));
        QCOMPARE(answers.questions, QStringList());
        QCOMPARE(f.read("MATERIAL.CSV"), kMaterialHeader + kBirch + kCork);
    }

    void aChangedMaterialIsOfferedByName()
    {
        MergeFixture f;
        f.write("MATERIAL.CSV", kMaterialHeader + kBirch);
        f.deliver("MATERIAL.CSV", kMaterialHeader + kDenseBirch);
        MergeQuestionAnswerer answers({"yes"}, "merge-question");
        COXDbMerger merger;
        QVERIFY(merger.mergeImportFiles(false));
        QCOMPARE(answers.questions,
                 QStringList{"Do you wish to replace the (Birch) entry in your Materials database with the newly "
                             "installed entry?"});
        QCOMPARE(answers.fileNames, QStringList{f.path("MATERIAL.CSV")});
        QCOMPARE(f.read("MATERIAL.CSV"), kMaterialHeader + kDenseBirch);
        QCOMPARE(merger.changedCounts().at(0), 1);
    }

    // A name from the files is shown as written in the question, whatever markup it begins with.
    void aMaterialNameIsAskedAboutAsWritten_data()
    {
        QTest::addColumn<QString>("name");
        for (const markuptexts::MarkupText &markup : markuptexts::markupTexts())
            QTest::addRow("%s", markup.name) << markup.text;
    }
    void aMaterialNameIsAskedAboutAsWritten()
    {
        QFETCH(QString, name);
        MergeFixture f;
        f.write("MATERIAL.CSV", kMaterialHeader + name.toUtf8() + kBirch.mid(5));
        f.deliver("MATERIAL.CSV", kMaterialHeader + name.toUtf8() + kDenseBirch.mid(5));
        const QString screenshot = QStringLiteral("merge-question-%1").arg(QTest::currentDataTag());
        MergeQuestionAnswerer answers({"no"}, QString(screenshot).replace(' ', '-'));
        COXDbMerger merger;
        QVERIFY(merger.mergeImportFiles(false));
        QCOMPARE(answers.questions, QStringList{"Do you wish to replace the (" + name + ") entry in your Materials "
                                                "database with the newly installed entry?"});
        QCOMPARE(answers.richTexts, QList<bool>{false});
        QCOMPARE(answers.redPixels, QList<int>{0});
    }

    void yesToAllAsksNoMore()
    {
        MergeFixture f;
        f.write("BTDATA.CSV", kTubeHeader + kTube + "Acme Rocketry,AR-20,Tube,in,2,2.1,18,Paper,0,g,0\n");
        f.write("NCDATA.CSV", kNoseHeader + kNose);
        f.deliver("BTDATA.CSV", kTubeHeader + kLongerTube + "Acme Rocketry,AR-20,Tube,in,2,2.1,30,Paper,0,g,0\n");
        f.deliver("NCDATA.CSV", kNoseHeader + kWiderNose);
        MergeQuestionAnswerer answers({"yesAll"});
        COXDbMerger merger;
        QVERIFY(merger.mergeImportFiles(false));
        QCOMPARE(answers.questions.size(), 1);
        QCOMPARE(f.read("BTDATA.CSV"), kTubeHeader + kLongerTube + "Acme Rocketry,AR-20,Tube,in,2,2.1,30,Paper,0,g,0\n");
        QCOMPARE(f.read("NCDATA.CSV"), kNoseHeader + kWiderNose);
        QCOMPARE(merger.changedCounts().mid(0, 3), (QVector<int>{0, 2, 1}));
        QVERIFY(merger.mergeResultsHtml().endsWith(kCompletedText));
    }

    // "No to all" in the third file: its new records are still appended, the later files stay as they
    // were, the report says the merge was aborted and the start-up update is switched off.
    void noToAllInTheThirdFileStopsTheMerge()
    {
        MergeFixture f;
        f.global.enableAutoDatabaseUpdate = true;
        f.write("MATERIAL.CSV", kMaterialHeader + kBirch + kPartMaterials);
        f.write("BTDATA.CSV", kTubeHeader + kTube);
        f.write("NCDATA.CSV", kNoseHeader + kNose);
        const QByteArray transitions = "Mfg,PartNo,Desc\nAcme Rocketry,TR-1,Reducer\n";
        f.write("TRDATA.CSV", transitions);
        f.deliver("MATERIAL.CSV", kMaterialHeader + kDenseBirch);
        f.deliver("BTDATA.CSV", kTubeHeader + kLongerTube);
        f.deliver("NCDATA.CSV", kNoseHeader + kWiderNose + "Acme Rocketry,NC-2,Cone,in,3,1,0,1,0.95,0.05,1,1,Balsa,0,g,0,0\n");
        f.deliver("TRDATA.CSV", "Mfg,PartNo,Desc\nAcme Rocketry,TR-2,Reducer\n");
        f.deliver("GRAPHS.CSV", kGraphHeader + kGraph);
        MergeQuestionAnswerer answers({"no", "no", "noAll"});
        COXDbMerger merger;
        QVERIFY(merger.mergeImportFiles(true));
        QCOMPARE(answers.questions.size(), 3);
        QCOMPARE(f.read("NCDATA.CSV"), kNoseHeader + kNose + "Acme Rocketry,NC-2,Cone,in,3,1,0,1,0.95,0.05,1,1,Balsa,0,g,0,0\n");
        QCOMPARE(f.read("TRDATA.CSV"), transitions);
        QCOMPARE(f.read("GRAPHS.CSV"), QByteArray("<missing>"));
        QVERIFY(merger.aborted());
        QVERIFY(!f.global.enableAutoDatabaseUpdate);
        const QString report = merger.mergeResultsHtml();
        QVERIFY2(report.endsWith(kAbortedText), qPrintable(report));
        QVERIFY(report.contains(reportLine("TRDATA.CSV", "Transition", "No changes")));
        // An aborted merge removes no delivered file.
        QCOMPARE(f.delivered("TRDATA.CSV"), QByteArray("Mfg,PartNo,Desc\nAcme Rocketry,TR-2,Reducer\n"));
    }

    // Escape answers No, even after an earlier Yes.
    void escapeAfterAYesKeepsTheRecord()
    {
        MergeFixture f;
        f.write("BTDATA.CSV", kTubeHeader + kTube + "Acme Rocketry,AR-20,Tube,in,2,2.1,18,Paper,0,g,0\n");
        f.deliver("BTDATA.CSV", kTubeHeader + kLongerTube + "Acme Rocketry,AR-20,Tube,in,2,2.1,30,Paper,0,g,0\n");
        MergeQuestionAnswerer answers({"yes", "escape"});
        COXDbMerger merger;
        QVERIFY(merger.mergeImportFiles(false));
        QCOMPARE(answers.questions.size(), 2);
        QCOMPARE(f.read("BTDATA.CSV"), kTubeHeader + kLongerTube + "Acme Rocketry,AR-20,Tube,in,2,2.1,18,Paper,0,g,0\n");
        QCOMPARE(merger.changedCounts().at(1), 1);
    }

    // Cancel answers No for the rest of the current file, whose new records are still appended, and
    // stops the merge before the next file; the start-up update stays on.
    void cancelKeepsAppendingTheFileAndStopsBeforeTheNext()
    {
        MergeFixture f;
        f.global.enableAutoDatabaseUpdate = true;
        const QByteArray wideTube = "Zenith Parts,ZP-3,Wide tube,mm,40,41.6,600,Kraft paper,0,g,0\n";
        const QByteArray widerTube = "Zenith Parts,ZP-3,Wide tube,mm,40,41.6,900,Kraft paper,0,g,0\n";
        f.write("BTDATA.CSV", kTubeHeader + kTube + wideTube);
        f.deliver("BTDATA.CSV", kTubeHeader + kLongerTube + "Acme Rocketry,AR-30,Tube,in,3,3.1,18,Paper,0,g,0\n" + widerTube
                                    + "Acme Rocketry,AR-40,Tube,in,4,4.1,18,Paper,0,g,0\n");
        f.deliver("NCDATA.CSV", kNoseHeader + kNose);
        MergeQuestionAnswerer answers({"cancel", "yes"});
        COXDbMerger merger;
        QVERIFY(merger.mergeImportFiles(false));
        QCOMPARE(answers.questions.size(), 1);
        QCOMPARE(f.read("BTDATA.CSV"), kTubeHeader + kTube + wideTube + "Acme Rocketry,AR-30,Tube,in,3,3.1,18,Paper,0,g,0\n"
                                           + "Acme Rocketry,AR-40,Tube,in,4,4.1,18,Paper,0,g,0\n");
        QCOMPARE(merger.addedCounts().at(1), 2);
        QCOMPARE(merger.changedCounts().at(1), 0);
        QCOMPARE(f.read("NCDATA.CSV"), QByteArray("<missing>"));
        QVERIFY(merger.mergeResultsHtml().endsWith(kAbortedText));
        QVERIFY(f.global.enableAutoDatabaseUpdate);
    }

    // Abort stops the file at the next record; the records merged before it are written.
    void abortImportIsReportedAsAborted()
    {
        MergeFixture f;
        f.write("BTDATA.CSV", kTubeHeader + kTube);
        f.deliver("BTDATA.CSV", kTubeHeader + kOtherTube + kLongerTube + "Acme Rocketry,AR-30,Tube,in,3,3.1,18,Paper,0,g,0\n");
        f.deliver("NCDATA.CSV", kNoseHeader + kNose);
        MergeQuestionAnswerer answers({"abort"});
        COXDbMerger merger;
        QVERIFY(!merger.mergeImportFiles(true));
        QCOMPARE(f.read("BTDATA.CSV"), kTubeHeader + kTube + kOtherTube);
        QCOMPARE(merger.addedCounts().at(1), 1);
        QCOMPARE(f.read("NCDATA.CSV"), QByteArray("<missing>"));
        QVERIFY(merger.aborted());
        QVERIFY(merger.mergeResultsHtml().endsWith(kAbortedText));
        QCOMPARE(f.delivered("NCDATA.CSV"), kNoseHeader + kNose);
    }

    // The four status texts, in the files' order, and the closing text of a clean merge.
    void theReportGivesEachFilesCounts()
    {
        MergeFixture f;
        f.write("MATERIAL.CSV", kMaterialHeader + kBirch + kPartMaterials);
        f.write("BTDATA.CSV", kTubeHeader + kTube);
        f.write("NCDATA.CSV", kNoseHeader + kNose);
        f.write("TRDATA.CSV", "Mfg,PartNo,Desc,Len\nAcme Rocketry,TR-1,Reducer,2\n");
        f.deliver("MATERIAL.CSV", kMaterialHeader + kBirch + kCork);
        f.deliver("BTDATA.CSV", kTubeHeader + kLongerTube);
        f.deliver("NCDATA.CSV", kNoseHeader + kWiderNose + "Acme Rocketry,NC-2,Cone,in,3,1,0,1,0.95,0.05,1,1,Balsa,0,g,0,0\n"
                                                         "Acme Rocketry,NC-3,Cone,in,5,1,0,1,0.95,0.05,1,1,Balsa,0,g,0,0\n");
        f.deliver("TRDATA.CSV", "Mfg,PartNo,Desc,Len\nAcme Rocketry,TR-1,Reducer,2\n");
        MergeQuestionAnswerer answers({"yes", "yes"});
        COXDbMerger merger;
        QVERIFY(merger.mergeImportFiles(false));
        QString expected = "<h1>Database merge results</h1>\n<p>";
        expected += reportLine("MATERIAL.CSV", "Material", "1 record(s) added, no records changed.");
        expected += reportLine("BTDATA.CSV", "Body tube", "No records added, 1 record(s) changed.");
        expected += reportLine("NCDATA.CSV", "Nose cone", "2 record(s) added, 1 record(s) changed.");
        expected += reportLine("TRDATA.CSV", "Transition", "No changes");
        const char *const rest[][2] = {{"LLDATA.CSV", "Launch lug"},  {"CRDATA.CSV", "Ring"},
                                       {"PCDATA.CSV", "Parachute"},   {"FSDATA.CSV", "Fin"},
                                       {"CFDATA.CSV", "Freeform fin"}, {"MODATA.CSV", "Mass object"},
                                       {"STDATA.CSV", "Streamer"},    {"BHDATA.CSV", "Bulkhead"},
                                       {"EBDATA.CSV", "Engine block"}, {"SLDATA.CSV", "Sleeve"},
                                       {"TCDATA.CSV", "Tube coupler"}, {"TFDATA.CSV", "Tube fin"},
                                       {"RTDATA.CSV", "Ring tail"},   {"GRAPHS.CSV", "Graph types"}};
        for (const auto &file : rest)
            expected += reportLine(file[0], file[1], "No changes");
        expected += "<br>" + kCompletedText;
        QCOMPARE(merger.mergeResultsHtml(), expected);
    }

    // The user's file is backed up once, before its merge starts, and rewritten once when it ends: the
    // backup holds the file as it was before the merge.
    void theBackupHoldsTheFileAsItWasBeforeTheMerge()
    {
        MergeFixture f;
        const QByteArray secondTube = "Acme Rocketry,AR-20,Tube,in,2,2.1,18,Paper,0,g,0\n";
        const QByteArray thirdTube = "Acme Rocketry,AR-30,Tube,in,3,3.1,18,Paper,0,g,0\n";
        const QByteArray before = kTubeHeader + kTube + secondTube;
        f.write("BTDATA.CSV", before);
        f.write("BTDATA.BAK", "An older backup\n");
        f.deliver("BTDATA.CSV", kTubeHeader + kLongerTube + kOtherTube + thirdTube);
        MergeQuestionAnswerer answers({"yes"});
        COXDbMerger merger;
        QVERIFY(merger.mergeImportFiles(false));
        QCOMPARE(f.read("BTDATA.CSV"), kTubeHeader + kLongerTube + secondTube + kOtherTube + thirdTube);
        QCOMPARE(f.read("BTDATA.BAK"), before);
        QCOMPARE(QDir(f.home.path() + "/Data").entryList({"BTDATA.*"}, QDir::Files),
                 QStringList({"BTDATA.BAK", "BTDATA.CSV"}));
    }

    // A user's file made read-only is not merged into, also as root: it and its backup stay as they
    // were, and the message names the file and says why.
    void aReadOnlyFileKeepsItsBackup()
    {
        MergeFixture f;
        const QByteArray before = kTubeHeader + kTube;
        f.write("BTDATA.CSV", before);
        f.write("BTDATA.BAK", "An older backup\n");
        QCOMPARE(::chmod(QFile::encodeName(f.path("BTDATA.CSV")).constData(), 0444), 0);
        f.deliver("BTDATA.CSV", kTubeHeader + kTube + kOtherTube);
        ScriptedPrompts prompts;
        COXDbMerger merger;
        merger.mergeImportFiles(false);
        QCOMPARE(f.read("BTDATA.CSV"), before);
        QCOMPARE(f.read("BTDATA.BAK"), QByteArray("An older backup\n"));
        QCOMPARE(prompts.texts("message"),
                 QStringList{QStringLiteral("Database write failure on: %1\nPermission denied: the file is read-only")
                                 .arg(f.path("BTDATA.CSV"))});
        QCOMPARE(QDir(f.home.path() + "/Data").entryList({"BTDATA.*"}, QDir::Files),
                 QStringList({"BTDATA.BAK", "BTDATA.CSV"}));
    }

    // A user's file read as Latin-1 is written back in Latin-1: its records keep their bytes, and a
    // delivered one, UTF-8 in its own file, is added in Latin-1.
    void aLatin1FileStaysLatin1()
    {
        MergeFixture f;
        const QByteArray user = kTubeHeader + "Soci\xE9t\xE9 Nord,SN-1,Tube \xE0 fentes,mm,20,21,300,Kraft paper,0,g,1\n";
        f.write("BTDATA.CSV", user);
        f.deliver("BTDATA.CSV", kTubeHeader + "Soci\xC3\xA9t\xC3\xA9 Nord,SN-2,Tube,mm,30,31,300,Kraft paper,0,g,1\n");
        COXDbMerger merger;
        QVERIFY(merger.mergeImportFiles(false));
        QCOMPARE(f.read("BTDATA.CSV"), user + "Soci\xE9t\xE9 Nord,SN-2,Tube,mm,30,31,300,Kraft paper,0,g,1\n");
        QCOMPARE(f.read("BTDATA.BAK"), user);
    }

    // Two programs started at once merge the same delivered files: each record is in the user's file
    // once, and the backup is the user's file before the first merge, not the file the other wrote.
    void twoMergesAtOnceKeepTheBackupOfTheFirst()
    {
        MergeFixture f;
        const QByteArray thirdTube = "Acme Rocketry,AR-30,Tube,in,3,3.1,18,Kraft paper,0,g,0\n";
        const QByteArray before = kTubeHeader + kTube;
        f.write("BTDATA.CSV", before);
        f.deliver("BTDATA.CSV", kTubeHeader + kOtherTube + thirdTube);
        MergerBesideAnother merger;
        QVERIFY(merger.mergeImportFiles(false));
        QCOMPARE(f.read("BTDATA.CSV"), kTubeHeader + kTube + kOtherTube + thirdTube);
        QCOMPARE(f.read("BTDATA.BAK"), before);
        QCOMPARE(merger.addedCounts().at(1), 0);
    }

    // A delivered record that updates the user's leaves the user's value where its field is empty,
    // matches the user's record by its keys as they are stored (blanks around them are none), and is
    // refused, with its file, when the record it would leave describes no part. A delivered part must
    // name a material of the user's catalogue, or one delivered with it.
    void aDeliveredRecordUpdatesOnlyWhatItGives_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<QByteArray>("delivered");
        QTest::addColumn<QByteArray>("deliveredMaterials"); // empty: none
        QTest::addColumn<QByteArray>("merged");             // the user's file after the merge
        QTest::addColumn<QString>("reason");                // empty: merged
        const QByteArray abs = "ABS plastic,kg/m3,1050,hard" + kMaterialTail + "\n";
        const QByteArray materials = kMaterialHeader + abs + kPartMaterials;
        const QByteArray user = kTubeHeader + "Tindall Aero,TA-564,Airframe,mm,54,56.4,610,Kraft paper,0,g,30\n";
        const QString unobtainium = "line 2, column \"Material\" names the material \"Unobtainium\", which no material "
                                    "catalogue holds";
        QTest::newRow("an empty density leaves the user's")
            << "MATERIAL.CSV" << materials << kMaterialHeader + "ABS plastic,kg/m3,,tough" + kMaterialTail + "\n"
            << QByteArray() << QByteArray(materials).replace("1050,hard", "1050,tough") << QString();
        QTest::newRow("an empty length leaves the user's")
            << "BTDATA.CSV" << user << kTubeHeader + "Tindall Aero,TA-564,Airframe tube,mm,54,56.4,,Kraft paper,0,g,35\n"
            << QByteArray() << kTubeHeader + "Tindall Aero,TA-564,Airframe tube,mm,54,56.4,610,Kraft paper,0,g,35\n"
            << QString();
        QTest::newRow("an empty ID leaves the user's")
            << "BTDATA.CSV" << user << kTubeHeader + "Tindall Aero,TA-564,Airframe,mm,,56.4,762,Kraft paper,0,g,30\n"
            << QByteArray() << QByteArray(user).replace(",610,", ",762,") << QString();
        QTest::newRow("nothing but empty fields changes nothing")
            << "BTDATA.CSV" << user << kTubeHeader + "Tindall Aero,TA-564,,mm,,,,,,,\n" << QByteArray() << user
            << QString();
        QTest::newRow("an ID above the user's OD is refused")
            << "BTDATA.CSV" << user << kTubeHeader + "Tindall Aero,TA-564,Airframe,mm,99,,610,Kraft paper,0,g,30\n"
            << QByteArray() << user << "line 2, column \"OD\" is not above column \"ID\"";
        QTest::newRow("a key with blanks around it updates the user's record")
            << "BTDATA.CSV" << user << kTubeHeader + "Tindall Aero ,TA-564 ,Airframe,mm,54,56.4,762,Kraft paper,0,g,30\n"
            << QByteArray() << QByteArray(user).replace(",610,", ",762,") << QString();
        QTest::newRow("a new part of a material no catalogue holds is refused")
            << "BTDATA.CSV" << user << kTubeHeader + "Tindall Aero,TA-380,Tube,mm,36,38,500,Unobtainium,0,g,20\n"
            << QByteArray() << user << unobtainium;
        QTest::newRow("a part changed to a material no catalogue holds is refused")
            << "BTDATA.CSV" << user << kTubeHeader + "Tindall Aero,TA-564,Airframe,mm,54,56.4,610,Unobtainium,0,g,30\n"
            << QByteArray() << user << unobtainium;
        const QByteArray newTube = "Tindall Aero,TA-380,Tube,mm,36,38,500,Unobtainium,0,g,20\n";
        QTest::newRow("a new part of a material delivered with it is merged")
            << "BTDATA.CSV" << user << kTubeHeader + newTube
            << kMaterialHeader + "Unobtainium,g/cm3,2,rare" + kMaterialTail + "\n" << user + newTube << QString();
        QTest::newRow("a new part of a material refused with its file is refused")
            << "BTDATA.CSV" << user << kTubeHeader + newTube
            << kMaterialHeader + "Unobtainium,g/cm3,0,rare" + kMaterialTail + "\n" << user << unobtainium;
        // A kind the grid shows no columns of names its material all the same.
        const QByteArray finHeader = "Mfg,PartNo,Description,Units,Root,Tip,Span,Sweep,Thickness,Reserved,Edge,"
                                     "Material,PointCount,P1,P2,P3\n";
        const QByteArray userFins = finHeader + "Tindall Aero,TA-F1,Swept fin,mm,60,30,45,30,3,0,2,Balsa,3,0|0,60|45,60|0\n";
        QTest::newRow("a new custom fin set of a material no catalogue holds is refused")
            << "CFDATA.CSV" << userFins
            << finHeader + "Tindall Aero,TA-F2,Clipped fin,mm,70,35,50,35,3,0,2,Unobtainium,3,0|0,70|50,70|0\n"
            << QByteArray() << userFins << unobtainium;
    }
    void aDeliveredRecordUpdatesOnlyWhatItGives()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, user);
        QFETCH(QByteArray, delivered);
        QFETCH(QByteArray, deliveredMaterials);
        QFETCH(QByteArray, merged);
        QFETCH(QString, reason);
        MergeFixture f;
        f.write("MATERIAL.CSV", kMaterialHeader + "ABS plastic,kg/m3,1050,hard" + kMaterialTail + "\n" + kPartMaterials);
        f.write(name, user);
        f.deliver(name, delivered);
        if (!deliveredMaterials.isEmpty())
            f.deliver("MATERIAL.CSV", deliveredMaterials);
        ScriptedPrompts prompts;
        MergeQuestionAnswerer answers({"yes"});
        COXDbMerger merger;
        QVERIFY(merger.mergeImportFiles(false));
        QCOMPARE(f.read(name), merged);
        const int file = merger.targetPaths().indexOf(f.path(name));
        const QString report = merger.mergeResultsHtml();
        if (!reason.isEmpty())
            QVERIFY2(report.contains(reportLine(name, merger.displayNames().at(file), "Refused: " + reason)),
                     qPrintable(report));
        else
            QVERIFY2(!report.contains("Refused"), qPrintable(report));
        // A question only for a record that changes.
        QCOMPARE(answers.questions.size(), reason.isEmpty() && merged != user && !merged.startsWith(user) ? 1 : 0);
        QCOMPARE(prompts.texts("message"), QStringList());
    }

    // A merge writes no catalogue past a bound, records or bytes, that the grid would then refuse: the
    // user's file as it would be written is checked, records updated with longer texts included. A
    // delivered file that would pass a bound is refused and named, and the user's file stays as it
    // was (with its start-up merge, the delivered file too); one that reaches the bound is merged.
    void aMergeWritesNoCatalogueBeyondItsBytes_data()
    {
        QTest::addColumn<QString>("delivered"); // "update": the first tube 24 long; "add": a tube more
        QTest::addColumn<int>("description");   // letters of the delivered tube's description
        QTest::addColumn<int>("written");       // bytes of the user's file written; 0: refused
        QTest::addColumn<QString>("reason");
        const int bound = 4 * 1024 * 1024;
        // A user's file of 4,194,075 bytes, its first tube of the description "Tube".
        const int size = 4194075;
        const QString tooLarge = "merged, your file would be too large: it is larger than 4 MB, the most a catalogue "
                                 "may be";
        QTest::newRow("an update to 4 MB") << "update" << 4 + bound - size << bound << QString();
        QTest::newRow("an update past 4 MB by a byte") << "update" << 5 + bound - size << 0 << tooLarge;
        QTest::newRow("an update of 5,000 letters") << "update" << 5000 << 0 << tooLarge;
        QTest::newRow("a record added past 4 MB") << "add" << 300 << 0 << tooLarge;
    }
    void aMergeWritesNoCatalogueBeyondItsBytes()
    {
        QFETCH(QString, delivered);
        QFETCH(int, description);
        QFETCH(int, written);
        QFETCH(QString, reason);
        MergeFixture f;
        // 1,000 tubes, the unshown fifth-last field padded to make 4,194,075 bytes.
        QByteArray user = kTubeHeader;
        for (int n = 0; n < 1000; ++n)
            user += "Acme Rocketry,AR-" + QByteArray::number(n) + ",Tube,in,1,1.1,18,Paper,0,g,0\n";
        const QByteArray first = "Acme Rocketry,AR-0,Tube,in,1,1.1,18,Paper,0";
        const QByteArray padding(4194075 - user.size(), '0');
        user.replace(first, first + padding);
        QCOMPARE(user.size(), 4194075);
        const QByteArray text(description, 'd');
        const QByteArray tube = delivered == "update"
            ? "Acme Rocketry,AR-0," + text + ",in,1,1.1,24,Paper,,g,0\n"
            : "Zenith Parts,ZP-1," + text + ",in,1,1.1,18,Paper,0,g,0\n";
        f.write("BTDATA.CSV", user);
        f.deliver("BTDATA.CSV", kTubeHeader + tube);
        ScriptedPrompts prompts;
        MergeQuestionAnswerer answers({"yes"});
        COXDbMerger merger;
        QVERIFY(merger.mergeImportFiles(true));
        const QString report = merger.mergeResultsHtml();
        QCOMPARE(prompts.texts("message"), QStringList());
        if (reason.isEmpty()) {
            QCOMPARE(f.read("BTDATA.CSV").size(), written);
            QCOMPARE(records(f.read("BTDATA.CSV")).first(),
                     "Acme Rocketry,AR-0," + text + ",in,1,1.1,24,Paper,0" + padding + ",g,0");
            QVERIFY2(report.contains(reportLine("BTDATA.CSV", "Body tube", "No records added, 1 record(s) changed.")),
                     qPrintable(report));
            return;
        }
        QCOMPARE(f.read("BTDATA.CSV"), user);
        QVERIFY(!QFile::exists(f.path("BTDATA.BAK")));
        QCOMPARE(f.delivered("BTDATA.CSV"), kTubeHeader + tube);
        QVERIFY2(report.contains(reportLine("BTDATA.CSV", "Body tube", "Refused: " + reason)), qPrintable(report));
        QCOMPARE(merger.changedCounts().at(1) + merger.addedCounts().at(1), 0);
    }

    // A merge makes no catalogue of more than 10,000 records: a delivered file that would is refused.
    void aMergeMakesNoCatalogueBeyondItsBound_data()
    {
        QTest::addColumn<int>("delivered");
        QTest::addColumn<QString>("reason"); // empty: merged
        QTest::newRow("to 10,000 records") << 1 << QString();
        QTest::newRow("to 10,001 records")
            << 2 << "merged, your file would be too large: it holds 10001 records, more than the 10000 a catalogue may hold";
    }
    void aMergeMakesNoCatalogueBeyondItsBound()
    {
        QFETCH(int, delivered);
        QFETCH(QString, reason);
        MergeFixture f;
        QByteArray user = kTubeHeader;
        for (int n = 0; n < 9999; ++n)
            user += "Acme Rocketry,AR-" + QByteArray::number(n) + ",Tube,in,1,1.1,18,Paper,0,g,0\n";
        QByteArray added;
        for (int n = 0; n < delivered; ++n)
            added += "Zenith Parts,ZP-" + QByteArray::number(n) + ",Tube,in,1,1.1,18,Paper,0,g,0\n";
        f.write("BTDATA.CSV", user);
        f.deliver("BTDATA.CSV", kTubeHeader + added);
        COXDbMerger merger;
        QVERIFY(merger.mergeImportFiles(false));
        QCOMPARE(f.read("BTDATA.CSV"), reason.isEmpty() ? user + added : user);
        const QString report = merger.mergeResultsHtml();
        if (!reason.isEmpty())
            QVERIFY2(report.contains(reportLine("BTDATA.CSV", "Body tube", "Refused: " + reason)), qPrintable(report));
    }

    // Random bytes in every delivered file: each is refused and named, no user's file changes or
    // appears, and every delivered file stays, even at start-up.
    void garbageDeliveredFilesAreRefusedWhole()
    {
        MergeFixture f;
        COXDbMerger merger;
        merger.buildFileList();
        const QStringList targets = merger.targetPaths();
        QMap<QString, QByteArray> userFiles;
        for (int i = 0; i < targets.size(); ++i) {
            const QString name = QFileInfo(targets.at(i)).fileName();
            // The last five have no user's file.
            if (i < 13) {
                userFiles[name] = i == 0 ? kMaterialHeader + kBirch : kTubeHeader + kTube;
                f.write(name, userFiles[name]);
            }
            f.deliver(name, garbage(unsigned(i)));
        }
        ScriptedPrompts prompts;
        MergeQuestionAnswerer answers({});
        QVERIFY(merger.mergeImportFiles(true));
        QCOMPARE(answers.questions, QStringList());
        const QString report = merger.mergeResultsHtml();
        for (int i = 0; i < targets.size(); ++i) {
            const QString name = QFileInfo(targets.at(i)).fileName();
            QCOMPARE(f.read(name), userFiles.value(name, "<missing>"));
            QCOMPARE(f.delivered(name), garbage(unsigned(i)));
            QVERIFY2(report.contains(QStringLiteral("%1 - %2 - <b>Refused: ").arg(name, merger.displayNames().at(i))),
                     qPrintable(name));
        }
        QCOMPARE(merger.addedCounts(), QVector<int>(targets.size(), 0));
        QVERIFY(report.endsWith("<b>The refused files do not fit their databases and were left where they are.</b><br>\n</p>"));
        QCOMPARE(QDir(f.home.path() + "/Data").entryList(QDir::Files).size(), 13);
        // The report as the information box shows it.
        QMessageBox box(QMessageBox::Information, "Orvex database merge", report);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QVERIFY(saveScreenshot(box, "merge-report-refused"));
    }

    // File names the settings give are shown as written, markup and all: the report is rich text.
    void fileNamesAreShownAsText()
    {
        MergeFixture f;
        const QString name = QStringLiteral("<b>tubes&amp;<img src=\"tubes.png\">.CSV");
        f.global.databaseNames["BodyTubeDatabase"] = name;
        f.deliver(name, kTubeHeader + kTube);
        COXDbMerger merger;
        QVERIFY(merger.mergeImportFiles(false));
        const QString report = merger.mergeResultsHtml();
        QTextDocument shown;
        shown.setHtml(report);
        QVERIFY2(shown.toPlainText().contains(name + " - Body tube - No changes"), qPrintable(shown.toPlainText()));
        QMessageBox box(QMessageBox::Information, "Orvex database merge", report);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QVERIFY(saveScreenshot(box, "merge-report-markup-in-a-name"));
    }

    // The progress window names each file as written, whatever markup the name the settings give begins
    // with; a picture it names, in the current folder, is not read.
    void theProgressNamesTheFileAsWritten_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("a picture") << "<img src=secret.png>tubes.CSV";
        QTest::newRow("bold text") << "<b>tubes &amp; rings.CSV";
        QTest::newRow("a link") << "<a href=tubes.html>tubes.CSV";
        QTest::newRow("a watched picture") << "<img src=watched.png>tubes.CSV";
    }
    void theProgressNamesTheFileAsWritten()
    {
        QFETCH(QString, name);
        markuptexts::redPictureUrl();
        markuptexts::watchedPictureUrl();
        const QString folder = QDir::currentPath();
        QDir::setCurrent(orvextest::scratchDir(QStringLiteral("markup-texts")));
        MergeFixture f;
        f.global.databaseNames["BodyTubeDatabase"] = name;
        f.deliver(name, kTubeHeader + kTube);
        QString shown;
        bool asWritten = false;
        QString why;
        QTimer watcher;
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *progress = qobject_cast<QProgressDialog *>(widget);
                auto *label = progress && progress->isVisible() ? progress->findChild<QLabel *>() : nullptr;
                if (!label || !label->text().contains(QLatin1String("tubes")) || !shown.isEmpty())
                    continue;
                shown = markuptexts::shownAs(label->text(), label->textFormat());
                asWritten = markuptexts::showsAsWritten(*label, shown, why);
                saveScreenshot(*progress, QStringLiteral("merge-progress-%1").arg(QTest::currentDataTag()).replace(' ', '-'));
            }
        });
        markuptexts::watchedPictureOpened();
        watcher.start(0);
        COXDbMerger merger;
        const bool merged = merger.mergeImportFiles(false);
        QDir::setCurrent(folder);
        QVERIFY(merged);
        QCOMPARE(shown, name + " - Started");
        QVERIFY2(asWritten, qPrintable(why));
    }

    // A delivered file is refused whole, named with the reason, when a record holds more or fewer
    // fields than its header, when its header names a column that records are matched by
    // (manufacturer, part number and units of a part; name of a material) otherwise than the user's
    // file does or puts a column of the user's file in another place, when it holds a control
    // character or a line over 65,536 characters, or when a numeric column of its grid holds no
    // finite number in the column's range. A fitting file beside it is merged and, at start-up,
    // removed.
    void aDeliveredFileThatDoesNotFitIsRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("target"); // empty: none
        QTest::addColumn<QByteArray>("delivered");
        QTest::addColumn<QString>("reason");
        const QByteArray tubeWith = "Acme Rocketry,AR-11,Tube,in,";
        QTest::newRow("a record with more fields than its header")
            << "BTDATA.CSV" << kTubeHeader + kTube
            << kTubeHeader + kOtherTube + "Acme Rocketry,AR-11,Tube,in,1,1.1,18,Paper,0,g,0,Spare\n"
            << "line 3 has 12 fields, its header 11";
        QTest::newRow("a record with fewer fields than its header, whose header begins the user's")
            << "MATERIAL.CSV" << kShippedMaterials << QByteArray("Name,Units,Density\nfoo,bar\n")
            << "line 2 has 2 fields, its header 3";
        QTest::newRow("the manufacturer column renamed")
            << "BTDATA.CSV" << kTubeHeader + kTube << "Maker,PartNo,Desc,Units,ID,OD,Length,Material\n" + kOtherTube
            << "the header names column 1 \"Maker\", where your file has \"Mfg\"";
        QTest::newRow("the part number column renamed")
            << "BTDATA.CSV" << kTubeHeader + kTube << "Mfg,Number,Desc,Units,ID,OD,Length,Material\n" + kOtherTube
            << "the header names column 2 \"Number\", where your file has \"PartNo\"";
        QTest::newRow("the units column renamed")
            << "BTDATA.CSV" << kTubeHeader + kTube << "Mfg,PartNo,Desc,Unit,ID,OD,Length,Material\n" + kOtherTube
            << "the header names column 4 \"Unit\", where your file has \"Units\"";
        QTest::newRow("the units column missing") << "BTDATA.CSV" << kTubeHeader + kTube << QByteArray("Mfg,PartNo,Desc\n")
                                                  << "the header names column 4 \"\", where your file has \"Units\"";
        QTest::newRow("the material name column renamed")
            << "MATERIAL.CSV" << kMaterialHeader + kBirch + kPartMaterials << "Material,DensityUnits,Density,Note\n" + kCork
            << "the header names column 1 \"Material\", where your file has \"Name\"";
        QTest::newRow("a column of the user's file in another place")
            << "MATERIAL.CSV" << kMaterialHeader + kBirch + kPartMaterials << QByteArray("Name,Density,DensityUnits,Note\nCork,0.24,g/cm3,soft\n")
            << "the header has \"Density\" as column 2, your file as column 3";
        QTest::newRow("a control character in a record")
            << "BTDATA.CSV" << kTubeHeader + kTube << kTubeHeader + "Zenith Parts,ZP-4,Tube\x01,in,1,1.1,18,Paper,0,g,0\n"
            << "line 2 holds a control character";
        QTest::newRow("a control character in the header")
            << "MATERIAL.CSV" << kMaterialHeader + kBirch + kPartMaterials << "Name,DensityUnits,Density,Note\x7F\n" + kCork
            << "line 1 holds a control character";
        QTest::newRow("a line over 65,536 characters")
            << "BTDATA.CSV" << kTubeHeader + kTube << kTubeHeader + tubeWith + QByteArray(65536, 'x') + ",1.1,18,Paper,0,g,0\n"
            << "line 2 is longer than 65536 characters";
        QTest::newRow("nan")
            << "BTDATA.CSV" << kTubeHeader + kTube << kTubeHeader + kOtherTube + tubeWith + "1,nan,18,Paper,0,g,0\n"
            << "line 3, column \"OD\": \"nan\" is no number (numbers are written as 25.4 or 1e-3)";
        QTest::newRow("inf") << "BTDATA.CSV" << kTubeHeader + kTube << kTubeHeader + tubeWith + "inf,1.1,18,Paper,0,g,0\n"
                             << "line 2, column \"ID\": \"inf\" is no number (numbers are written as 25.4 or 1e-3)";
        QTest::newRow("1e308") << "BTDATA.CSV" << kTubeHeader + kTube << kTubeHeader + tubeWith + "1,1.1,1e308,Paper,0,g,0\n"
                               << "line 2, column \"Length\": \"1e308\" is not a number the column takes";
        QTest::newRow("a negative length")
            << "BTDATA.CSV" << kTubeHeader + kTube << kTubeHeader + tubeWith + "1,1.1,-18,Paper,0,g,0\n"
            << "line 2, column \"Length\": \"-18\" is not a number the column takes";
        QTest::newRow("no number") << "BTDATA.CSV" << kTubeHeader + kTube << kTubeHeader + tubeWith + "1,wide,18,Paper,0,g,0\n"
                                   << "line 2, column \"OD\": \"wide\" is no number (numbers are written as 25.4 or 1e-3)";
        QTest::newRow("a density of 1e308")
            << "MATERIAL.CSV" << kMaterialHeader + kBirch + kPartMaterials << kMaterialHeader + "Cork,g/cm3,1e308,soft" + kMaterialTail + "\n"
            << "line 2, column \"Density\": \"1e308\" is not a number the column takes";
        QTest::newRow("a streamer count past the int range")
            << "STDATA.CSV" << QByteArray()
            << QByteArray("Mfg,PartNo,Desc,Units,Length,Width,Thickness,Count\n"
                          "Acme Rocketry,ST-1,Streamer,in,36,2,0.01,2147483648\n")
            << "line 2, column \"Count\": \"2147483648\" is not a number the column takes";
        QTest::newRow("a graph variable past the int range")
            << "GRAPHS.CSV" << QByteArray() << QByteArray("Name,XAxis,XStyle,YAxis\nThrust curve,99999999999,line,12\n")
            << "line 2, column \"XAxis\": \"99999999999\" is not a number the column takes";
        QTest::newRow("no user's file, a record with more fields than its header")
            << "BTDATA.CSV" << QByteArray() << kTubeHeader + kOtherTube + "Acme Rocketry,AR-11,Tube,in,1,1.1,18,Paper,0,g,0,Spare\n"
            << "line 3 has 12 fields, its header 11";
        QTest::newRow("no user's file, a NUL character")
            << "BTDATA.CSV" << QByteArray() << kTubeHeader + QByteArray("Zenith Parts,ZP-4,Tube,in,1,1.1,18,Paper") + '\0' + '\n'
            << "line 2 holds NUL characters, as UTF-16 text does: only UTF-8 and Latin-1 text is read";
        // A file saved as UTF-16, with its byte order mark.
        QByteArray utf16("\xFF\xFE");
        for (const char c : kTubeHeader + kOtherTube) {
            utf16 += c == '\n' ? QByteArray("\r\0\n\0", 4) : QByteArray(1, c) + '\0';
        }
        QTest::newRow("UTF-16 text")
            << "BTDATA.CSV" << kTubeHeader + kTube << utf16
            << "line 1 holds NUL characters, as UTF-16 text does: only UTF-8 and Latin-1 text is read";
        // Records that are no parts: the file is refused whole, whether the record would be added or
        // would replace one of the user's.
        const QByteArray wholeMaterial = "Foam,kg/m3,30,light" + kMaterialTail + "\n";
        QTest::newRow("a material in units the program does not know")
            << "MATERIAL.CSV" << kMaterialHeader + kBirch + kPartMaterials << kMaterialHeader + "Foam,xyz,30,light" + kMaterialTail + "\n"
            << "line 2, column \"DensityUnits\": \"xyz\" names no unit the program knows";
        QTest::newRow("a material without a name")
            << "MATERIAL.CSV" << kMaterialHeader + kBirch + kPartMaterials << kMaterialHeader + ",kg/m3,30,light" + kMaterialTail + "\n"
            << "line 2, column \"Name\" is empty: records are matched by it";
        QTest::newRow("a density of 0")
            << "MATERIAL.CSV" << kMaterialHeader + kBirch + kPartMaterials << kMaterialHeader + "Foam,kg/m3,0,light" + kMaterialTail + "\n"
            << "line 2, column \"Density\" is not above 0";
        QTest::newRow("a material changed to a density of 0")
            << "MATERIAL.CSV" << kMaterialHeader + kBirch + kPartMaterials << kMaterialHeader + "Birch,g/cm3,0,hard" + kMaterialTail + "\n"
            << "line 2, column \"Density\" is not above 0";
        QTest::newRow("a fixed thickness without a unit")
            << "MATERIAL.CSV" << kMaterialHeader + kBirch + kPartMaterials
            << kMaterialHeader + "Ply,g/cm3,0.6,flat,,," + kMaterialTail.mid(3).replace("None,mm,0", "Thickness,,3") + "\n"
            << "line 2, column \"FixedUnits\" gives no unit of the fixed dimension";
        QTest::newRow("a new material in a file of two columns")
            << "MATERIAL.CSV" << kMaterialHeader + kBirch + kPartMaterials << QByteArray("Name,Units\nBirch,g/cm3\nFoam,kg/m3\n")
            << "line 3 holds a record of 2 fields, which needs 30";
        QTest::newRow("a new material in a file of one column")
            << "MATERIAL.CSV" << kMaterialHeader + kBirch + kPartMaterials << QByteArray("Name\nJustName\n")
            << "line 2 holds a record of 1 fields, which needs 30";
        QTest::newRow("no user's file, a material of one column")
            << "MATERIAL.CSV" << QByteArray() << QByteArray("Name\nJustName\n")
            << "line 2 holds a record of 1 fields, which needs 30";
        QTest::newRow("no user's file, a whole material beside one of fewer columns")
            << "MATERIAL.CSV" << QByteArray() << kMaterialHeader + wholeMaterial + "Cork,g/cm3,0.24\n"
            << "line 3 has 3 fields, its header 30";
        const QByteArray tubeOf = "Zenith Parts,ZP-9,Tube,";
        QTest::newRow("a body tube whose OD is below its ID")
            << "BTDATA.CSV" << kTubeHeader + kTube << kTubeHeader + tubeOf + "mm,30,20,300,Kraft paper,0,g,0\n"
            << "line 2, column \"OD\" is not above column \"ID\"";
        QTest::newRow("a body tube as long as nothing")
            << "BTDATA.CSV" << kTubeHeader + kTube << kTubeHeader + tubeOf + "mm,20,30,0,Kraft paper,0,g,0\n"
            << "line 2, column \"Length\" is not above 0";
        QTest::newRow("a body tube measured in furlongs")
            << "BTDATA.CSV" << kTubeHeader + kTube << kTubeHeader + tubeOf + "furlong,20,30,300,Kraft paper,0,g,0\n"
            << "line 2, column \"Units\": \"furlong\" names no unit the program knows";
        QTest::newRow("a body tube weighed in stone")
            << "BTDATA.CSV" << kTubeHeader + kTube << kTubeHeader + tubeOf + "mm,20,30,300,Kraft paper,0,stone,0\n"
            << "line 2, column \"MassUnits\": \"stone\" names no unit the program knows";
        QTest::newRow("a body tube without a part number")
            << "BTDATA.CSV" << kTubeHeader + kTube << kTubeHeader + "Zenith Parts,,Tube,mm,20,30,300,Paper,0,g,0\n"
            << "line 2, column \"PartNo\" is empty: records are matched by it";
        QTest::newRow("a body tube of every fault")
            << "BTDATA.CSV" << kTubeHeader + kTube << kTubeHeader + tubeOf + "furlong,30,20,300,Unobtainium,0,stone,0\n"
            << "line 2, column \"Units\": \"furlong\" names no unit the program knows";
        QTest::newRow("a new body tube in a file of fewer columns")
            << "BTDATA.CSV" << kTubeHeader + kTube
            << QByteArray("Mfg,PartNo,Desc,Units,ID,OD,Length,Material\nZenith Parts,ZP-9,Tube,mm,20,30,300,Paper\n")
            << "line 2 holds a record of 8 fields, which needs 11";
        QTest::newRow("a new body tube without its mass unit")
            << "BTDATA.CSV" << kTubeHeader + kTube << kTubeHeader + tubeOf + "mm,20,30,300,Paper,0,,0\n"
            << "line 2, column \"MassUnits\" gives no unit";
        QTest::newRow("a new body tube without its ID")
            << "BTDATA.CSV" << kTubeHeader + kTube << kTubeHeader + tubeOf + "mm,,30,300,Paper,0,g,0\n"
            << "line 2, column \"ID\" gives no number";
        QTest::newRow("a new graph without its further columns")
            << "GRAPHS.CSV" << kGraphHeader << QByteArray("Name,X,Xcolor,Y1\nAltitude,0,0|0|0,3\n")
            << "line 2 holds a record of 4 fields, which needs 23";
        // Lines that end in carriage returns alone: the file would read as its header alone.
        QTest::newRow("carriage returns alone")
            << "BTDATA.CSV" << kTubeHeader + kTube << QByteArray(kTubeHeader + kOtherTube).replace('\n', '\r')
            << "line 1 holds a carriage return before its end (its lines do not end in line feeds)";
        QTest::newRow("no user's file, carriage returns alone")
            << "BTDATA.CSV" << QByteArray() << QByteArray(kTubeHeader + kOtherTube).replace('\n', '\r')
            << "line 1 holds a carriage return before its end (its lines do not end in line feeds)";
        QTest::newRow("a carriage return inside a record")
            << "BTDATA.CSV" << kTubeHeader + kTube << kTubeHeader + "Zenith Parts,ZP-9,Tube\rmm,20,30,300,Paper,0,g,0\n"
            << "line 2 holds a carriage return before its end (its lines do not end in line feeds)";
    }
    void aDeliveredFileThatDoesNotFitIsRefused()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, delivered);
        QFETCH(QString, reason);
        MergeFixture f;
        if (!target.isEmpty())
            f.write(name, target);
        f.deliver(name, delivered);
        f.write("NCDATA.CSV", kNoseHeader + kNose);
        f.deliver("NCDATA.CSV", kNoseHeader + "Acme Rocketry,NC-2,Cone,in,3,1,0,1,0.95,0.05,1,1,Balsa,0,g,0,0\n");
        ScriptedPrompts prompts;
        MergeQuestionAnswerer answers({});
        COXDbMerger merger;
        QVERIFY(merger.mergeImportFiles(true));
        QCOMPARE(f.read(name), target.isEmpty() ? QByteArray("<missing>") : target);
        QCOMPARE(f.delivered(name), delivered);
        QCOMPARE(f.read("NCDATA.CSV"), kNoseHeader + kNose + "Acme Rocketry,NC-2,Cone,in,3,1,0,1,0.95,0.05,1,1,Balsa,0,g,0,0\n");
        QCOMPARE(f.delivered("NCDATA.CSV"), QByteArray("<missing>"));
        const int file = merger.targetPaths().indexOf(f.path(name));
        QCOMPARE(merger.addedCounts().at(file) + merger.changedCounts().at(file), 0);
        QVERIFY(merger.mergeResultsHtml().contains(reportLine(name, merger.displayNames().at(file), "Refused: " + reason)));
        QCOMPARE(prompts.texts("message"), QStringList());
        QCOMPARE(answers.questions, QStringList());
    }

    // A delivered header of other column names changes the user's file even without a record: the
    // report says so, and the file has its backup.
    void aRenamedHeaderIsReportedAsAChange()
    {
        MergeFixture f;
        f.write("MATERIAL.CSV", kMaterialHeader + kBirch);
        const QByteArray renamed = QByteArray(kMaterialHeader).replace("Note,f4,f5", "Remark,f4,Grain");
        f.deliver("MATERIAL.CSV", renamed);
        COXDbMerger merger;
        QVERIFY(merger.mergeImportFiles(false));
        QCOMPARE(f.read("MATERIAL.CSV"), renamed + kBirch);
        QCOMPARE(f.read("MATERIAL.BAK"), kMaterialHeader + kBirch);
        const QString report = merger.mergeResultsHtml();
        QVERIFY2(report.contains(reportLine("MATERIAL.CSV", "Material",
                                            "No records added or changed. 2 column name(s) of the header changed.")),
                 qPrintable(report));
    }

    // What is not a regular file (a named pipe, a folder) is not read, as a delivered file or as the
    // user's: the report names it and the merge goes on with the next file.
    void whatIsNoRegularFileIsSkippedAndNamed_data()
    {
        QTest::addColumn<QString>("kind"); // "pipe" or "folder"
        QTest::addColumn<bool>("delivered"); // else the user's file
        QTest::newRow("a delivered pipe") << "pipe" << true;
        QTest::newRow("a delivered folder") << "folder" << true;
        QTest::newRow("the user's file a pipe") << "pipe" << false;
        QTest::newRow("the user's file a folder") << "folder" << false;
    }
    void whatIsNoRegularFileIsSkippedAndNamed()
    {
        QFETCH(QString, kind);
        QFETCH(bool, delivered);
        MergeFixture f;
        const QString odd = delivered ? f.importPath("BTDATA.CSV") : f.path("BTDATA.CSV");
        std::unique_ptr<orvextest::WatchedPipe> pipe;
        if (kind == "pipe") {
            pipe = std::make_unique<orvextest::WatchedPipe>(odd);
            QVERIFY(pipe->isReady());
        } else {
            QVERIFY(QDir().mkpath(odd));
        }
        if (delivered)
            f.write("BTDATA.CSV", kTubeHeader + kTube);
        else
            f.deliver("BTDATA.CSV", kTubeHeader + kOtherTube);
        f.write("NCDATA.CSV", kNoseHeader + kNose);
        f.deliver("NCDATA.CSV", kNoseHeader + kWiderNose);
        ScriptedPrompts prompts;
        MergeQuestionAnswerer answers({"yes"});
        COXDbMerger merger;
        QVERIFY(merger.mergeImportFiles(true));
        const QString report = merger.mergeResultsHtml();
        QVERIFY2(report.contains(reportLine("BTDATA.CSV", "Body tube", "Refused: " + odd + " is not a regular file")),
                 qPrintable(report));
        QCOMPARE(f.read("NCDATA.CSV"), kNoseHeader + kWiderNose);
        QCOMPARE(QFileInfo(odd).isDir(), kind == "folder");
        QVERIFY(QFileInfo::exists(odd));
        if (delivered)
            QCOMPARE(f.read("BTDATA.CSV"), kTubeHeader + kTube);
        else
            QCOMPARE(f.delivered("BTDATA.CSV"), kTubeHeader + kOtherTube);
        QCOMPARE(prompts.texts("message"), QStringList());
        if (pipe)
            QVERIFY(!pipe->wasOpened());
    }

    // A user's file that is a link stays a link: the merge writes the file it names, and the backup
    // holds the content before the merge.
    void aLinkedUsersFileIsWrittenThrough()
    {
        MergeFixture f;
        QTemporaryDir elsewhere;
        const QString real = elsewhere.filePath("tubes.csv");
        QFile file(real);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(kTubeHeader + kTube) > 0);
        file.close();
        QVERIFY(QFile::link(real, f.path("BTDATA.CSV")));
        f.deliver("BTDATA.CSV", kTubeHeader + kOtherTube);
        COXDbMerger merger;
        QVERIFY(merger.mergeImportFiles(false));
        QVERIFY(QFileInfo(f.path("BTDATA.CSV")).isSymLink());
        QCOMPARE(f.read("BTDATA.CSV"), kTubeHeader + kTube + kOtherTube);
        QCOMPARE(f.read("BTDATA.BAK"), kTubeHeader + kTube);
        QVERIFY(!QFileInfo(f.path("BTDATA.BAK")).isSymLink());
        QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files), QStringList{"tubes.csv"});
    }

    // A blank line is no record; a user's file without a header takes the delivered one.
    void blankLinesAreNoRecords()
    {
        MergeFixture f;
        f.write("BTDATA.CSV", "");
        f.deliver("BTDATA.CSV", kTubeHeader + kTube + "\n" + kOtherTube + "\n");
        COXDbMerger merger;
        QVERIFY(merger.mergeImportFiles(false));
        QCOMPARE(f.read("BTDATA.CSV"), kTubeHeader + kTube + kOtherTube);
        QCOMPARE(merger.addedCounts().at(1), 2);
    }

    void aReportWithoutFiles()
    {
        COXDbMerger merger;
        QCOMPARE(merger.mergeResultsHtml(), QString("<h1>Database merge results</h1>\n<p><br>\n<b>No database files were "
                                                    "found.</b><br>\n<br>" + kCompletedText));
    }

    void theDeliveredFilesGoOnlyWhenAsked_data()
    {
        QTest::addColumn<bool>("removeSource");
        QTest::newRow("start-up") << true;
        QTest::newRow("import") << false;
    }
    void theDeliveredFilesGoOnlyWhenAsked()
    {
        QFETCH(bool, removeSource);
        MergeFixture f;
        f.write("BTDATA.CSV", kTubeHeader + kTube);
        f.write("NCDATA.CSV", kNoseHeader + kNose);
        f.deliver("BTDATA.CSV", kTubeHeader + kTube + kOtherTube);
        f.deliver("NCDATA.CSV", kNoseHeader + kNose);
        COXDbMerger merger;
        QVERIFY(merger.mergeImportFiles(removeSource));
        QCOMPARE(f.read("BTDATA.CSV"), kTubeHeader + kTube + kOtherTube);
        QCOMPARE(QDir(f.importPath(QString())).entryList(QDir::Files),
                 removeSource ? QStringList() : QStringList({"BTDATA.CSV", "NCDATA.CSV"}));
    }

    // A delivered file that is to become the user's file at start-up while the user's folder takes no
    // bytes, delivered on another file system (memory) where there is one, so that a move copies:
    // either the user's file holds it whole or it is reported and the delivered file stays whole, no
    // part of it left as the user's file.
    void aDeliveredFileIsPlacedWholeOrKept_data()
    {
        orvextest::addWriteFailureRows();
    }
    void aDeliveredFileIsPlacedWholeOrKept()
    {
        QFETCH(orvextest::WriteFailure, failure);
        orvextest::FailingFolder folder(failure);
        QVERIFY2(folder.isAvailable(), qPrintable(folder.whyUnavailable()));
        const QString memory = QStringLiteral("/dev/shm");
        QTemporaryDir delivered((QFileInfo(memory).isDir() ? memory : QDir::tempPath())
                                + QStringLiteral("/orvex-delivered-XXXXXX"));
        QVERIFY(delivered.isValid());
        QByteArray tubes = kTubeHeader;
        while (tubes.size() < 4096)
            tubes += kTube;
        QVERIFY(orvextest::putFileBytes(delivered.filePath("BTDATA.CSV"), tubes));
        MergeFixture f;
        ScriptedPrompts prompts;
        COXDbMerger merger;
        merger.setFolders(delivered.path(), folder.path());
        const bool merged = folder.whileFailing([&] { return merger.mergeImportFiles(true); });
        if (merged) {
            QCOMPARE(orvextest::fileBytes(folder.filePath("BTDATA.CSV")), tubes);
        } else {
            QCOMPARE(orvextest::fileBytes(delivered.filePath("BTDATA.CSV")), tubes);
            QCOMPARE(folder.fileNames(), QStringList());
            QCOMPARE(prompts.texts("message").size(), 1);
        }
    }

    // A target that cannot be written: reported, the file unchanged and not counted, the merge stopped
    // and no delivered file removed.
    void aFailedWriteIsReportedAndStopsTheMerge_data()
    {
        orvextest::addWriteFailureRows();
    }
    void aFailedWriteIsReportedAndStopsTheMerge()
    {
        QFETCH(orvextest::WriteFailure, failure);
        orvextest::FailingFolder folder(failure);
        QVERIFY2(folder.isAvailable(), qPrintable(folder.whyUnavailable()));
        MergeFixture f;
        QByteArray original = kTubeHeader;
        while (original.size() < 4096)
            original += kTube;
        folder.fileHolding("BTDATA.CSV", original);
        f.deliver("BTDATA.CSV", original + kOtherTube);
        f.deliver("NCDATA.CSV", kNoseHeader + kNose);
        ScriptedPrompts prompts;
        COXDbMerger merger;
        merger.setFolders("./DataImport", folder.path());
        const bool merged = folder.whileFailing([&] { return merger.mergeImportFiles(true); });
        QVERIFY(!merged);
        QCOMPARE(folder.changesToTheFile(), QString());
        QCOMPARE(prompts.texts("message").size(), 1);
        QCOMPARE(merger.addedCounts().at(1), 0);
        const QString report = merger.mergeResultsHtml();
        QVERIFY2(report.contains(reportLine("BTDATA.CSV", "Body tube",
                                            "Not merged: the file could not be read or written and was left as it was.")),
                 qPrintable(report));
        QVERIFY(!report.contains("completed without errors"));
        QCOMPARE(f.delivered("NCDATA.CSV"), kNoseHeader + kNose);
    }
};

ORVEX_TEST(TestCOXDbMerger)
#include "tst_COXDbMerger.moc"
