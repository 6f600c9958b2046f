/*
 * Tests a group of rocket parts that has an XML file of its own. fillPayload builds one fixed
 * group, a tube with a parachute plus a streamer, and the tests save it, load it into another
 * group, copy it, scale it and move parts about. Loading is checked from two sides: on success the
 * file's parts replace the old ones and take their place among the rocket's serial numbers, while
 * on failure the group must equal a clone taken beforehand. Files go to a common scratch folder
 * under fixed names, so a test that reuses a name has to clear the old file first.
 */
#include "common/ObjectXml.h"
#include "common/NestedXml.h"
#include "common/TestMain.h"
#include "common/WriteFailure.h"
#include "components/CMassObject.h"
#include "components/CParachute.h"
#include "components/CStreamer.h"
#include "components/CSubAssembly.h"
#include "components/CSubAssembly_File.h"
#include "foundation/QzanErrors.h"
#include "model/CBodyTube.h"
#include "model/CRocket.h"

#include <QFile>
#include <QTest>

#include <memory>

namespace {

QString scratchFile(const QString &name)
{
    return orvextest::scratchDir(QStringLiteral("sub-assemblies")) + QLatin1Char('/') + name;
}

// QVERIFY returns from this helper alone: if the file cannot be opened the test is marked failed,
// but the caller runs on. The local QFile closes on return, so its bytes are flushed before the
// caller reads the path.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

template <class Part> Part *numbered(Part *part, int32_t serialNo, const QString &name)
{
    part->setSerialNo(serialNo);
    part->setName(name);
    return part;
}

// A payload section: a tube holding a parachute, and a streamer.
void fillPayload(CSubAssembly &group)
{
    group.setName(QStringLiteral("Payload & <recovery>"));
    group.setDescription(QStringLiteral("Bay \"A\""));
    group.setXb(42.5);
    // Serials run 3 for the group, 4 for the tube, 5 for the parachute and 6 for the streamer. The
    // loading tests count on these numbers to predict which ones clash.
    group.setSerialNo(3);
    auto *tube = numbered(new CBodyTube, 4, QStringLiteral("Bay"));
    tube->setOD(41.6);
    tube->setID(40.5);
    tube->setLen(254);
    auto *chute = numbered(new CParachute, 5, QStringLiteral("Main"));
    chute->setDia(609.6);
    chute->setSideCount(0);
    chute->setShroudLineMaterial(QStringLiteral("Hemp"));
    chute->setLocationMode(LocationMode::FromParentBase);
    chute->setXb(20);
    tube->attachedParts() << chute;
    auto *streamer = numbered(new CStreamer, 6, QStringLiteral("Drogue"));
    streamer->setLen(1000);
    streamer->setWidth(50);
    streamer->setIsFolded(true);
    group.attachedParts() << tube << streamer;
}

// Compares the lists pair by pair, so the same parts in another order count as different. The size
// check comes first because the loop indexes b by the length of a.
bool sameParts(const CRocketPartList &a, const CRocketPartList &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (!a[i]->isEqual(*b[i]))
            return false;
    }
    return true;
}

} // namespace

// Qt Test runs the private slots as tests, except that a slot ending in _data fills the rows for
// the slot of the same name. A failed QVERIFY or QCOMPARE returns from the slot at once, so later
// lines may rely on earlier checks.
class TestCSubAssembly : public QObject
{
    Q_OBJECT
private slots:
    void newSubAssembly()
    {
        CRocket rocket;
        CSubAssembly group(&rocket);
        QCOMPARE(group.name(), QString("Subassembly"));
        QCOMPARE(group.elementIndex("DiskFileName"), 51);
        QCOMPARE(group.elementIndex("Description"), 52);
        QCOMPARE(group.axialLength(LengthUnit::Millimeter), 0.0);
        // Only the base checks, and a group needs no material.
        QVERIFY(group.validate());

        auto *tube = new CBodyTube;
        tube->setLen(254);
        group.attachedParts() << tube << new CMassObject;
        QCOMPARE(group.axialLength(LengthUnit::Millimeter), 254.0);
        // An empty sub-assembly before the tube is no first part (it had made the length 0).
        auto *empty = new CSubAssembly(&rocket);
        // The inner group makes the outer one non-empty by count though neither holds a real part,
        // so emptiness has to be judged down through nested groups.
        empty->attachedParts() << new CSubAssembly(&rocket);
        group.attachedParts().prepend(empty);
        QCOMPARE(group.axialLength(LengthUnit::Millimeter), 254.0);

        QVERIFY(!writtenBytes(group).contains("DiskFileName"));
        group.setDiskFileName(QStringLiteral("/parts/bay.oxa"));
        QVERIFY(writtenBytes(group).contains("  <DiskFileName>/parts/bay.oxa</DiskFileName>\n"));
    }

    void copiesAndComparison()
    {
        CSubAssembly group;
        fillPayload(group);
        group.setDiskFileName(QStringLiteral("bay.oxa"));
        std::unique_ptr<CRocketPart> copy(group.clone());
        QVERIFY(copy->isEqual(group));
        auto *other = static_cast<CSubAssembly *>(copy.get());
        QCOMPARE(other->description(), group.description());
        other->setDescription(QStringLiteral("changed"));
        QVERIFY(!other->isEqual(group));
        // The description is put back first so that the next inequality can come only from the
        // parachute two levels down, changed from 609.6 to 600.
        other->setDescription(group.description());
        static_cast<CParachute *>(other->attachedParts()[0]->attachedParts()[0])->setDia(600);
        QVERIFY(!other->isEqual(group));

        // Scaling leaves the group's parts alone.
        QVERIFY(group.scaleBy(2));
        QCOMPARE(group.xb(), 85.0);
        QCOMPARE(static_cast<CBodyTube *>(group.attachedParts()[0])->len(), 254.0);
    }

    void savedFileLoadsBackIntoAnEmptySubAssembly()
    {
        CSubAssembly group;
        fillPayload(group);
        const QString path = scratchFile(QStringLiteral("payload.oxa"));
        group.setDiskFileName(path);
        QString errorText = QStringLiteral("old");
        QVERIFY(group.saveToFile(errorText));
        QVERIFY(errorText.isEmpty());
        const QByteArray bytes = orvextest::fileBytes(path);
        QVERIFY(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SubAssembly>\n"));
        QVERIFY(bytes.contains("<Name><![CDATA[Payload & <recovery>]]></Name>"));
        QVERIFY(bytes.endsWith("</SubAssembly>\n"));

        CRocket rocket;
        auto *loaded = numbered(new CSubAssembly, 1, QStringLiteral("Mine"));
        loaded->setXb(7);
        rocket.stage3Parts() << loaded;
        // The rocket has used serials up to 2, so the file's 4, 5 and 6 are free and kept, and the
        // last serial number rises to 6. The group itself stays 1 and does not take the file's 3.
        rocket.setLastSerialNumber(2);
        // Runs before the load so that the group is already part of the rocket when its new parts,
        // down to the parachute inside the tube, are expected to point to it.
        rocket.updateParts(UpdateStep::AssignOwner);
        loaded->setDiskFileName(path);
        QVERIFY(loaded->loadFromFile(errorText));
        QVERIFY(errorText.isEmpty());
        QVERIFY(sameParts(loaded->attachedParts(), group.attachedParts()));
        // The group keeps its own values; its parts join the rocket.
        QCOMPARE(loaded->name(), QString("Mine"));
        QCOMPARE(loaded->serialNo(), 1);
        QCOMPARE(loaded->xb(), 7.0);
        QCOMPARE(loaded->diskFileName(), path);
        QVERIFY(loaded->description().isEmpty());
        QCOMPARE(loaded->attachedParts()[0]->rocket(), &rocket);
        QCOMPARE(loaded->attachedParts()[0]->attachedParts()[0]->rocket(), &rocket);
        QCOMPARE(rocket.lastSerialNumber(), 6);
    }

    void loadingReplacesThePartsAndRenumbersTakenSerials()
    {
        CSubAssembly source;
        fillPayload(source);
        const QString path = scratchFile(QStringLiteral("renumber.oxa"));
        source.setDiskFileName(path);
        QString errorText;
        QVERIFY(source.saveToFile(errorText));

        // Serial 5 (the file's parachute) is taken by a tube of the rocket.
        CRocket rocket;
        auto *nose = numbered(new CBodyTube, 5, QStringLiteral("Upper"));
        auto *group = numbered(new CSubAssembly, 9, QStringLiteral("Group"));
        auto *old = numbered(new CMassObject, 10, QStringLiteral("Old"));
        group->attachedParts() << old;
        rocket.stage3Parts() << nose << group;
        // Serials 5, 9 and 10 are in use and 10 is the last one given. The file's 4 and 6 are free
        // and stay; its 5 clashes and takes the next number, 11.
        rocket.setLastSerialNumber(10);
        rocket.updateParts(UpdateStep::AssignOwner);
        group->setDiskFileName(path);
        QVERIFY(group->loadFromFile(errorText));

        QCOMPARE(group->attachedParts().size(), 2);
        QCOMPARE(group->attachedParts()[0]->name(), QString("Bay"));
        QCOMPARE(group->attachedParts()[0]->serialNo(), 4);
        CRocketPart *chute = group->attachedParts()[0]->attachedParts()[0];
        QCOMPARE(chute->serialNo(), 11);
        QCOMPARE(group->attachedParts()[1]->serialNo(), 6);
        QCOMPARE(rocket.lastSerialNumber(), 11);
        // The part already in the rocket keeps its number and the incoming one gives way, so an
        // existing serial still finds the same part.
        QCOMPARE(rocket.findBySerialNo(5), nose);
    }

    void failedLoadKeepsWhatWasThere_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // An empty report means the exact text is not fixed here: the test then asks the system
        // for it when there is no file, or checks only the opening line of a parse error.
        QTest::addColumn<QString>("report");

        const QString noRoot = QStringLiteral("Failed to parse the XML content:\n"
                                              "Error: 1016 No initial parse state for element \"%1\".\n");
        QTest::newRow("root in another case") << QByteArray("<Subassembly><Name>X</Name></Subassembly>")
                                               << noRoot.arg("Subassembly");
        QTest::newRow("a part as root") << QByteArray("<BodyTube><Name>X</Name></BodyTube>") << noRoot.arg("BodyTube");
        // The parachute has been read in full before Wing stops the parser, so this row shows that
        // parts already read are dropped too.
        QTest::newRow("unknown part halfway")
            << QByteArray("<SubAssembly><Name>Half</Name><AttachedParts><Parachute><Name>Read</Name></Parachute>"
                          "<Wing/></AttachedParts></SubAssembly>")
            << QStringLiteral("Failed to parse the XML content:\nError: 1016 Unknown element \"Wing\". Parse state "
                              "element \"AttachedParts\".\n");
        // Each repeat opens two elements, MassObject and AttachedParts, hence half the depth. The
        // reader has to stop with an error past 4000 levels.
        QTest::newRow("parts nested deep enough to break the stack")
            << orvextest::nestedXml("<SubAssembly><AttachedParts>", "<MassObject><AttachedParts>",
                                    "</AttachedParts></MassObject>", orvextest::kStackBreakingDepth / 2,
                                    "</AttachedParts></SubAssembly>")
            << QStringLiteral("Failed to parse the XML content:\nError: 1015 Elements are nested deeper than 4000 "
                              "levels.\n");
        QTest::newRow("cut short") << QByteArray("<SubAssembly><AttachedParts><Streamer><Len>5</Le") << QString();
        QTest::newRow("missing file") << QByteArray() << QString();
    }
    void failedLoadKeepsWhatWasThere()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, report);
        const QString path = scratchFile(QStringLiteral("broken.oxa"));
        // The rows share this path, so the previous row's file is removed; otherwise the row
        // without bytes would read it.
        QFile::remove(path);
        if (!bytes.isEmpty())
            writeFile(path, bytes);

        CRocket rocket;
        auto *group = new CSubAssembly;
        fillPayload(*group);
        rocket.stage3Parts() << group;
        rocket.updateParts(UpdateStep::AssignOwner);
        group->setDiskFileName(path);
        const std::unique_ptr<CRocketPart> before(group->clone());

        QString errorText;
        QVERIFY(!group->loadFromFile(errorText));
        QVERIFY(group->isEqual(*before));
        QCOMPARE(group->diskFileName(), path);
        QCOMPARE(group->attachedParts()[0]->rocket(), &rocket);
        if (!report.isEmpty()) {
            QCOMPARE(errorText, report);
        } else if (bytes.isEmpty()) {
            // Opening the absent file here yields the system's own wording, so the comparison does
            // not depend on the platform or language of the run.
            QFile missing(path);
            QVERIFY(!missing.open(QIODevice::ReadOnly));
            QCOMPARE(errorText, missing.errorString());
        } else {
            QVERIFY(errorText.startsWith("Failed to parse the XML content:\n"));
        }
    }

    void fileCodes()
    {
        CSubAssembly_File file(scratchFile(QStringLiteral("codes.oxa")));
        QCOMPARE(file.read(nullptr), QzanResult::NullPointer);
        QCOMPARE(file.errorString(), QStringLiteral("NULL Pointer value. Possible logic error."));
        QCOMPARE(file.write(nullptr), QzanResult::NullPointer);

        writeFile(file.fileName(), "<Subassembly/>");
        CSubAssembly group;
        QCOMPARE(file.read(&group), QzanResult::XmlParse);

        // Read directly, the file's own values replace the group's; unknown attributes are reported.
        writeFile(file.fileName(), "<SubAssembly Colour=\"red\"><Name>From file</Name><SerialNo>8</SerialNo>"
                                   "<Description>D</Description><Unknown><Deep/></Unknown></SubAssembly>");
        CSubAssembly_ParseManager manager(&group);
        // Ok in spite of unknown content: the Colour attribute is listed in errors, and the
        // Unknown element with its child adds no entry. That differs from AttachedParts, where an
        // unknown part fails the load.
        QCOMPARE(file.readDocument(manager, 1 << 20, 1 << 20), QzanResult::Ok);
        QCOMPARE(manager.errors(), QStringList{"Error: 1016 Unknown element Colour for class CSubAssembly."});
        QCOMPARE(group.name(), QString("From file"));
        QCOMPARE(group.serialNo(), 8);
        QCOMPARE(group.description(), QString("D"));
    }

    void saveIntoAMissingFolderFails()
    {
        CSubAssembly group;
        fillPayload(group);
        const QString path = scratchFile(QStringLiteral("no such folder/payload.oxa"));
        group.setDiskFileName(path);
        QString errorText;
        QVERIFY(!group.saveToFile(errorText));
        QVERIFY(!errorText.isEmpty());
        QVERIFY(!QFile::exists(path));
    }

    void movingTheGroupKeepsItsPartsInPlace()
    {
        CSubAssembly group;
        auto *front = new CBodyTube;
        front->setXb(5);
        auto *base = new CBodyTube;
        base->setLocationMode(LocationMode::FromParentBase);
        base->setXb(3);
        auto *grandchild = new CMassObject;
        grandchild->setXb(12);
        auto *grandchildFromTip = new CMassObject;
        grandchildFromTip->setLocationMode(LocationMode::FromNoseTip);
        grandchildFromTip->setXb(300);
        front->attachedParts() << grandchild << grandchildFromTip;
        group.attachedParts() << front << base;

        // Returns how many parts it changed: front, base and the tip-measured grandchild. front
        // goes from 5 to 15; base counts from the other end, so 3 becomes -7 for the same
        // movement. The plain grandchild rides along with its parent and stays 12, while the one
        // measured from the nose tip has to go from 300 to 310.
        QCOMPARE(group.moveAttachedParts(10), 3);
        QCOMPARE(front->xb(), 15.0);
        QCOMPARE(base->xb(), -7.0);
        QCOMPARE(grandchild->xb(), 12.0);
        QCOMPARE(grandchildFromTip->xb(), 310.0);

        // The group's own parts move with it whatever they are measured from.
        auto *fromTip = new CMassObject;
        fromTip->setLocationMode(LocationMode::FromNoseTip);
        fromTip->setXb(400);
        group.attachedParts() << fromTip;
        QCOMPARE(group.moveAttachedParts(-2.5), 4);
        QCOMPARE(fromTip->xb(), 397.5);
        QCOMPARE(base->xb(), -4.5);
        QCOMPARE(CSubAssembly().moveAttachedParts(10), 0);
    }

    void aSmallSubAssemblyThatCannotReachTheDiskKeepsTheOldFile_data()
    {
        orvextest::addWriteFailureRows();
    }
    void aSmallSubAssemblyThatCannotReachTheDiskKeepsTheOldFile()
    {
        QFETCH(orvextest::WriteFailure, failure);
        orvextest::FailingFolder folder(failure);
        QVERIFY2(folder.isAvailable(), qPrintable(folder.whyUnavailable()));
        CSubAssembly group;
        group.setName(QStringLiteral("Bay"));
        group.attachedParts() << numbered(new CMassObject, 4, QStringLiteral("Ballast"));
        group.setDiskFileName(folder.fileHolding(QStringLiteral("bay.oxa"), "old parts"));
        QString errorText;
        // The save runs inside the callback, whose result is handed back. Afterwards the text must
        // be the system's own reason, and an empty changesToTheFile means the old file is as it
        // was.
        QVERIFY(!folder.whileFailing([&] { return group.saveToFile(errorText); }));
        QCOMPARE(errorText, orvextest::systemReason(failure));
        QCOMPARE(folder.changesToTheFile(), QString());
    }
};

// The class is declared in this .cpp, so the moc output is included below it; without that the
// test class has no meta-object and does not link.
ORVEX_TEST(TestCSubAssembly)
#include "tst_CSubAssembly.moc"
