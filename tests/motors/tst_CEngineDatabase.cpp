/*
 * Exercises a motor collection that reads and writes RASP (.eng), ALT4 (.edx) and XML (.oxe)
 * files, looks motors up, steps through them with a cursor and owns them. Helpers build motors and
 * file contents in memory; the tests write these into fresh folders, load them and compare the
 * resulting codes, counts and error texts. Two rules on failure run through the tests: load(false)
 * on a refused file leaves the motors already held, while loadFiles() replaces them with whatever
 * the readable files give. Slots with a _data partner run once for each row and build a new
 * collection each time.
 */
#include "DatabaseTestSupport.h"
#include "MotorTestSupport.h"
#include "common/WatchedPipe.h"
#include "common/WriteFailure.h"
#include "common/NumericCheck.h"
#include "foundation/QzanElementSpecTable.h"
#include "foundation/QzanErrors.h"
#include "motors/CEngineDatabase.h"

#include <QTest>

#include <functional>

using motortest::fillMotor;

namespace {

// The curve is a triangle from 0 through 8 N at 0.1 s to 0 at 1 s, so its impulse is 8 * 1 / 2 = 4
// N·s. Tests that check derived values or change point 1 of the curve rely on these numbers.
CEngine motor(const QString &code, const QString &maker, double diameter = 18)
{
    CEngine engine;
    fillMotor(engine, {{0, 0}, {0.1, 8}, {1, 0}}, 10, 20);
    engine.setCode(code);
    engine.setManufacturer(maker);
    engine.setDiameter(diameter);
    engine.setDelays({3});
    return engine;
}

// Two motors, each a head line followed by lines of time and thrust. The line with thrust 0 closes
// the curve; a motor without it is refused, as filesThatFailAreNamed() shows. Blanks separate the
// fields of a head line, so the maker's name is written with an underscore.
const char kRaspFile[] = "TW-A8R 18 70 3 0.003 0.016 Tallowmere_Propulsion\n0.1 4\n0.7 0\n"
                          "TW-B4R 18 70 2 0.006 0.02 Tallowmere_Propulsion\n0.2 5\n0.9 0\n";

// One ALT4 motor built from tagged lines. The diameter is given in inches: 0.944882 * 25.4 is 24
// mm, the value that folderFillsOneCollection() expects. Tag 20 repeats, once for each point of
// the curve.
QByteArray edxFile()
{
    // The tag is right-aligned in two columns, then come two blanks, 14 blanks from padding an
    // empty string, and one more. The value therefore starts after 19 characters, whatever the
    // tag's number of digits.
    const auto line = [](int tag, const char *value) {
        return QStringLiteral("%1  %2 %3\r\n").arg(tag, 2).arg(QString(), -14).arg(QLatin1String(value)).toLatin1();
    };
    return line(1, "EH-E9N") + line(3, "Emberhollow") + line(7, "0.944882") + line(11, "35.8") + line(12, "57")
        + line(20, "0.1 19") + line(20, "2.9 0");
}

} // namespace

// Public helpers come first and are not slots, so Qt Test does not run them as tests. The private
// section at the end holds the rows and the check shared by the refused-file slots.
class TestCEngineDatabase : public QObject
{
    Q_OBJECT

    // The collection of the folder's files, XML stored with stale derived values.
    QString motorFolder()
    {
        // The files are named so that their order by name differs from the order in which they are
        // written here: c.oxe is saved first but its motor is expected fourth, after those of
        // a.eng and b.edx.
        const QString folder = dbtest::freshDir("folder");
        CEngineDatabase xml;
        // An impulse of 99 contradicts the curve, whose area is 4 N·s. If loading took the stored
        // number instead of working it out from the points, the test would see 99.
        CEngine stale = motor("TW-C6R", "Tallowmere Propulsion");
        stale.setTotalImpulse(99);
        xml.addEngineCopy(stale);
        xml.setFileName(folder + "/c.oxe");
        // QVERIFY returns without a value and so cannot be used in a function that returns a
        // QString. An empty folder name tells the caller that saving failed, and the caller must
        // check it before loading.
        if (!xml.save())
            return QString();
        dbtest::writeBytes(folder + "/a.eng", kRaspFile);
        dbtest::writeBytes(folder + "/b.edx", edxFile());
        // The upper-case extension checks that a folder scan finds motor files in any letter case.
        dbtest::writeBytes(folder + "/d.ENG", "TW-D12R 24 70 5 0.021 0.042 Tallowmere_Propulsion\n0.2 20\n1.6 0\n");
        // This file and notes.txt must be passed over. The text file holds a well-formed RASP
        // motor, so reading it by mistake would add a second TW-C6R to the list of codes.
        dbtest::writeBytes(folder + "/c.oxe.bak", "<engine-database/>");
        dbtest::writeBytes(folder + "/notes.txt", "TW-C6R 18 70 5 0.01 0.02 TLW\n0.1 5\n1 0\n");
        return folder;
    }

private slots:
    void motorFilesThatCannotReachTheDiskKeepTheOldFile_data()
    {
        // A column of an own type needs that type to be known to Qt's meta-type system, and the
        // type given here must be the same as the one QFETCH names, or the fetch fails.
        QTest::addColumn<orvextest::WriteFailure>("failure");
        QTest::addColumn<QString>("name");
        for (const char *name : {"motors.eng", "motors.oxe"}) {
            QTest::addRow("%s, file-size limit", name) << orvextest::WriteFailure::FileSizeLimit << name;
            QTest::addRow("%s, full file system", name) << orvextest::WriteFailure::FullFileSystem << name;
        }
    }
    void motorFilesThatCannotReachTheDiskKeepTheOldFile()
    {
        QFETCH(orvextest::WriteFailure, failure);
        QFETCH(QString, name);
        // The folder object sets up the failing condition and may be unable to do so on the
        // machine at hand; the check that follows then stops the test with the reason, before
        // anything is concluded from save().
        orvextest::FailingFolder folder(failure);
        QVERIFY2(folder.isAvailable(), qPrintable(folder.whyUnavailable()));
        // The old content must be in place before the failing save, since the last check compares
        // the file with it. Without an old file the test could not tell a kept file from one never
        // written.
        const QString path = folder.fileHolding(name, "old motors");
        CEngineDatabase collection;
        collection.addEngineCopy(motor("TW-C6R", "Tallowmere_Propulsion"));
        collection.setFileName(path);
        // Only save() runs under the failing condition. Creating the file and the collection
        // beforehand keeps their own writes from failing and hiding the result that is being
        // tested.
        QVERIFY(!folder.whileFailing([&collection] { return collection.save(); }));
        QCOMPARE(collection.lastError(), QString("Unable to write engine data file:\n%1\nError: %2")
                                             .arg(path, orvextest::systemReason(failure)));
        QCOMPARE(folder.changesToTheFile(), QString());
    }

    void elementTable()
    {
        // The table is static and shared by all collections, while the texts set below belong to
        // one collection. Positions matter here: entry 0 is the version, entry 1 a list of
        // children and entry 5 exists at run time only.
        const QzanElementSpecTable &table = CEngineDatabase::specTable();
        QCOMPARE(table.count(), 6);
        QCOMPARE(QByteArray(table.name(0)), QByteArray("version"));
        QCOMPARE(table.kind(1), int(QzanElementKind::ChildList));
        QCOMPARE(table.kind(5), int(QzanElementKind::RuntimeOnly));
        CEngineDatabase collection;
        QCOMPARE(collection.setElementTextByName("oxe-ext", ".xml"), int32_t(0));
        QCOMPARE(collection.oxeExtension(), QStringLiteral(".xml"));
        // Text for the list of motors is accepted without an error code, unlike an unknown name.
        // The last check adds that a name must match in full: "versions" is not taken for
        // "version".
        QCOMPARE(collection.setElementTextByName("engine-list", "text"), int32_t(0));
        QString text;
        // A collection whose version was never set reports that it has no text for it, rather than
        // succeeding with an empty one.
        QVERIFY(!collection.elementTextByName("version", text));
        QCOMPARE(collection.setElementTextByName("versions", "1"), int32_t(QzanResult::UnknownElement));
    }

    void folderFillsOneCollection()
    {
        const QString folder = motorFolder();
        QVERIFY(!folder.isEmpty());
        CEngineDatabase collection;
        QVERIFY2(collection.loadFolder(folder), qPrintable(collection.lastError()));
        QVERIFY2(collection.lastError().isEmpty(), qPrintable(collection.lastError()));
        QStringList codes;
        for (const CEngine *engine : collection.engines())
            codes.append(engine->code());
        // The order follows the file names a, b, c and d, and within a file the order of its
        // motors. The checks below pick motors by index and depend on this: 2 is from b.edx and 3
        // from c.oxe.
        QCOMPARE(codes, QStringList({"TW-A8R", "TW-B4R", "EH-E9N", "TW-C6R", "TW-D12R"}));

        const CEngine &xmlMotor = *collection.engines().at(3);
        // Derived values are computed again: 8 N peak over 1 s is 4 N·s.
        QCOMPARE(xmlMotor.totalImpulseIn(), 4.0);
        // The empty mass comes back as given to fillMotor(), so recomputing the derived values on
        // loading must leave the stored masses alone.
        QCOMPARE(xmlMotor.emptyMassIn(), 10.0);
        const CEngine &edxMotor = *collection.engines().at(2);
        // The tolerance is needed because the file's inches are rounded to six decimals: 0.944882
        // * 25.4 gives 24.0000028 mm, not exactly 24.
        QVERIFY_ABSOLUTE(edxMotor.diameterIn(), 24, 1e-4);
        // The file's first point is 19 N at 0.1 s, so the expected area includes a rise from 0 at
        // time 0: 0.1 * 19 / 2 = 0.95, plus the fall over 2.8 s, 26.6, together 27.55 N·s.
        QVERIFY_ABSOLUTE(edxMotor.totalImpulseIn(), (0.1 * 19 / 2 + 2.8 * 19 / 2), 1e-9);
    }

    void filesThatFailAreNamed()
    {
        const QString folder = dbtest::freshDir("files");
        dbtest::writeBytes(folder + "/good.eng", kRaspFile);
        // The curve stops at 5 N and never comes back to zero thrust, which makes the motor
        // incomplete and the whole file unreadable.
        dbtest::writeBytes(folder + "/broken.eng", "TW-C6R 18 70 5 0.01 0.02 TLW\n0.1 5\n");
        CEngineDatabase collection;
        collection.addEngineCopy(motor("OLD", "TLW"));
        // One readable file is enough for loadFiles() to return true, so a caller must look at
        // lastError() to learn of the others. The count of 2 also shows that OLD is gone: the call
        // replaces the motors and does not add to them.
        QVERIFY(collection.loadFiles({folder + "/missing.eng", folder + "/good.eng", folder + "/broken.eng"}));
        QCOMPARE(collection.engineCount(), 2);
        const QString error = collection.lastError();
        // A reason that names the file is not preceded by its name.
        QVERIFY2(error.startsWith("Unable to read engine data file:\n" + folder + "/missing.eng\n"), qPrintable(error));
        QVERIFY2(error.contains(folder + "/broken.eng:\nError reading the engine database."), qPrintable(error));
        QVERIFY(!error.contains("good.eng"));

        // When no file can be read the call fails and the collection ends up empty, even though it
        // held two motors before. This differs from load(false), which keeps them. An empty list
        // of names counts as failure too.
        QVERIFY(!collection.loadFiles({folder + "/missing.eng"}));
        QCOMPARE(collection.engineCount(), 0);
        QVERIFY(!collection.loadFiles({}));
    }

    // A file past the size limit is refused by name, whatever its format, and the collection keeps its
    // motors; one at the limit is read (its zeros are then refused as no text or no XML).
    void filesPastTheSizeLimitAreRefusedByName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("tooLarge");
        // 32 * 1024 * 1024 is 33,554,432 bytes, and a file of exactly that size is still read. In
        // the rows below + binds tighter than <<, so limit + 1 is streamed as one value.
        const qint64 limit = 32 * 1024 * 1024;
        for (const char *name : {"huge.eng", "huge.oxe", "huge.edx"}) {
            QTest::addRow("%s, one byte past the limit", name) << name << limit + 1 << true;
            QTest::addRow("%s, at the limit", name) << name << limit << false;
        }
    }
    void filesPastTheSizeLimitAreRefusedByName()
    {
        QFETCH(QString, name);
        QFETCH(qint64, size);
        QFETCH(bool, tooLarge);
        const QString path = dbtest::freshDir("size") + QLatin1Char('/') + name;
        QFile file(path);
        // Sparse: the file system holds none of its zeros.
        QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(size));
        file.close();
        CEngineDatabase collection;
        collection.addEngineCopy(motor("OLD", "Tallowmere Propulsion"));
        collection.setFileName(path);
        // Loading fails in both kinds of row, so the return value alone proves nothing about the
        // limit. The comparison of the error text below separates them: it must equal the refusal
        // for the larger file and differ for the one at the limit.
        QVERIFY(!collection.load(false));
        const QString refusal = QStringLiteral("Unable to read engine data file:\n%1\nError: The file is larger than 32 "
                                               "MB, the most that is read.")
                                    .arg(path);
        QCOMPARE(collection.lastError() == refusal, tooLarge);
        // The motor added before loading is still there, so a failed load() must not clear the
        // collection before it knows that the new content can be used.
        QCOMPARE(collection.engineCount(), 1);
        QCOMPARE(collection.engines().at(0)->code(), QStringLiteral("OLD"));
    }

    // A file of more motors, or a curve of more points, than a file may hold is refused with the count.
    void filesPastTheCountsAreRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        QByteArray motors;
        // The loop ends at 10001, one motor past the bound of 10000. Each motor has just two
        // points, so no bound on points is reached first.
        for (int n = 1; n <= 10001; ++n)
            motors += "OX-" + QByteArray::number(n) + " 18 70 3 0.01 0.02 OX\n0.1 5\n0.5 0\n";
        QByteArray curve = "OX-1 18 70 3 0.01 0.02 OX\n";
        QByteArray xmlCurve = "<engine-database><engine-list><engine code=\"OX-1\" mfg=\"OX\"><data>";
        // The loop writes 20000 points and the closing zero at 21 s makes 20001, one too many.
        // Three decimals are enough to keep the times apart and rising, from 0.001 to 20.000.
        for (int i = 1; i <= 20000; ++i) {
            curve += QByteArray::number(i * 0.001, 'f', 3) + " 5\n";
            xmlCurve += "<eng-data t=\"" + QByteArray::number(i * 0.001, 'f', 3) + "\" f=\"5\"/>";
        }
        curve += "21 0\n";
        xmlCurve += "<eng-data t=\"21\" f=\"0\"/></data></engine></engine-list></engine-database>";
        QTest::newRow("motors") << "motors.eng" << motors << "The file holds more than 10000 engines.";
        QTest::newRow("curve") << "curve.eng" << curve << "The thrust curve holds more than 20000 points.";
        QTest::newRow("XML curve") << "curve.oxe" << xmlCurve << "The thrust curve holds more than 20000 points.";
    }
    void filesPastTheCountsAreRefused()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        const QString path = dbtest::freshDir("counts") + QLatin1Char('/') + name;
        dbtest::writeBytes(path, content);
        CEngineDatabase collection(path);
        collection.addEngineCopy(motor("OLD", "Tallowmere Propulsion"));
        QVERIFY(!collection.load(false));
        // The reason is searched for, not compared, since the message holds more than the reason.
        // The printed text is cut to 400 characters to keep a failure readable.
        QVERIFY2(collection.lastError().contains(reason), qPrintable(collection.lastError().left(400)));
        QCOMPARE(collection.engineCount(), 1);
        QCOMPARE(collection.engines().at(0)->code(), QStringLiteral("OLD"));
    }

    // The motor collection made of a good file and a file refused at a bound of its counts, or at a
    // broken motor after good ones, in each text format: the refused file gives it no motor. A function
    // for each format keeps each short.
    void aRefusedRaspFileGivesTheCollectionNoMotor_data() { addRefusedFileRows(TextFormat::Rasp); }
    // Qt Test finds the rows of a slot by its name with _data added, so each format needs its own
    // pair of slots even though both pairs call the same two helpers.
    void aRefusedRaspFileGivesTheCollectionNoMotor() { checkTheRefusedFile(); }
    void aRefusedAlt4FileGivesTheCollectionNoMotor_data() { addRefusedFileRows(TextFormat::Alt4); }
    void aRefusedAlt4FileGivesTheCollectionNoMotor() { checkTheRefusedFile(); }

    // Not a plain file: a motor file name that leads to an endless device is refused before reading.
    void aDeviceIsNoMotorFile()
    {
        const QString path = dbtest::freshDir("device") + QStringLiteral("/zero.eng");
        // The link's name ends in .eng, so the file passes for a motor file by name and only a
        // look at what it leads to can refuse it. Reading /dev/zero would never reach an end.
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        CEngineDatabase collection;
        collection.setFileName(path);
        QVERIFY(!collection.load(false));
        QCOMPARE(collection.lastError(),
                 QStringLiteral("Unable to read engine data file:\n%1\nError: It is not a plain file.").arg(path));
    }

    // A named pipe is refused by name without being opened, in each format, so that reading does not
    // wait for a program to write into it.
    void aPipeIsRefusedWithoutBeingOpened_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : {"pipe.eng", "pipe.oxe", "pipe.edx"})
            QTest::newRow(name) << name;
    }
    void aPipeIsRefusedWithoutBeingOpened()
    {
        QFETCH(QString, name);
        const QString path = dbtest::freshDir("pipe") + QLatin1Char('/') + name;
        // The watcher must be in place before load() so that an opening by load() is noticed. The
        // check of isReady() keeps a pipe that could not be made from passing as one that was not
        // opened.
        orvextest::WatchedPipe pipe(path);
        QVERIFY(pipe.isReady());
        CEngineDatabase collection;
        collection.setFileName(path);
        QVERIFY(!collection.load(false));
        QVERIFY(!pipe.wasOpened());
        QCOMPARE(collection.lastError(),
                 QStringLiteral("Unable to read engine data file:\n%1\nError: It is not a plain file.").arg(path));
    }

    void findsMotorsByCodeAndMaker_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("maker");
        QTest::addColumn<int>("found"); // index of the motor found, -1 for none
        QTest::newRow("exact") << "TW-C6R" << "Tallowmere Propulsion" << 1;
        QTest::newRow("code in lower case") << "tw-c6r" << "Tallowmere Propulsion" << 1;
        // Motors 1 and 2 share a code, and their makers are two names of the same manufacturer in
        // the vendor file. The exact spelling must win over the earlier motor that matches only
        // through the alias.
        QTest::newRow("exact maker before an alias") << "TW-C6R" << "Tallow Works" << 2;
        // No motor carries this maker's name. The vendor file ties it to the names of motors 1 and
        // 2, and the first of them in the collection is taken.
        QTest::newRow("maker known under another name") << "TW-C6R" << "Tallowmere" << 1;
        QTest::newRow("maker in other letter case") << "TW-C6R" << "tallowmere propulsion" << 1;
        QTest::newRow("empty maker") << "TW-C6R" << "" << -1;
        QTest::newRow("unknown maker") << "TW-C6R" << "Quillfeather Aerospace" << -1;
        QTest::newRow("unknown code") << "TW-C7R" << "Tallowmere Propulsion" << -1;
    }
    void findsMotorsByCodeAndMaker()
    {
        QFETCH(QString, code);
        QFETCH(QString, maker);
        QFETCH(int, found);
        const QString vendors = dbtest::freshDir("vendors") + "/EngineVendors.dat";
        dbtest::writeBytes(vendors, "Code\tNames\nTLW\tTallowmere Propulsion,Tallowmere,Tallow Works\n");
        CEngineDatabase collection;
        collection.setVendorFileName(vendors);
        CEngine first = motor("TW-C6R", "Tallowmere Propulsion");
        // The comment makes this motor differ from the others in more than code and maker, so the
        // comparison with the target also shows that the other fields are copied.
        first.setComments("first");
        collection.addEngineCopy(motor("TW-B4R", "Tallowmere Propulsion"));
        collection.addEngineCopy(first);
        collection.addEngineCopy(motor("TW-C6R", "Tallow Works"));
        CEngine target = motor("OLD", "EHW");
        QCOMPARE(collection.findEngine(code, maker, target), found >= 0);
        // A search without a result must leave the target as it was; callers may go on using the
        // motor they passed in.
        if (found < 0) {
            QCOMPARE(target.code(), QStringLiteral("OLD"));
            return;
        }
        QVERIFY(target.equals(*collection.engines().at(found)));
        // A successful search also moves the cursor to the motor found, so calls that act on the
        // current motor then apply to it.
        QCOMPARE(collection.currentIndex(), found);
    }

    // Without a manufacturer file only the spelling of a name may differ.
    void findsMakersWithoutManufacturerFile()
    {
        CEngineDatabase collection;
        collection.addEngineCopy(motor("TW-C6R", "Tallowmere Propulsion"));
        CEngine target;
        // Blanks and letter case are ignored when makers are compared. A shorter name for the same
        // maker needs the vendor file to be recognised, so it finds nothing here.
        QVERIFY(collection.findEngine("TW-C6R", "tallowmerepropulsion", target));
        QVERIFY(!collection.findEngine("TW-C6R", "Tallowmere", target));
    }

    void cursorHandsOutCopies()
    {
        CEngineDatabase collection;
        CEngine target;
        QVERIFY(!collection.firstEngine(target));
        for (const char *code : {"TW-A8R", "TW-B4R", "TW-C6R"})
            collection.addEngineCopy(motor(code, "TLW"));
        QVERIFY(collection.firstEngine(target));
        QCOMPARE(target.code(), QStringLiteral("TW-A8R"));
        // Stepping past either end fails and leaves the cursor where it was, here at 0; the same
        // holds below for nextEngine() at the last motor, where the target keeps its content as
        // well.
        QVERIFY(!collection.previousEngine(target));
        QCOMPARE(collection.currentIndex(), 0);
        QVERIFY(collection.nextEngine(target));
        QCOMPARE(target.code(), QStringLiteral("TW-B4R"));
        // The target is a copy, so changing it does not reach the collection until
        // replaceCurrentEngine() writes it back at the cursor.
        target.setCode("changed");
        QCOMPARE(collection.engines().at(1)->code(), QStringLiteral("TW-B4R"));
        QVERIFY(collection.replaceCurrentEngine(target));
        QCOMPARE(collection.engines().at(1)->code(), QStringLiteral("changed"));
        QVERIFY(collection.lastEngine(target));
        QVERIFY(!collection.nextEngine(target));
        QCOMPARE(target.code(), QStringLiteral("TW-C6R"));
        QVERIFY(!collection.engineAt(-1, target));
        QVERIFY(!collection.engineAt(3, target));

        // The cursor is still at 2, since the failed calls above did not move it. Removing the
        // last motor would leave it past the end, so it steps back to 1, the new last motor.
        QVERIFY(collection.removeCurrentEngine());
        QCOMPARE(collection.engineCount(), 2);
        QCOMPARE(collection.currentIndex(), 1);
        QVERIFY(collection.currentEngine(target));
        QCOMPARE(target.code(), QStringLiteral("changed"));
    }

    void collectionOwnsItsMotors()
    {
        CEngineDatabase collection;
        collection.addEngineCopy(motor("TW-A8R", "TLW"));
        collection.addEngineCopy(motor("TW-B4R", "TLW"));
        CEngine *kept = collection.engines().at(1);
        auto *given = new CEngine(motor("TW-C6R", "TLW"));
        // The new list mixes a motor already owned with one made outside. The collection must
        // delete TW-A8R, which is left out, but not the kept one, and it takes over the other from
        // the caller, who must not delete it.
        collection.setEngines({kept, given});
        QCOMPARE(collection.engineCount(), 2);
        QCOMPARE(collection.engines().at(0), kept);
        QCOMPARE(collection.engines().at(1), given);
        // Clearing deletes the motors, so kept and given point to nothing valid from here on and
        // must not be used.
        collection.clearEngineList();
        QCOMPARE(collection.engineCount(), 0);
        collection.addEngineCopy(motor("TW-D12R", "TLW"));
        // The sanitizer reports any motor that the collection fails to delete.
    }

    void clonesAreDeepAndEqual()
    {
        CEngineDatabase collection;
        collection.setVersion("4");
        collection.setLastError("earlier");
        collection.setRaspExtension(".rsp");
        collection.addEngineCopy(motor("TW-A8R", "TLW"));
        collection.addEngineCopy(motor("TW-B4R", "TLW"));
        CEngineDatabase copy;
        copy.addEngineCopy(motor("Z9", "TLW"));
        copy.setFileName("/kept/name.oxe");
        // Cloning into an existing collection replaces its motors, here Z9, and returns the
        // pointer it was given. The target keeps its own file name, and equals() holds although
        // the two names differ.
        QCOMPARE(collection.clone(&copy), &copy);
        QVERIFY(copy.equals(collection));
        QCOMPARE(copy.fileName(), QStringLiteral("/kept/name.oxe"));
        QVERIFY(copy.engines().at(0) != collection.engines().at(0));
        // Point 1 goes from 8 N to 9 N in the copy alone. If both collections shared their motors,
        // they would still be equal afterwards.
        copy.engines().at(0)->setPointThrust(1, 9);
        QVERIFY(!copy.equals(collection));

        // Without an argument clone() makes a new collection that the caller owns, hence the
        // unique_ptr. The call made->reset() below goes to the collection; made.reset() would
        // delete it.
        std::unique_ptr<CEngineDatabase> made(collection.clone());
        QVERIFY(made->equals(collection));
        made->reset();
        QCOMPARE(made->engineCount(), 0);
        QCOMPARE(made->raspExtension(), QStringLiteral(".eng"));
        QVERIFY(made->version().isEmpty());
    }

    void extensionsInAnyLetterCase_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("rasp");
        QTest::newRow("lower") << "motors.eng" << true;
        QTest::newRow("upper") << "MOTORS.ENG" << true;
        QTest::newRow("mixed") << "motors.Eng" << true;
        // Only the end of the name counts: .eng in the middle does not make a backup copy a motor
        // file, and the same letters without a dot are no extension.
        QTest::newRow("backup copy") << "motors.eng.bak" << false;
        QTest::newRow("no dot") << "motorseng" << false;
    }
    void extensionsInAnyLetterCase()
    {
        QFETCH(QString, name);
        QFETCH(bool, rasp);
        CEngineDatabase collection;
        collection.setFileName(name);
        QCOMPARE(collection.hasExtension(".eng"), rasp);
    }

private:
    // The values index the formats array in addRefusedFileRows(), so the order here and the order
    // of its rows must stay the same.
    enum class TextFormat { Rasp, Alt4 };

    // The rows of the refused files of the format.
    static void addRefusedFileRows(TextFormat textFormat)
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        // A motor in each format: its head of the motor's number, then its curve of the points (time in
        // tenths of a millisecond, the last of thrust 0). A curve is made once for all its motors.
        const auto raspHead = [](int n) { return "OX-" + QByteArray::number(n) + " 18 70 3 0.01 0.02 OX\n"; };
        // Writes points - 1 lines at 5 N and a last one at 0. With points = 2 the text is "0.0001
        // 5" and "0.0002 0". Four decimals keep neighbouring times distinct, which three would not
        // at this step.
        const auto raspCurve = [](int points) {
            QByteArray text;
            for (int i = 1; i < points; ++i)
                text += QByteArray::number(i * 0.0001, 'f', 4) + " 5\n";
            return text + QByteArray::number(points * 0.0001, 'f', 4) + " 0\n";
        };
        // Same layout as in edxFile(): 19 characters before the value. The value is appended as
        // bytes after the conversion.
        const auto alt4Line = [](int tag, const QByteArray &value) {
            return QStringLiteral("%1  %2 ").arg(tag, 2).arg(QString(), -14).toLatin1() + value + "\r\n";
        };
        // The diameter of 0.708661 inches is the 18 mm of the RASP motors, since 0.708661 * 25.4
        // is 18.0 rounded.
        const auto alt4Head = [alt4Line](int n) {
            return alt4Line(1, "OX-" + QByteArray::number(n)) + alt4Line(3, "OX") + alt4Line(7, "0.708661")
                + alt4Line(11, "10") + alt4Line(12, "20");
        };
        const auto alt4Curve = [alt4Line](int points) {
            QByteArray text;
            for (int i = 1; i < points; ++i)
                text += alt4Line(20, QByteArray::number(i * 0.0001, 'f', 4) + " 5");
            // A short line ends the motor.
            return text + alt4Line(20, QByteArray::number(points * 0.0001, 'f', 4) + " 0") + "--\r\n";
        };
        const struct
        {
            const char *format;
            const char *name;
            // The lambdas of the two formats have different types, and std::function lets one
            // array hold both. The rows then need to be written only once.
            std::function<QByteArray(int)> head;
            std::function<QByteArray(int)> curve;
        } formats[] = {{"RASP", "refused.eng", raspHead, raspCurve}, {"ALT4", "refused.edx", alt4Head, alt4Curve}};
        const auto &format = formats[int(textFormat)];
        // Two points for each motor make 20,002 points in 10,001 motors, far below the bound of
        // 500,000, so the count of motors is what refuses the file.
        const QByteArray shortCurve = format.curve(2);
        QByteArray motors;
        for (int n = 1; n <= 10001; ++n)
            motors += format.head(n) + shortCurve;
        // 26 curves of 19,500 points: each within its bound, together past the file's.
        const QByteArray longCurve = format.curve(19500);
        QByteArray points;
        // 26 * 19,500 is 507,000 points; with 25 motors it would be 487,500 and the file would
        // still be within the bound.
        for (int n = 1; n <= 26; ++n)
            points += format.head(n) + longCurve;
        // The first motor is good and the second has one point too many. A reader that handed over
        // motors as it went would leave the first in the collection.
        const QByteArray curve = format.head(1) + format.curve(10) + format.head(2) + format.curve(20001);
        QTest::addRow("%s, more than 10000 motors", format.format)
            << format.name << motors << "The file holds more than 10000 engines.";
        QTest::addRow("%s, more than 500000 points", format.format)
            << format.name << points << "The file holds more than 500000 thrust curve points.";
        QTest::addRow("%s, a curve of more than 20000 points", format.format)
            << format.name << curve << "The thrust curve holds more than 20000 points.";
        if (textFormat == TextFormat::Rasp)
            QTest::newRow("RASP, a broken motor after a good one")
                << "refused.eng" << raspHead(1) + raspCurve(10) + "OX-2 18 70 3 0.01 0.02 OX\n0.1 5\n0.2 abc\n" << "";
    }
    // A row of the refused-file functions.
    static void checkTheRefusedFile()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        const QString folder = dbtest::freshDir("refused");
        dbtest::writeBytes(folder + "/good.eng", kRaspFile);
        dbtest::writeBytes(folder + QLatin1Char('/') + name, content);
        CEngineDatabase collection;
        // The good file comes first and makes the call return true, so the refusal shows only in
        // failedFiles() and lastError(). The codes at the end must be those of good.eng alone,
        // without the good motors that stand before the fault in the refused file.
        QVERIFY(collection.loadFiles({folder + "/good.eng", folder + QLatin1Char('/') + name}));
        QCOMPARE(collection.failedFiles(), QStringList{folder + QLatin1Char('/') + name});
        QVERIFY2(collection.lastError().contains(reason), qPrintable(collection.lastError().left(400)));
        QStringList codes;
        for (const CEngine *engine : collection.engines())
            codes << engine->code();
        QCOMPARE(codes, (QStringList{"TW-A8R", "TW-B4R"}));
    }
};

// The class with Q_OBJECT is defined in a source file, so the output of moc has to be included
// here, after the class definition that it refers to.
ORVEX_TEST(TestCEngineDatabase)
#include "tst_CEngineDatabase.moc"
