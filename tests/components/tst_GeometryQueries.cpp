/*
 * Checks that a rocket part's typed geometry queries give the value of the element they stand for.
 * The kQueries table pairs a query with a part type and an element name; the data-driven test
 * makes a new part for a row, writes the element as text and compares the query's answer with that
 * text. Two further tests cover quantities a part lacks, which come back as zero, and the front
 * and rear positions a part works out for its outline.
 */
#include "common/TestMain.h"
#include "foundation/QzanErrors.h"
#include "model/CRocketPart.h"
#include "model/CRocketPartClasses.h"

#include <QTest>

#include <iterator>
#include <memory>

namespace {

using Query = double (*)(const CRocketPart &);

// A typed query and the element of the component's table it answers (lengths in mm).
struct QueryRow
{
    const char *name;
    int32_t type;
    const char *element;
    Query query;
};

// A lambda without captures converts to the plain function pointer Query. The explicit double
// return type lets integer and boolean queries share the column with lengths.
#define QUERY(call) [](const CRocketPart &part) -> double { return part.call; }

// Several queries may answer one element: a body tube gives its OD as front and as rear diameter.
// A tube fin set answers finCount() from TubeCount. The names become the data tags of the test
// rows.
const QueryRow kQueries[] = {
    {"nose cone base", PartType::NoseCone, "BaseDia", QUERY(rearDiameter())},
    {"nose cone length", PartType::NoseCone, "Len", QUERY(len())},
    {"nose cone shape", PartType::NoseCone, "ShapeCode", QUERY(shapeCode())},
    {"body tube front", PartType::BodyTube, "OD", QUERY(frontDiameter())},
    {"body tube rear", PartType::BodyTube, "OD", QUERY(rearDiameter())},
    {"body tube OD", PartType::BodyTube, "OD", QUERY(od())},
    {"body tube length", PartType::BodyTube, "Len", QUERY(len())},
    {"motor mount", PartType::BodyTube, "IsMotorMount", QUERY(isMotorMount())},
    {"inner tube", PartType::BodyTube, "IsInsideTube", QUERY(isInsideTube())},
    {"transition front", PartType::Transition, "FrontDia", QUERY(frontDiameter())},
    {"transition rear", PartType::Transition, "RearDia", QUERY(rearDiameter())},
    {"transition length", PartType::Transition, "Len", QUERY(len())},
    {"transition shape", PartType::Transition, "ShapeCode", QUERY(shapeCode())},
    {"fin count", PartType::FinSet, "FinCount", QUERY(finCount())},
    {"fin semi-span", PartType::FinSet, "SemiSpan", QUERY(semiSpan())},
    {"fin effective span", PartType::FinSet, "EffectiveSpan", QUERY(effectiveSpan())},
    {"fin shape", PartType::FinSet, "ShapeCode", QUERY(shapeCode())},
    {"custom fin count", PartType::CustomFinSet, "FinCount", QUERY(finCount())},
    {"custom fin effective span", PartType::CustomFinSet, "EffectiveSpan", QUERY(effectiveSpan())},
    {"tube fin count", PartType::TubeFinSet, "TubeCount", QUERY(finCount())},
    {"tube fin OD", PartType::TubeFinSet, "OD", QUERY(od())},
    {"tube fin length", PartType::TubeFinSet, "Len", QUERY(len())},
    {"ring tail OD", PartType::RingTail, "OD", QUERY(od())},
    {"ring tail length", PartType::RingTail, "Len", QUERY(len())},
    {"launch lug OD", PartType::LaunchLug, "OD", QUERY(od())},
    {"launch lug length", PartType::LaunchLug, "Len", QUERY(len())},
    {"ring OD", PartType::Ring, "OD", QUERY(od())},
    {"ring length", PartType::Ring, "Len", QUERY(len())},
    {"ring usage", PartType::Ring, "UsageCode", QUERY(usageCode())},
    {"mass object length", PartType::MassObject, "Len", QUERY(len())},
    {"streamer length", PartType::Streamer, "Len", QUERY(len())},
};

#undef QUERY

// Gives a null pointer when no class is found for the type, so callers check the result before
// using it.
std::unique_ptr<CRocketPart> makePart(int32_t type)
{
    const CRocketPartClass *partClass = rocketPartClassOfType(type);
    return std::unique_ptr<CRocketPart>(partClass ? partClass->create(nullptr) : nullptr);
}

// A flag element takes 1, an integer 3, a length a value no default has.
QString valueText(const char *element)
{
    const QByteArray name(element);
    // The prefix is tested before the suffixes. IsMotorMount gets 1, FinCount and ShapeCode get 3,
    // and SemiSpan falls through to 37.25.
    if (name.startsWith("Is"))
        return QStringLiteral("1");
    if (name.endsWith("Code") || name.endsWith("Count"))
        return QStringLiteral("3");
    return QStringLiteral("37.25");
}

// The outline a part gives from a measured extent of [100, 150] mm.
void outlineOf(const CRocketPart &part, double &front, double &rear)
{
    // Both references are input and output. They are set again on each call, so one pair of
    // variables can serve several parts in turn.
    front = 100;
    rear = 150;
    part.extendToOutline(front, rear);
}

} // namespace

class TestGeometryQueries : public QObject
{
    Q_OBJECT
private slots:
    void queriesAnswerTheElements_data()
    {
        // Only the index travels through the test data, so QueryRow and its function pointer need
        // no meta-type.
        QTest::addColumn<int>("row");
        for (int i = 0; i < int(std::size(kQueries)); ++i)
            QTest::newRow(kQueries[i].name) << i;
    }
    void queriesAnswerTheElements()
    {
        QFETCH(int, row);
        const QueryRow &entry = kQueries[row];
        std::unique_ptr<CRocketPart> part = makePart(entry.type);
        QVERIFY(part);
        const QString text = valueText(entry.element);
        // The result of the write is checked first, so a refused element fails here and not as a
        // puzzling wrong number below.
        QCOMPARE(part->setElementTextByName(entry.element, text), QzanResult::Ok);
        QCOMPARE(entry.query(*part), text.toDouble());
    }

    void partsWithoutTheQuantityAnswerZero()
    {
        std::unique_ptr<CRocketPart> pod = makePart(PartType::ExternalPod);
        QVERIFY(pod);
        // QCOMPARE compares doubles with a relative tolerance, which shrinks to nothing at zero:
        // the answer has to be zero itself.
        QCOMPARE(pod->frontDiameter(), 0.0);
        QCOMPARE(pod->rearDiameter(), 0.0);
        QCOMPARE(pod->od(), 0.0);
        QCOMPARE(pod->len(), 0.0);
        QCOMPARE(pod->finCount(), 0);
        QCOMPARE(pod->semiSpan(), 0.0);
        QVERIFY(!pod->isMotorMount());
        std::unique_ptr<CRocketPart> nose = makePart(PartType::NoseCone);
        QVERIFY(nose->setElementTextByName("BaseDia", "41.6") == QzanResult::Ok);
        // The front of a nose is its tip, so the diameter there stays 0 although the base is 41.6
        // mm.
        QCOMPARE(nose->frontDiameter(), 0.0);
        QCOMPARE(nose->bodyDiameter(), 41.6);
    }

    void outlinesTakeShouldersAndFinExtents()
    {
        std::unique_ptr<CRocketPart> nose = makePart(PartType::NoseCone);
        nose->setElementTextByName("Len", "120");
        nose->setElementTextByName("BaseExtensionLen", "10");
        nose->setElementTextByName("ShoulderLen", "30");
        double front = 0;
        double rear = 0;
        outlineOf(*nose, front, rear);
        QCOMPARE(front, 100.0);
        // The rear is rebuilt from the front: 100 + 120 + 10 + 30 = 260, and the measured 150 is
        // dropped.
        QCOMPARE(rear, 100.0 + 120 + 10 + 30);

        std::unique_ptr<CRocketPart> transition = makePart(PartType::Transition);
        transition->setElementTextByName("Len", "40");
        transition->setElementTextByName("FrontShoulderLen", "25");
        transition->setElementTextByName("RearShoulderLen", "15");
        outlineOf(*transition, front, rear);
        QCOMPARE(front, 100.0);
        // Only the rear shoulder counts: 100 + 40 + 15 = 155. The 25 mm front shoulder leaves the
        // front at 100.
        QCOMPARE(rear, 100.0 + 40 + 15);

        for (int32_t type : {int32_t(PartType::FinSet), int32_t(PartType::CustomFinSet)}) {
            std::unique_ptr<CRocketPart> fins = makePart(type);
            fins->setElementTextByName("XMin", "-5");
            fins->setElementTextByName("XMax", "70");
            outlineOf(*fins, front, rear);
            // XMin and XMax are both offsets from the incoming front: 100 - 5 = 95 and 100 + 70 =
            // 170. Adding XMax to the front already moved would give 165.
            QCOMPARE(front, 95.0);
            QCOMPARE(rear, 170.0);
        }

        std::unique_ptr<CRocketPart> tube = makePart(PartType::BodyTube);
        outlineOf(*tube, front, rear);
        // A body tube leaves the measured extent as it came in.
        QCOMPARE(front, 100.0);
        QCOMPARE(rear, 150.0);
    }
};

ORVEX_TEST(TestGeometryQueries)
#include "tst_GeometryQueries.moc"
