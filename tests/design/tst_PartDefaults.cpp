/*
 * Checks how a part's values are remembered as the defaults of its kind and given to the next part
 * of that kind, and how a fin set without a size gets its starting geometry from the part that
 * holds it. Values enter through the editor's closing signals or saveDefaults, come back out
 * through applyDefaults, and reach the disk with saveSettings. Some tests go through the
 * controller of a DesignFixture, others drive CRocketPartDefaults directly with the parts of a
 * COrvexDoc. A new temporary folder for each test keeps one test's file from reaching the next.
 */
#include "DesignFixture.h"
#include "common/TestMain.h"
#include "common/WriteFailure.h"
#include "components/CCustomFinSet.h"
#include "components/CFinSet.h"
#include "components/CTransition.h"
#include "design/CRocketPartDefaults.h"
#include "foundation/QzanConfigFile.h"
#include "model/CBodyTube.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

// Millimetres per inch: the expected fin thicknesses are listed in inches, while the parts hold
// millimetres, so 3/32 in becomes 2.38125 mm.
constexpr double kInch = 25.4;

// A settings file as the defaults keep it: the key lists and one section per kind.
void writeDefaultsFile(const QString &path, const QString &body)
{
    QFile file(path);
    // QVERIFY returns from this helper only: a failed open marks the test as failed, but the
    // caller still runs on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The body goes between the root's tags, so it must hold whole sections, each ending in a line
    // break. The file is closed as the QFile goes out of scope, so a caller can load it right
    // after the call.
    file.write(QString("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<OrvexComponentDefaults>\n%1"
                       "</OrvexComponentDefaults>\n")
                   .arg(body)
                   .toUtf8());
}

// Reads the file anew rather than asking a defaults object, so a test sees what reached the disk.
// A key that is missing gives "absent", which lets a test tell it from a key stored with an empty
// value.
QString storedValue(const QString &path, const QString &section, const QString &key)
{
    QzanConfigFile file(path, "OrvexComponentDefaults");
    file.load();
    QString value;
    file.getString(section, key, "absent", value);
    return value;
}

// Opens the editor of the part, lets the change act on the part, and closes the editor with OK.
void editAndSave(DesignFixture &f, CRocketPart *part, const std::function<void(CRocketPart &)> &change)
{
    SelectionInfo info;
    QVERIFY(f.controller->createEditor(part, info));
    f.controller->startEditor(CRocketDesignController::EditorOpening::ExistingPart);
    // The change must come between opening and closing: it acts on the part itself, not on the
    // editor's widgets, and the defaults are taken when the editor closes.
    change(*part);
    // Emitting the editor's signal stands for the click on OK.
    emit f.controller->editor()->changesSaved();
    // The editor must already be closed when the emit returns; otherwise the caller's next part
    // could be made before the defaults are stored.
    QVERIFY(!f.controller->isEditingComponent());
}

// Makes a part the way the tests need a new one: created by the rocket, put in its list, then
// given the defaults of its kind. The caller gets a pointer to a part that is already in the
// design.
CRocketPart *newPart(DesignFixture &f, int32_t type, CRocketPartList &list)
{
    CRocketPart *part = f.rocket().createPart(type, true);
    list.append(part);
    f.controller->partDefaults()->applyDefaults(part);
    return part;
}

// The inside flag is set before the defaults are applied because inside and outside tubes have
// separate ones. Diameter and length are set first too, so a remembered value shows by replacing
// them: a tube made with length 100 comes back with 457.2 when Len is remembered.
CBodyTube *newTube(DesignFixture &f, bool inside, double odMm = 24.8, double lengthMm = 300)
{
    auto *tube = static_cast<CBodyTube *>(f.rocket().createPart(PartType::BodyTube, true));
    tube->setIsInsideTube(inside);
    tube->setOD(odMm);
    tube->setLen(lengthMm);
    f.rocket().stage3Parts().append(tube);
    f.controller->partDefaults()->applyDefaults(tube);
    return tube;
}

} // namespace

class TestPartDefaults : public QObject
{
    Q_OBJECT
private:
    // Ends in a slash, so file names are appended to it directly.
    QString m_folder;
    // Owns the folder on disk: replacing or destroying the object removes the folder with its
    // files.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString defaultsPath() const { return m_folder + "RocketPartDefaults.dat"; }

private slots:
    // Qt Test calls this before each test function and before each row of a data-driven one, so
    // every row starts without a defaults file.
    void init()
    {
        // QTemporaryDir replaces the XXXXXX with letters that make the name unique.
        m_dir = std::make_unique<QTemporaryDir>(orvextest::scratchDir("defaults") + "/XXXXXX");
        m_folder = m_dir->path() + "/";
    }

    // The first run has no file; the edited nose cone's material goes to the next nose cone only.
    void theLastEditedPartSetsItsKindsDefaults()
    {
        DesignFixture f(m_folder);
        QVERIFY(!QFile::exists(defaultsPath()));
        QCOMPARE(f.controller->partDefaults()->filePath(), defaultsPath());
        QVERIFY(!f.controller->partDefaults()->fileFound());

        CRocketPart *nose = newPart(f, PartType::NoseCone, f.rocket().stage3Parts());
        const QString classDefault = nose->material();
        // If new nose cones were made of balsa anyway, the check after the edit would prove
        // nothing.
        QVERIFY(classDefault != "Balsa");
        editAndSave(f, nose, [](CRocketPart &part) { part.setMaterial(QString("Balsa")); });
        QVERIFY(!QFile::exists(defaultsPath())); // only the exit writes the file

        // There is still no file at this point, so the material can only come from the defaults
        // held in memory.
        QCOMPARE(newPart(f, PartType::NoseCone, f.rocket().stage3Parts())->material(), QString("Balsa"));
        QVERIFY(newTube(f, false)->material() != "Balsa");
    }

    // Cancel stores defaults too: the values the part has after the editor's restore.
    void aDiscardedEditorStoresDefaultsToo()
    {
        DesignFixture f(m_folder);
        CRocketPart *nose = newPart(f, PartType::NoseCone, f.rocket().stage3Parts());
        // Set before the editor opens, so it belongs to the state that a cancel goes back to.
        nose->setPartMfg(QString("Kestrel Parts"));
        SelectionInfo info;
        QVERIFY(f.controller->createEditor(nose, info));
        f.controller->startEditor(CRocketDesignController::EditorOpening::ExistingPart);
        emit f.controller->editor()->changesDiscarded();
        QCOMPARE(newPart(f, PartType::NoseCone, f.rocket().stage3Parts())->partMfg(), QString("Kestrel Parts"));
        // The two parts are the edited nose cone and the one made in the check just above.
        QCOMPARE(f.rocket().stage3Parts().size(), 2); // the existing part stays
    }

    // Both tubes have the same part type and differ only in the inside flag. The two edits come
    // before the two checks: with one shared set of defaults, "Phenolic" would have replaced
    // "Spiral paper" by then.
    void insideAndOutsideTubesKeepTheirOwn()
    {
        DesignFixture f(m_folder);
        editAndSave(f, newTube(f, true), [](CRocketPart &part) { part.setMaterial(QString("Spiral paper")); });
        editAndSave(f, newTube(f, false), [](CRocketPart &part) { part.setMaterial(QString("Phenolic")); });
        QCOMPARE(newTube(f, true)->material(), QString("Spiral paper"));
        QCOMPARE(newTube(f, false)->material(), QString("Phenolic"));
    }

    // A key list of the file widens what a kind remembers.
    void aKeyListOfTheFileIsFollowed()
    {
        writeDefaultsFile(defaultsPath(), "<KeyLists>\n<BodyTube-Outside>Len,Material</BodyTube-Outside>\n"
                                          "</KeyLists>\n");
        {
            // The file has to be written before the fixture is built, since the defaults are
            // expected to be loaded already on the next line.
            DesignFixture f(m_folder);
            QVERIFY(f.controller->partDefaults()->fileFound());
            editAndSave(f, newTube(f, false, 24.8, 457.2), [](CRocketPart &part) {
                part.setMaterial(QString("Phenolic"));
                part.setPartMfg(QString("Kestrel Parts"));
            });
            // Made with another diameter and length, so that 457.2 can only come from the edited
            // tube.
            CBodyTube *next = newTube(f, false, 41.6, 100);
            QCOMPARE(next->len(), 457.2);
            QCOMPARE(next->material(), QString("Phenolic"));
            QVERIFY(next->partMfg() != "Kestrel Parts"); // not in the key list
            QVERIFY(f.controller->partDefaults()->saveSettings());
        }
        // The save adds DBSelectOnNew to a list that does not name it, so the two keys of the file
        // come back as three.
        QCOMPARE(storedValue(defaultsPath(), "KeyLists", "BodyTube-Outside"), QString("Len,Material,DBSelectOnNew"));

        // A fresh instance reads back what was written.
        CRocketPartDefaults fresh;
        QVERIFY(fresh.load(defaultsPath()));
        COrvexDoc document;
        auto *tube = static_cast<CBodyTube *>(document.rocket().createPart(PartType::BodyTube, true));
        document.rocket().stage3Parts().append(tube);
        fresh.applyDefaults(tube);
        QCOMPARE(tube->len(), 457.2);
        QCOMPARE(tube->material(), QString("Phenolic"));
    }

    // Whatever the key list names, a new part never takes the last part's serial number, and its
    // attached parts are not replaced.
    void identityAndChildListsAreNeverCopied()
    {
        writeDefaultsFile(defaultsPath(), "<KeyLists>\n<NoseCone>SerialNo,AttachedParts,Rocket,Material</NoseCone>\n"
                                          "</KeyLists>\n");
        DesignFixture f(m_folder);
        CRocketPart *first = newPart(f, PartType::NoseCone, f.rocket().stage3Parts());
        editAndSave(f, first, [](CRocketPart &part) { part.setMaterial(QString("Basswood")); });
        CRocketPart *second = newPart(f, PartType::NoseCone, f.rocket().stage3Parts());
        // A copied number would equal the first part's; the rocket's own numbering gives the next
        // one.
        QCOMPARE(second->serialNo(), first->serialNo() + 1);
        QCOMPARE(second->material(), QString("Basswood"));
        QVERIFY(f.controller->partDefaults()->saveSettings());
        // The value is left out of the stored section, while the key list below is written back
        // with the names it was given. The exclusion acts on the values, not on the list.
        QCOMPARE(storedValue(defaultsPath(), "NoseCone", "SerialNo"), QString("absent"));
        QCOMPARE(storedValue(defaultsPath(), "KeyLists", "NoseCone"),
                 QString("SerialNo,AttachedParts,Rocket,Material,DBSelectOnNew"));

        // A file that names the serial number does not hand it out either.
        writeDefaultsFile(defaultsPath(), "<NoseCone>\n<SerialNo>1</SerialNo>\n<Material>Basswood</Material>\n"
                                          "</NoseCone>\n");
        CRocketPartDefaults fromFile;
        QVERIFY(fromFile.load(defaultsPath()));
        CRocketPart *third = f.rocket().createPart(PartType::NoseCone, true);
        // Taken before the defaults are applied, to compare with afterwards.
        const int32_t own = third->serialNo();
        fromFile.applyDefaults(third);
        QCOMPARE(third->serialNo(), own);
        QCOMPARE(third->material(), QString("Basswood"));
        // This part was never put in a list of the design, so the test has to delete it.
        delete third;
    }

    // An empty file is never deleted: the defaults start empty and the exit writes it again.
    void anEmptyFileIsKeptAndRewritten_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("loads");
        QTest::newRow("no sections") << QByteArray("<?xml version=\"1.0\"?>\n<OrvexComponentDefaults>\n"
                                                   "</OrvexComponentDefaults>\n")
                                     << true;
        // A root element without sections is a valid file and loads; the two rows from here on are
        // not well-formed XML, so their load reports failure.
        QTest::newRow("no bytes") << QByteArray() << false;
        QTest::newRow("not XML") << QByteArray("<OrvexComponentDefaults><NoseCone>") << false;
    }
    void anEmptyFileIsKeptAndRewritten()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, loads);
        QFile file(defaultsPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();

        CRocketPartDefaults defaults;
        QCOMPARE(defaults.load(defaultsPath()), loads);
        // A file that was not read is kept, as it was, before the save writes over it.
        QFile kept(loads ? defaultsPath() : defaultsPath() + ".bak");
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), content);
        // Loaded or not, the built-in list of 15 keys is in place, so the defaults work without a
        // usable file.
        QCOMPARE(defaults.keyList().size(), 15);
        QCOMPARE(defaults.keyList().first(), QString("PartMfg"));
        QCOMPARE(defaults.keyList().last(), QString("DBSelectOnNew"));

        COrvexDoc document;
        CRocketPart *nose = document.rocket().createPart(PartType::NoseCone, true);
        document.rocket().stage3Parts().append(nose);
        nose->setElementTextByName("Opacity", "0.5");
        defaults.saveDefaults(nose);
        QVERIFY(defaults.saveSettings());
        // Compared as a number, so the check does not depend on how the text of 0.5 is written.
        QCOMPARE(storedValue(defaultsPath(), "NoseCone", "Opacity").toDouble(), 0.5);
        // The file named no list for nose cones, so the save writes the built-in one, again with
        // 15 keys.
        QCOMPARE(storedValue(defaultsPath(), "KeyLists", "NoseCone").split(',').size(), 15);
    }

    // Without a file in the data folder the one of the installation is read; the save goes to the
    // data folder and leaves the installation's file as it was.
    void theInstallationsFileIsReadWhenTheDataFolderHasNone()
    {
        QDir(m_folder).mkpath("root");
        const QString shipped = m_folder + "root/RocketPartDefaults.dat";
        writeDefaultsFile(shipped, "<Parachute>\n<Material>Rip-stop nylon</Material>\n</Parachute>\n");
        // Read in a lambda so that the file is closed again before the defaults load it.
        const QByteArray before = [&] {
            QFile file(shipped);
            file.open(QIODevice::ReadOnly);
            return file.readAll();
        }();

        CRocketPartDefaults defaults;
        QVERIFY(defaults.load(defaultsPath(), shipped));
        COrvexDoc document;
        CRocketPart *chute = document.rocket().createPart(PartType::Parachute, true);
        document.rocket().stage3Parts().append(chute);
        defaults.applyDefaults(chute);
        QCOMPARE(chute->material(), QString("Rip-stop nylon"));
        QVERIFY(defaults.saveSettings());
        // No part was passed to saveDefaults here: the value read from the installation's file is
        // carried into the new file by the save alone.
        QCOMPARE(storedValue(defaultsPath(), "Parachute", "Material"), QString("Rip-stop nylon"));
        QFile file(shipped);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
    }

    // A save that fails reports it and leaves the file that was there.
    void aFailedSaveKeepsTheOldFile_data() { orvextest::addWriteFailureRows(); }
    void aFailedSaveKeepsTheOldFile()
    {
        QFETCH(orvextest::WriteFailure, failure);
        orvextest::FailingFolder folder(failure);
        // Ends the row with the reason when this kind of failure can't be set up.
        QVERIFY2(folder.isAvailable(), qPrintable(folder.whyUnavailable()));
        const QString path = folder.fileHolding("RocketPartDefaults.dat", "<OrvexComponentDefaults/>\n");
        CRocketPartDefaults defaults;
        defaults.load(path);
        COrvexDoc document;
        CRocketPart *nose = document.rocket().createPart(PartType::NoseCone, true);
        document.rocket().stage3Parts().append(nose);
        nose->setMaterial(QString("Basswood"));
        // Gives the save something to write that the old file lacks, so an overwritten file would
        // differ.
        defaults.saveDefaults(nose);
        // The lambda hands back the result of saveSettings, which must be false.
        QVERIFY(!folder.whileFailing([&] { return defaults.saveSettings(); }));
        QCOMPARE(folder.changesToTheFile(), QString());
    }

    // The starting geometry of a new fin set, sized to its tube or transition.
    void aNewFinSetsStartingGeometry_data()
    {
        QTest::addColumn<bool>("onTransition");
        QTest::addColumn<double>("diameter");       // tube OD or the larger transition diameter
        QTest::addColumn<double>("thicknessInches");
        // This row and the next bracket a step in the thickness: 24.0 mm still gets 3/32 in
        // (2.38125 mm), 24.8 mm already 1/8 in (3.175 mm).
        QTest::newRow("tube of 24.0 mm") << false << 24.0 << 3.0 / 32;
        QTest::newRow("tube of 24.8 mm") << false << 24.8 << 1.0 / 8;
        QTest::newRow("tube of 18 mm") << false << 18.0 << 1.0 / 16;
        QTest::newRow("tube of 75 mm") << false << 75.0 << 3.0 / 16;
        QTest::newRow("transition to 41.6 mm") << true << 41.6 << 1.0 / 8;
    }
    void aNewFinSetsStartingGeometry()
    {
        QFETCH(bool, onTransition);
        QFETCH(double, diameter);
        QFETCH(double, thicknessInches);
        const double length = 300;

        COrvexDoc document;
        CRocket &rocket = document.rocket();
        CRocketPart *holder = nullptr;
        if (onTransition) {
            auto *transition = static_cast<CTransition *>(rocket.createPart(PartType::Transition, true));
            // The front is the smaller end, so the expected span of 2 * 41.6 = 83.2 shows that the
            // larger diameter is used.
            transition->setElementTextByName("FrontDia", "24.8");
            transition->setElementTextByName("RearDia", QString::number(diameter));
            transition->setElementTextByName("Len", QString::number(length));
            holder = transition;
        } else {
            auto *tube = static_cast<CBodyTube *>(rocket.createPart(PartType::BodyTube, true));
            tube->setOD(diameter);
            tube->setLen(length);
            holder = tube;
        }
        rocket.stage3Parts().append(holder);
        auto *fins = static_cast<CFinSet *>(rocket.createPart(PartType::FinSet, true));
        // The fins must be attached before the defaults are applied, because their size is worked
        // out from the part that holds them.
        holder->attachedParts().append(fins);
        // Nothing is loaded or saved into this object, so the geometry comes from the built-in
        // rules alone.
        CRocketPartDefaults defaults;
        defaults.applyDefaults(fins);

        // 20 degrees, as the program stores it to 8 digits.
        const double sweepAngle = 20 * M_PI / 180;
        QVERIFY(std::abs(fins->sweepAngle() - sweepAngle) < 1e-7);
        // For the 24.8 mm tube the span is 49.6 and the sweep 49.6 * tan 20° = 18.0529 mm.
        QVERIFY(std::abs(fins->sweepDistance() - std::tan(sweepAngle) * 2 * diameter) < 1e-5);
        QCOMPARE(fins->semiSpan(), 2 * diameter);
        if (onTransition) {
            // On a transition the root takes the whole length: root 300, tip 150.
            QCOMPARE(fins->rootChord(), length);
            QCOMPARE(fins->tipChord(), length / 2);
            QCOMPARE(fins->xb(), 0.0);
        } else {
            // On a tube the diameter sets the chords: for 24.0 mm the root is 48, the tip 24, and
            // xb is 300 - 48 = 252.
            QCOMPARE(fins->rootChord(), 2 * diameter);
            QCOMPARE(fins->tipChord(), diameter);
            QCOMPARE(fins->xb(), length - 2 * diameter);
        }
        QVERIFY(std::abs(fins->thickness() - thicknessInches * kInch) < 1e-9);
        QCOMPARE(fins->locMaxThick(), 0.25);
        QVERIFY(!fins->useConstThickness());
    }

    // The spelled-out case: OD 24.0 gives a sweep of 48 tan 20° = 17.4706 mm.
    void theSweepOfAFinOnA24mmTube()
    {
        COrvexDoc document;
        auto *tube = static_cast<CBodyTube *>(document.rocket().createPart(PartType::BodyTube, true));
        tube->setOD(24.0);
        tube->setLen(250);
        document.rocket().stage3Parts().append(tube);
        auto *fins = static_cast<CFinSet *>(document.rocket().createPart(PartType::FinSet, true));
        tube->attachedParts().append(fins);
        CRocketPartDefaults().applyDefaults(fins);
        // Scaling by 10000 and rounding compares four decimals: 17.47057 becomes 174706.
        QCOMPARE(qRound(fins->sweepDistance() * 10000), 174706);
        // The tube's length less the root chord of twice its diameter: 250 - 48 = 202.
        QCOMPARE(fins->xb(), 202.0);
        QCOMPARE(fins->thickness(), 2.38125);
    }

    // A fin set that already has a size keeps it.
    void aSizedFinSetKeepsItsGeometry()
    {
        COrvexDoc document;
        auto *tube = static_cast<CBodyTube *>(document.rocket().createPart(PartType::BodyTube, true));
        tube->setOD(24.0);
        document.rocket().stage3Parts().append(tube);
        auto *fins = static_cast<CFinSet *>(document.rocket().createPart(PartType::FinSet, true));
        // Only root chord and thickness are given. The span must then stay 0 instead of becoming
        // 48: a partly sized set is not filled in.
        fins->setRootChord(70);
        fins->setThickness(1.5);
        tube->attachedParts().append(fins);
        CRocketPartDefaults().applyDefaults(fins);
        QCOMPARE(fins->rootChord(), 70.0);
        QCOMPARE(fins->semiSpan(), 0.0);
        QCOMPARE(fins->thickness(), 1.5);
    }

    // A new custom fin set gets four points: root trailing edge, tip trailing edge, tip leading
    // edge, root leading edge; one with an outline keeps it.
    void aNewCustomFinSetsOutline()
    {
        COrvexDoc document;
        CRocket &rocket = document.rocket();
        auto *tube = static_cast<CBodyTube *>(rocket.createPart(PartType::BodyTube, true));
        tube->setOD(24.0);
        tube->setLen(300);
        rocket.stage3Parts().append(tube);
        auto *fins = static_cast<CCustomFinSet *>(rocket.createPart(PartType::CustomFinSet, true));
        tube->attachedParts().append(fins);
        CRocketPartDefaults defaults;
        defaults.applyDefaults(fins);

        const double sweep = 48 * std::tan(20 * M_PI / 180); // 17.4706
        // The tip chord is 24, half the root chord of 48, so the tip runs from 17.4706 to 41.4706
        // at a height of 48.
        const QVector<QPointF> expected = {{48, 0}, {sweep + 24, 48}, {sweep, 48}, {0, 0}};
        // QCOMPARE leaves the test on a wrong count, so the loop below never indexes past the
        // list.
        QCOMPARE(fins->pointList().size(), 4);
        for (int k = 0; k < 4; ++k) {
            QVERIFY2(std::abs(fins->pointList()[k]->x - expected[k].x()) < 1e-4, qPrintable(QString::number(k)));
            QVERIFY2(std::abs(fins->pointList()[k]->y - expected[k].y()) < 1e-4, qPrintable(QString::number(k)));
        }
        QCOMPARE(qRound(fins->pointList()[1]->x * 10000), 414706);
        QCOMPARE(fins->xb(), 300.0 - 48);
        QCOMPARE(fins->thickness(), 2.38125);

        // The second set goes through the same defaults object and the same tube, so only its
        // outline makes the difference.
        auto *kept = static_cast<CCustomFinSet *>(rocket.createPart(PartType::CustomFinSet, true));
        tube->attachedParts().append(kept);
        // The outline must exist before applyDefaults; an empty one would be replaced by the four
        // points.
        kept->appendPoint(30, 0);
        kept->appendPoint(10, 25);
        kept->appendPoint(0, 0);
        defaults.applyDefaults(kept);
        QCOMPARE(kept->pointList().size(), 3);
        QCOMPARE(kept->pointList()[1]->x, 10.0);
        // The span stays 0 although the outline reaches 25, so none of the starting sizes was
        // written either.
        QCOMPARE(kept->semiSpan(), 0.0);
    }
};

ORVEX_TEST(TestPartDefaults)
#include "tst_PartDefaults.moc"
