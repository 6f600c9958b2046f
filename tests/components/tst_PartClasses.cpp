/*
 * Runs two checks over one table of fourteen concrete part classes: what each class reports about
 * itself, and how its XML reader treats input it does not know. Each row carries a PartClass, a
 * pair of function pointers that hide the concrete part and parse-state types, so the test bodies
 * handle parts only as CRocketPart. Both tests use the rows of identity_data(), so a new class
 * needs just one new row there. The parts are created fresh for each row and share nothing between
 * rows.
 */
#include "common/ObjectXml.h"
#include "common/TestMain.h"
#include "components/CCustomFinSet.h"
#include "components/CExternalPod.h"
#include "components/CFinSet.h"
#include "components/CLaunchLug.h"
#include "components/CMassObject.h"
#include "components/CNoseCone.h"
#include "components/CParachute.h"
#include "components/CRing.h"
#include "components/CRingTail.h"
#include "components/CStreamer.h"
#include "components/CSubAssembly.h"
#include "components/CTransition.h"
#include "components/CTubeFinSet.h"
#include "model/CBodyTube.h"
#include "model/CDesignSettings.h"

#include <QTest>

#include <memory>

namespace {

// A part class: a new part of it, and the reading of one of its elements by its parse state.
struct PartClass
{
    // Hands back a raw pointer that the caller must own; both tests put it straight into a
    // unique_ptr.
    CRocketPart *(*create)();
    // The part has to come from create() of the same PartClass, because its concrete type is
    // assumed, not tested.
    int32_t (*read)(CRocketPart &part, const QByteArray &xml, const char *root, QStringList *errors);
};

// Neither lambda captures anything, which is what lets them convert to the plain function pointers
// of PartClass. Part and State must be a matching pair.
template <class Part, class State> PartClass partClass()
{
    return {[]() -> CRocketPart * { return new Part; },
            [](CRocketPart &part, const QByteArray &xml, const char *root, QStringList *errors) {
                // This static_cast does no runtime check: a part of another class would be
                // undefined behaviour, not a failed test.
                return readObject<State>(xml, root, static_cast<Part *>(&part), errors);
            }};
}

} // namespace

// Makes the struct usable as a QVariant type, which addColumn and QFETCH need to carry it from row
// to test.
Q_DECLARE_METATYPE(PartClass)

class TestPartClasses : public QObject
{
    Q_OBJECT
private slots:
    void identity_data()
    {
        // Part type, the element a design file holds it in, the name suffix, the parts-database kind
        // and file (the default setting), the count of its element table.
        QTest::addColumn<PartClass>("partClass");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<int>("databaseKind");
        QTest::addColumn<QString>("databaseFile");
        QTest::addColumn<int>("elementCount");
        QTest::newRow("nose cone") << partClass<CNoseCone, CNoseCone_ParseState>() << int(PartType::NoseCone)
                                   << "NoseCone" << "NoseCone" << 11 << "NCDATA.CSV" << 64;
        QTest::newRow("body tube") << partClass<CBodyTube, CBodyTube_ParseState>() << int(PartType::BodyTube)
                                   << "BodyTube" << "BodyTube-Outside" << 7 << "BTDATA.CSV" << 70;
        QTest::newRow("transition") << partClass<CTransition, CTransition_ParseState>() << int(PartType::Transition)
                                    << "Transition" << "Transition" << 14 << "TRDATA.CSV" << 66;
        // The count is written as a sum that later rows build on: 51 + 35 = 86 here, 86 + 13 = 99
        // for the custom fin set and 86 + 6 = 92 for the ring tail.
        QTest::newRow("fin set") << partClass<CFinSet, CFinSet_ParseState>() << int(PartType::FinSet) << "FinSet"
                                 << "FinSet" << 8 << "FSDATA.CSV" << 51 + 35;
        QTest::newRow("custom fin set") << partClass<CCustomFinSet, CCustomFinSet_ParseState>()
                                        << int(PartType::CustomFinSet) << "CustomFinSet" << "CustomFinSet" << 8
                                        << "CFDATA.CSV" << 51 + 35 + 13;
        QTest::newRow("launch lug") << partClass<CLaunchLug, CLaunchLug_ParseState>() << int(PartType::LaunchLug)
                                    << "LaunchLug" << "LaunchLug" << 9 << "LLDATA.CSV" << 55;
        // A new ring is a centering ring.
        QTest::newRow("ring") << partClass<CRing, CRing_ParseState>() << int(PartType::Ring) << "Ring"
                              << "Ring-centering" << 15 << "CRDATA.CSV" << 57;
        QTest::newRow("parachute") << partClass<CParachute, CParachute_ParseState>() << int(PartType::Parachute)
                                   << "Parachute" << "Parachute" << 12 << "PCDATA.CSV" << 63;
        QTest::newRow("streamer") << partClass<CStreamer, CStreamer_ParseState>() << int(PartType::Streamer)
                                  << "Streamer" << "Streamer" << 13 << "STDATA.CSV" << 60;
        QTest::newRow("mass object") << partClass<CMassObject, CMassObject_ParseState>() << int(PartType::MassObject)
                                     << "MassObject" << "MassObject" << 10 << "MODATA.CSV" << 53;
        QTest::newRow("sub-assembly") << partClass<CSubAssembly, CSubAssembly_ParseState>()
                                      << int(PartType::SubAssembly) << "SubAssembly" << "SubAssembly" << -1 << "n/a"
                                      << 53;
        // Kind 7 is also the body tube's and the ring tail's, while the three file names differ,
        // so the kind alone does not identify a class.
        QTest::newRow("tube fin set") << partClass<CTubeFinSet, CTubeFinSet_ParseState>()
                                      << int(PartType::TubeFinSet) << "TubeFinSet" << "TubeFinSet" << 7
                                      << "TFDATA.CSV" << 58;
        QTest::newRow("ring tail") << partClass<CRingTail, CRingTail_ParseState>() << int(PartType::RingTail)
                                   << "RingTail" << "RingTail" << 7 << "RTDATA.CSV" << 51 + 35 + 6;
        QTest::newRow("external pod") << partClass<CExternalPod, CExternalPod_ParseState>()
                                      << int(PartType::ExternalPod) << "ExternalPod" << "" << -1 << "" << 54;
    }
    void identity()
    {
        QFETCH(PartClass, partClass);
        QFETCH(int, type);
        QFETCH(QString, element);
        QFETCH(QString, suffix);
        QFETCH(int, databaseKind);
        QFETCH(QString, databaseFile);
        QFETCH(int, elementCount);
        // Declared before the part and therefore destroyed after it, since locals go in reverse
        // order.
        CDesignSettings global;
        std::unique_ptr<CRocketPart> part(partClass.create());
        QCOMPARE(part->partType(), type);
        // The newline right after the bracket also pins that the opening tag is written without
        // attributes.
        QVERIFY(writtenBytes(*part).startsWith("<" + element.toLatin1() + ">\n"));
        // The text is filled beforehand so that a nameSuffix() that leaves its argument untouched,
        // or appends to it, fails the comparison.
        QString text = QStringLiteral("before");
        part->nameSuffix(text);
        QCOMPARE(text, suffix);
        QCOMPARE(part->partsDatabaseKind(), databaseKind);
        text = QStringLiteral("before");
        part->databaseFileName(text);
        QCOMPARE(text, databaseFile);
        QCOMPARE(part->elementCount(), elementCount);
        // Valid indexes run from 0 to the count less one. For the nose cone's 64 entries, index 63
        // must have a name and index 64 must give null, so callers can also stop at the null.
        QVERIFY(part->elementName(elementCount - 1));
        QCOMPARE(part->elementName(elementCount), nullptr);
    }

    void unknownAttributesAreReportedAndUnknownElementsSkipped_data() { identity_data(); }
    void unknownAttributesAreReportedAndUnknownElementsSkipped()
    {
        // An attribute the table does not hold is reported with the class's name, a child element
        // it does not know is skipped, and reading goes on.
        QFETCH(PartClass, partClass);
        QFETCH(QString, element);
        std::unique_ptr<CRocketPart> part(partClass.create());
        const QByteArray root = element.toLatin1();
        // For a ring this gives <Ring Colour="red"><Shade>x</Shade><Name>Read on</Name></Ring>.
        // Name stands last, so its value arrives only if reading got past both unknown items.
        const QByteArray xml = "<" + root + " Colour=\"red\"><Shade>x</Shade><Name>Read on</Name></" + root + ">";
        QStringList errors;
        // The result is still Ok: an unknown attribute is noted in the list but does not make the
        // read fail.
        QCOMPARE(partClass.read(*part, xml, root.constData(), &errors), QzanResult::Ok);
        // The whole list is compared, so Shade must leave no entry. The class name is the element
        // with a C in front, such as CRing for Ring.
        QCOMPARE(errors, QStringList{QStringLiteral("Error: 1016 Unknown element Colour for class C%1.").arg(element)});
        QCOMPARE(part->name(), QString("Read on"));
    }
};

// The moc output is included below because a Q_OBJECT class defined in a source file needs its
// meta-object code in the same translation unit.
ORVEX_TEST(TestPartClasses)
#include "tst_PartClasses.moc"
