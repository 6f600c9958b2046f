#include "common/ObjectXml.h"
#include "common/NestedXml.h"
#include "common/TestMain.h"
#include "common/WriteFailure.h"
#include "components/CMassObject.h"
#include "foundation/QzanErrors.h"
#include "model/CBodyTube.h"
#include "model/COrvexDoc.h"
#include "model/COrvexDoc_File.h"
#include "model/CRocket_ParseState.h"
#include "model/CSimulationXml.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <cmath>
#include <memory>

namespace {

CMassObject *massObject(const QString &name, double massG)
{
    auto *part = new CMassObject;
    part->setName(name);
    part->setKnownMass(massG);
    return part;
}

CRocketDimensionMarker *marker(const char *type, int serialNo, double x1, const QString &text)
{
    auto *marker = new CRocketDimensionMarker;
    marker->setType(type);
    marker->setSerialNoRef1(serialNo);
    marker->setX1(x1);
    marker->setX2(x1 + 120.5);
    marker->setAngle(0.25);
    marker->setText(text);
    return marker;
}

// A simulation as a design file holds it, read through its own parse state; the name is XML text.
CSimulationXml *simulation(const QByteArray &name)
{
    const QByteArray bytes = "<SimulationResults>\n  <SimulationName>" + name
        + "</SimulationName>\n  <Stage1Engines>\n    <EngineSet Count=\"1\">\n      <EngineCode>TW-C6R-5</EngineCode>\n"
          "    </EngineSet>\n  </Stage1Engines>\n</SimulationResults>\n";
    auto *record = new CSimulationXml;
    readObject<CSimulationXml_ParseState>(bytes, CSimulationXml::kXmlName, &record->element());
    return record;
}

// Three stages of mass-object trees, events, markers in every view, filled override tables,
// values of every text form and two simulations.
void buildThreeStageDesign(COrvexDoc &document)
{
    CRocket &rocket = document.rocket();
    rocket.setName(QStringLiteral("Alpha & <Omega>"));
    rocket.setDesigner("R. Hollowell");
    rocket.setComments(QStringLiteral("Line one\nLine \"two\""));
    rocket.setStageCount(3);
    rocket.setViewStageCount(2);
    rocket.setCalculateCD(false);
    rocket.setFixedCd(0.62, 1);
    rocket.setFixedCd3Alone(1.05);
    rocket.setStage3Mass(0.25, MassUnit::Kilogram);
    rocket.setStage1CGAlone(12, LengthUnit::Inch);
    rocket.setCpCalcFlags(1);
    rocket.setLaunchGuideLength(1.5, LengthUnit::Meter);
    rocket.setUseKnownMass(true);
    rocket.setLastSerialNumber(7);
    rocket.setCameraState("0.5,0.5,1|30");
    rocket.setZoomFactor(1.0 / 3.0);
    rocket.setScrollPosY(-40);
    rocket.setSpritePath("./sprites");
    rocket.setGridColor(QzanColor(QStringLiteral("rgb(10,20,30)")));
    rocket.setGridOpacity(0.4);
    rocket.setMaxDiaWithFins(98.6);
    rocket.setElementTextByName("BarromanXN", "0,512.5,640.25,1e-07");
    rocket.setElementTextByName("CalculatedStageLen", "0,500,800,1100");

    for (int row = 0; row < 5; ++row)
        rocket.cd3().setRow(row, 0.2 * row, 0.45 + 0.01 * row, 0.1, 0);
    rocket.cd3().setCount(5);
    for (int row = 0; row < CPolynomialData::RowCount; ++row)
        rocket.cna321().setRow(row, 0.25 * row, 0, 9.5 + row / 7.0, 0);
    rocket.cna321().setCount(25);
    rocket.cp32().setUseXYOnly(true);
    rocket.cp32().setRow(0, 0.1, 12.5, -0.75, 1e-05);
    rocket.cp32().setCount(1);

    CMassObject *payload = massObject(QStringLiteral("Payload"), 25);
    payload->setSerialNo(1);
    CMassObject *cord = massObject(QStringLiteral("Shock cord"), 4.5);
    cord->setSerialNo(2);
    cord->attachedParts() << massObject(QStringLiteral("Swivel"), 1);
    payload->attachedParts() << cord;
    rocket.stage3Parts() << payload << massObject(QStringLiteral("Nose weight"), 10);
    rocket.stage2Parts() << massObject(QStringLiteral("Booster ballast"), 12.75);
    rocket.stage1Parts() << massObject(QStringLiteral("First"), 3) << massObject(QStringLiteral("Second"), 4);

    auto *main = new CSimulationEvent;
    main->setPartSerialNo(2);
    main->setType(5);
    main->setDeployAltitude(152.4);
    main->setElementTextByName("TestType", "4,10,28");
    main->setElementTextByName("TestCondition", "0,2,0");
    main->setElementTextByName("TestValueAltitude", "0,152.4,0");
    auto *drogue = new CSimulationEvent;
    drogue->setPartSerialNo(1);
    drogue->setType(1);
    rocket.simulationEventList() << main << drogue;

    rocket.sideViewDims() << marker("horz", 1, 0, QStringLiteral("Overall & <length>"))
                          << marker("align", 2, 250, QString());
    rocket.baseViewDims() << marker("vert", 0, -20.5, QStringLiteral("Span"));
    rocket.vertViewDims() << new CRocketDimensionMarker;

    document.addSimulation(simulation("Calm"));
    document.addSimulation(simulation("Windy &amp; gusty"));
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QString scratchFile(const QString &name)
{
    return QDir(orvextest::scratchDir(QStringLiteral("designs"))).filePath(name);
}

// A design file whose "RocketDesign" holds the given content.
QByteArray designWithRocket(const QByteArray &rocketContent)
{
    return "<OrvexDocument><FileVersion>4</FileVersion><DesignInformation><RocketDesign>" + rocketContent
        + "</RocketDesign></DesignInformation><SimulationResultsList/></OrvexDocument>";
}

// A paper body tube of OD 41.6 mm, ID 40.5 mm and 400 mm, density 700 kg/m³, without its end tag.
const QByteArray kPaperTubeOpen = "<BodyTube><Material>Paper</Material><Density>700</Density><OD>41.6</OD>"
                                  "<ID>40.5</ID><Len>400</Len>";
const QByteArray kPaperTube = kPaperTubeOpen + "</BodyTube>";

double paperTubeMassG(double lenMm)
{
    return 700 * M_PI / 4 * (0.0416 * 0.0416 - 0.0405 * 0.0405) * (lenMm / 1000) * 1000;
}

// A part whose writer fails as a full disk would make it.
class UnwritablePart : public CRocketPart
{
public:
    int32_t writeXml(QzanXmlFile &) const override { return QzanResult::FileIO; }
};

} // namespace

class TestCOrvexDoc : public QObject
{
    Q_OBJECT
private slots:
    void defaultDesignMatchesTheHandWrittenFile()
    {
        const QByteArray expected = orvextest::fileBytes(QStringLiteral(ORVEX_TEST_DATA "/model/default_design.rkt"));
        QVERIFY(!expected.isEmpty());
        COrvexDoc document;
        const QString path = scratchFile(QStringLiteral("default.rkt"));
        QString errorText;
        QCOMPARE(document.saveFile(path, errorText), QzanResult::Ok);
        QCOMPARE(orvextest::fileBytes(path), expected);
        QCOMPARE(document.rocket().fileName(), path);

        // The stream writer writes the same document without the declaration.
        QCOMPARE(writtenBytes(document), expected.mid(expected.indexOf('\n') + 1));
    }

    void threeStageDesignSavesAndLoadsBackEqual()
    {
        COrvexDoc document;
        buildThreeStageDesign(document);
        const QString path = scratchFile(QStringLiteral("three stages.rkt"));
        QString errorText;
        QCOMPARE(document.saveFile(path, errorText), QzanResult::Ok);

        COrvexDoc loaded;
        loaded.rocket().stage3Parts() << massObject(QStringLiteral("Left over"), 1);
        loaded.addSimulation(simulation("Left over"));
        QCOMPARE(loaded.loadFile(path, errorText), QzanResult::Ok);
        QVERIFY(loaded.isEqual(document));
        QCOMPARE(loaded.rocket().fileName(), path);
        QCOMPARE(loaded.fileVersion(), 4);
        QCOMPARE(loaded.simulations().size(), 2);
        QCOMPARE(loaded.rocket().stage3Parts()[0]->attachedParts()[0]->attachedParts()[0]->name(),
                 QStringLiteral("Swivel"));
        QCOMPARE(loaded.rocket().zoomFactor(), 1.0 / 3.0);

        // Saving what was loaded gives the same file again.
        const QString again = scratchFile(QStringLiteral("again.rkt"));
        QCOMPARE(loaded.saveFile(again, errorText), QzanResult::Ok);
        QCOMPARE(orvextest::fileBytes(again), orvextest::fileBytes(path));
    }

    void copiesOfTheDocument()
    {
        COrvexDoc document;
        buildThreeStageDesign(document);
        std::unique_ptr<COrvexDoc> copy(document.clone());
        QVERIFY(copy->isEqual(document));
        static_cast<CSimulationXml *>(copy->simulations()[1])->element().children[0].text = QStringLiteral("Other");
        QVERIFY(!copy->isEqual(document));

        COrvexDoc other;
        other.setRocket(document.rocket());
        QVERIFY(other.rocket().isEqual(document.rocket()));
        QVERIFY(other.rocket().stage2Parts()[0] != document.rocket().stage2Parts()[0]);

        document.resetToDefaults();
        QVERIFY(document.isEqual(COrvexDoc()));
    }

    void loadFailureKeepsTheOpenDesign_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("message");

        const QString report = QStringLiteral("Failed to parse the XML content:\nError: 1016 %1\n");
        QTest::newRow("root other than the document")
            << QByteArray("<RocketDesign><Name>X</Name></RocketDesign>") << int(QzanResult::XmlParse)
            << report.arg("No initial parse state for element \"RocketDesign\".");
        QTest::newRow("foreign element in a marker list")
            << designWithRocket("<Name>Half read</Name><SideViewDims><DimensionMarker/><Marker/></SideViewDims>")
            << int(QzanResult::XmlParse)
            << report.arg("Unknown element \"Marker\". Parse state element \"SideViewDims\".");
        QTest::newRow("foreign element in the event list")
            << designWithRocket("<SimulationEventList><Event/></SimulationEventList>") << int(QzanResult::XmlParse)
            << report.arg("Unknown element \"Event\". Parse state element \"SimulationEventList\".");
        QTest::newRow("foreign element in a table")
            << designWithRocket("<Cd32><PolyData count=\"1\"/><Table/></Cd32>") << int(QzanResult::XmlParse)
            << report.arg("Unknown element \"Table\". Parse state element \"Cd32\".");
        QTest::newRow("unknown part")
            << designWithRocket("<Stage2Parts><MassObject><Name>Kept</Name></MassObject><Wing/></Stage2Parts>")
            << int(QzanResult::XmlParse)
            << report.arg("Unknown element \"Wing\". Parse state element \"Stage2Parts\".");
        QTest::newRow("foreign element in DesignInformation")
            << QByteArray("<OrvexDocument><DesignInformation><Rocket/></DesignInformation></OrvexDocument>")
            << int(QzanResult::XmlParse)
            << report.arg("Unknown element \"Rocket\". Parse state element \"DesignInformation\".");
        QTest::newRow("foreign element in SimulationResultsList")
            << QByteArray("<OrvexDocument><SimulationResultsList><Simulation/></SimulationResultsList>"
                          "</OrvexDocument>")
            << int(QzanResult::XmlParse)
            << report.arg("Unknown element \"Simulation\". Parse state element \"SimulationResultsList\".");
        QTest::newRow("file cut short")
            << designWithRocket("<Stage3Parts><MassObject><Name>Cut</Name></MassObject></Stage3Parts>").left(150)
            << int(QzanResult::XmlParse) << QString();
        QTest::newRow("parts nested too deep")
            << designWithRocket(orvextest::nestedXml("<Stage3Parts>", "<BodyTube><AttachedParts>",
                                                     "</AttachedParts></BodyTube>", 2100, "</Stage3Parts>"))
            << int(QzanResult::XmlParse)
            << QStringLiteral("Failed to parse the XML content:\nError: 1015 Elements are nested deeper than 4000 "
                              "levels.\n");
        QTest::newRow("values nested deep enough to break the stack")
            << designWithRocket(orvextest::nestedXml("<Name>", "<Name>", "</Name>", orvextest::kStackBreakingDepth,
                                                     "</Name>"))
            << int(QzanResult::XmlParse)
            << QStringLiteral("Failed to parse the XML content:\nError: 1015 Elements are nested deeper than 4000 "
                              "levels.\n");
        const QString tooMany =
            QStringLiteral("Failed to parse the XML content:\nError: 1015 The file holds more than %1 %2 elements.\n");
        QTest::newRow("more parts than a design may hold")
            << designWithRocket("<Stage3Parts>" + QByteArray("<MassObject/>").repeated(5000) + "</Stage3Parts>"
                                + "<Stage2Parts>" + QByteArray("<MassObject/>").repeated(5001) + "</Stage2Parts>")
            << int(QzanResult::XmlParse) << tooMany.arg(10000).arg("part");
        QTest::newRow("more attached parts than a design may hold")
            << designWithRocket("<Stage3Parts>" + kPaperTubeOpen + "<AttachedParts>"
                                + QByteArray("<MassObject/>").repeated(10000) + "</AttachedParts></BodyTube></Stage3Parts>")
            << int(QzanResult::XmlParse) << tooMany.arg(10000).arg("part");
        QTest::newRow("more events than a design may hold")
            << designWithRocket("<SimulationEventList>" + QByteArray("<SimulationEvent/>").repeated(10001)
                                + "</SimulationEventList>")
            << int(QzanResult::XmlParse) << tooMany.arg(10000).arg("SimulationEvent");
        QTest::newRow("missing file") << QByteArray() << int(QzanResult::FileIO) << QString();
    }

    void loadFailureKeepsTheOpenDesign()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, result);
        QFETCH(QString, message);
        const QString path = scratchFile(QStringLiteral("broken.rkt"));
        QFile::remove(path);
        if (!bytes.isEmpty())
            writeFile(path, bytes);

        COrvexDoc document;
        buildThreeStageDesign(document);
        document.rocket().setFileName(QStringLiteral("/designs/open.rkt"));
        const std::unique_ptr<COrvexDoc> before(document.clone());

        QString errorText;
        QCOMPARE(document.loadFile(path, errorText), result);
        QVERIFY(document.isEqual(*before));
        if (!message.isEmpty()) {
            QCOMPARE(errorText, message);
        } else if (result == QzanResult::FileIO) {
            QFile missing(path);
            QVERIFY(!missing.open(QIODevice::ReadOnly));
            QCOMPARE(errorText, missing.errorString());
        } else {
            QVERIFY(errorText.startsWith("Failed to parse the XML content:\n"));
        }
    }

    void openingGivesADesignReadyToUse()
    {
        // StageCount 7 is out of range; the tube weighs rho x pi/4 x (OD² - ID²) x Len.
        const QString path = scratchFile(QStringLiteral("ready.rkt"));
        writeFile(path, designWithRocket("<StageCount>7</StageCount><Stage3Parts>" + kPaperTube + "</Stage3Parts>"));
        COrvexDoc document;
        QString errorText;
        bool repaired = false;
        QCOMPARE(document.openFile(path, errorText, &repaired), QzanResult::Ok);
        QVERIFY(repaired);
        CRocket &rocket = document.rocket();
        QCOMPARE(rocket.stageCount(), 3);
        CRocketPart *tube = rocket.stage3Parts().value(0);
        QVERIFY(tube);
        QCOMPARE(tube->rocket(), &rocket);
        QVERIFY(qAbs(rocket.calculatedMass(1) - paperTubeMassG(400)) < 1e-9);
        QVERIFY(qAbs(rocket.calculatedCG(1) - 200) < 1e-9);
        QCOMPARE(rocket.fileName(), path);

        // A file that does not read leaves the open design as it was.
        QCOMPARE(document.openFile(scratchFile(QStringLiteral("missing.rkt")), errorText), QzanResult::FileIO);
        QCOMPARE(rocket.stage3Parts().value(0), tube);
        QCOMPARE(rocket.fileName(), path);
    }

    void editingAPartRecalculatesTheResults()
    {
        const QString path = scratchFile(QStringLiteral("edited.rkt"));
        writeFile(path, designWithRocket("<Stage3Parts>" + kPaperTube + "</Stage3Parts>"));
        COrvexDoc document;
        QString errorText;
        QCOMPARE(document.openFile(path, errorText), QzanResult::Ok);
        CRocket &rocket = document.rocket();
        QVERIFY(qAbs(rocket.calculatedMass(1) - paperTubeMassG(400)) < 1e-9);

        auto *tube = dynamic_cast<CBodyTube *>(rocket.stage3Parts().value(0));
        QVERIFY(tube);
        tube->setLen(800);
        QVERIFY(qAbs(rocket.calculatedMass(1) - paperTubeMassG(800)) < 1e-9);
        QVERIFY(qAbs(rocket.calculatedCG(1) - 400) < 1e-9);

        // A value written by its element name counts as an edit too.
        QCOMPARE(tube->setElementTextByName("Len", QStringLiteral("200")), QzanResult::Ok);
        QVERIFY(qAbs(rocket.calculatedMass(1) - paperTubeMassG(200)) < 1e-9);

        // A part added to the tree weighs in once it changes.
        auto *payload = massObject(QStringLiteral("Payload"), 0);
        tube->attachedParts().append(payload);
        rocket.updateParts(UpdateStep::AssignOwner);
        payload->setKnownMass(50);
        payload->setUseKnownCG(true);
        QVERIFY(qAbs(rocket.calculatedMass(1) - paperTubeMassG(200) - 50) < 1e-9);
    }

    void theDeepestDesignTheReaderTakesOpens()
    {
        // Four levels above the parts and two per nested tube: 4000 levels in all, the readers' limit.
        const int depth = 1998;
        const QString path = scratchFile(QStringLiteral("deepest.rkt"));
        writeFile(path, designWithRocket("<Stage3Parts>"
                                         + orvextest::nestedXml("", kPaperTubeOpen + "<AttachedParts>",
                                                                "</AttachedParts></BodyTube>", depth, "")
                                         + "</Stage3Parts>"));
        COrvexDoc document;
        QString errorText;
        QCOMPARE(document.openFile(path, errorText), QzanResult::Ok);
        CRocket &rocket = document.rocket();
        int count = 0;
        rocket.countParts(rocket.stage3Parts(), count, PartSelection::All);
        QCOMPARE(count, depth);
        const CRocketPart *parent = nullptr;
        const CRocketPart *deepest = rocket.stage3Parts().value(0);
        while (deepest && !deepest->attachedParts().isEmpty()) {
            parent = deepest;
            deepest = deepest->attachedParts().first();
        }
        QCOMPARE(rocket.parentOf(deepest, false), parent);
        const double expectedMassG = depth * paperTubeMassG(400);
        QVERIFY(qAbs(rocket.calculatedMass(1) - expectedMassG) < 1e-9 * expectedMassG);
    }

    void readerFailureCodes()
    {
        COrvexDoc_File file;
        COrvexDoc document;
        QCOMPARE(file.read(scratchFile(QStringLiteral("none.rkt")), nullptr), QzanResult::NullPointer);
        QCOMPARE(file.errorString(), QStringLiteral("NULL Pointer value. Possible logic error."));
        QCOMPARE(file.write(nullptr), QzanResult::NullPointer);

        // A plain read keeps what it read before the failure; the document's own load does not.
        const QString path = scratchFile(QStringLiteral("half.rkt"));
        writeFile(path, designWithRocket("<Name>Half</Name><SideViewDims><Other/></SideViewDims>"));
        QCOMPARE(file.read(path, &document), QzanResult::XmlParse);
        QCOMPARE(document.rocket().name(), QStringLiteral("Half"));
        QCOMPARE(file.fileName(), path);
    }

    void loadsWhatTheFileHolds_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("fileVersion");
        QTest::addColumn<int>("simulations");

        QTest::newRow("version that is no number")
            << QByteArray("<OrvexDocument><FileVersion>abc</FileVersion><DesignInformation><RocketDesign>"
                          "<Name>V</Name></RocketDesign></DesignInformation></OrvexDocument>")
            << "V" << 0 << 0;
        QTest::newRow("without a simulation list")
            << QByteArray("<OrvexDocument><FileVersion>3</FileVersion><DesignInformation><RocketDesign>"
                          "<Name>N</Name></RocketDesign></DesignInformation></OrvexDocument>")
            << "N" << 3 << 0;
        QTest::newRow("without design information")
            << QByteArray("<OrvexDocument><SimulationResultsList><SimulationResults/></SimulationResultsList>"
                          "</OrvexDocument>")
            << "" << 0 << 1;
        QTest::newRow("unknown elements skipped with their contents")
            << designWithRocket("<Wings><Name>Inner</Name><Stage3Parts/></Wings><Name>Outer</Name>") << "Outer" << 4
            << 0;
        QTest::newRow("runtime-only element read") << designWithRocket("<Recalculate>0</Recalculate>") << "" << 4 << 0;
    }

    void loadsWhatTheFileHolds()
    {
        QFETCH(QByteArray, bytes);
        const QString path = scratchFile(QStringLiteral("read.rkt"));
        writeFile(path, bytes);
        COrvexDoc document;
        QString errorText;
        QCOMPARE(document.loadFile(path, errorText), QzanResult::Ok);
        QTEST(document.rocket().name(), "name");
        QTEST(document.fileVersion(), "fileVersion");
        QTEST(int(document.simulations().size()), "simulations");
        QVERIFY(document.rocket().stage3Parts().isEmpty());
        QCOMPARE(document.rocket().recalculate(), !bytes.contains("Recalculate"));
    }

    void attributeOfTheRocketIsReportedAndReadingGoesOn()
    {
        CRocket rocket;
        QStringList errors;
        QCOMPARE(readObject<CRocket_ParseState>("<RocketDesign Version=\"2\" Name=\"Attr\"><StageCount>2</StageCount>"
                                                "</RocketDesign>",
                                                "RocketDesign", &rocket, &errors),
                 QzanResult::Ok);
        QCOMPARE(errors, QStringList{"Error: 1016 Unknown element Version for class CRocket."});
        QCOMPARE(rocket.name(), QStringLiteral("Attr"));
        QCOMPARE(rocket.stageCount(), 2);
    }

    void loadedValuesAreRepaired()
    {
        const QString path = scratchFile(QStringLiteral("repair.rkt"));
        writeFile(path, designWithRocket("<StageCount>5</StageCount><ViewStageCount>4</ViewStageCount>"
                                         "<ViewStageCountEdit>0</ViewStageCountEdit><CPCalcFlags>3</CPCalcFlags>"));
        COrvexDoc document;
        QString errorText;
        QCOMPARE(document.loadFile(path, errorText), QzanResult::Ok);
        QVERIFY(document.rocket().repairLoadedValues());
        QCOMPARE(document.rocket().stageCount(), 3);
        QCOMPARE(document.rocket().viewStageCount(), 3);
        QCOMPARE(document.rocket().viewStageCountEdit(), 1);
        QCOMPARE(document.rocket().cpCalcFlags(), 4);
    }

    void savingWritesVersion4()
    {
        const QString path = scratchFile(QStringLiteral("old.rkt"));
        writeFile(path, "<OrvexDocument><FileVersion>7</FileVersion></OrvexDocument>");
        COrvexDoc document;
        QString errorText;
        QCOMPARE(document.loadFile(path, errorText), QzanResult::Ok);
        QCOMPARE(document.fileVersion(), 7);
        QCOMPARE(document.saveFile(path, errorText), QzanResult::Ok);
        QVERIFY(orvextest::fileBytes(path).contains("\n  <FileVersion>4</FileVersion>\n"));
    }

    void failingPartWriteFailsTheSaveAndKeepsTheFile()
    {
        const QString path = scratchFile(QStringLiteral("kept.rkt"));
        COrvexDoc document;
        buildThreeStageDesign(document);
        QString errorText;
        QCOMPARE(document.saveFile(path, errorText), QzanResult::Ok);
        const QByteArray saved = orvextest::fileBytes(path);

        // The failing part is followed by a part that writes well.
        document.rocket().stage3Parts().insert(1, new UnwritablePart);
        document.rocket().setFileName(QStringLiteral("/designs/before.rkt"));
        QCOMPARE(document.saveFile(path, errorText), QzanResult::FileIO);
        QCOMPARE(errorText, QStringLiteral("File I/O error."));
        QCOMPARE(orvextest::fileBytes(path), saved);
        QCOMPARE(document.rocket().fileName(), QStringLiteral("/designs/before.rkt"));
    }

    void saveIntoMissingFolderFails()
    {
        COrvexDoc document;
        QString errorText;
        const QString path = scratchFile(QStringLiteral("no such folder/design.rkt"));
        QCOMPARE(document.saveFile(path, errorText), QzanResult::FileIO);
        QVERIFY(!errorText.isEmpty());
        QVERIFY(!QFile::exists(path));
    }

    // A design that cannot reach the disk keeps the old file and names the system's reason, whether
    // its write fails at its commit (a small design) or while it is written (a design larger than the
    // buffers of the write: some 600 bytes a part, about 1.2 MB, beyond the file system's 256 kB).
    void aDesignThatCannotReachTheDiskKeepsTheOldFile_data()
    {
        QTest::addColumn<orvextest::WriteFailure>("failure");
        QTest::addColumn<int>("parts");
        for (const auto &[name, failure] : orvextest::kWriteFailures) {
            QTest::addRow("small design, %s", name) << failure << 1;
            QTest::addRow("large design, %s", name) << failure << 2000;
        }
    }
    void aDesignThatCannotReachTheDiskKeepsTheOldFile()
    {
        QFETCH(orvextest::WriteFailure, failure);
        QFETCH(int, parts);
        orvextest::FailingFolder folder(failure);
        QVERIFY2(folder.isAvailable(), qPrintable(folder.whyUnavailable()));
        const QString path = folder.fileHolding(QStringLiteral("design.rkt"), "old design");
        COrvexDoc document;
        for (int part = 0; part < parts; ++part)
            document.rocket().stage3Parts().append(massObject(QStringLiteral("Payload %1").arg(part), 1 + part % 7));
        document.rocket().setFileName(QStringLiteral("/designs/before.rkt"));
        QString errorText;
        QCOMPARE(folder.whileFailing([&] { return document.saveFile(path, errorText); }), QzanResult::FileIO);
        QCOMPARE(errorText, orvextest::systemReason(failure));
        QCOMPARE(folder.changesToTheFile(), QString());
        QCOMPARE(document.rocket().fileName(), QStringLiteral("/designs/before.rkt"));
    }
};

ORVEX_TEST(TestCOrvexDoc)
#include "tst_COrvexDoc.moc"
