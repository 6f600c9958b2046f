/*
 * Gives the rocket a part whose answers a test sets directly. Lengths are held in mm and converted
 * to the asked unit on the way out. Component sizes come from `numbers` by element name, and three
 * elements of its own extend the table of CRocketPart, with lower indexes passed on to that base
 * class. The CP and side-profile calls return preset values, or ask a callback where the test has
 * set one.
 */
#include "TestPart.h"

#include "foundation/QzanElementSpecTable.h"

namespace {

// The order has to match the cases of ownMember(), which finds a member by its position in this
// table.
const QzanElementSpec kElements[] = {
    {"IsMotorMount", QzanElementKind::Element, QzanValueType::None},
    {"IsInsideTube", QzanElementKind::Element, QzanValueType::None},
    {"UsageCode", QzanElementKind::Element, QzanValueType::Integer},
};

const QzanElementSpecTable &table()
{
    static const QzanElementSpecTable specs(kElements, &CRocketPart::specTable());
    return specs;
}

} // namespace

// Shared by all test parts and not set back here, so a test has to compare it with its earlier
// value or reset it.
int TestPart::destroyed = 0;

TestPart::TestPart(int32_t type, double lengthMm, const QString &name) : lengthMm(lengthMm)
{
    setPartType(type);
    setName(name);
}

TestPart::~TestPart()
{
    ++destroyed;
}

double TestPart::axialLength(int unit) const
{
    return convertLength(lengthMm, LengthUnit::Millimeter, unit, -1);
}

QzanElementMember TestPart::ownMember(int index) const
{
    // One lookup serves both the const reader and the setter, so the const is dropped here;
    // elementTextAt() only formats what it gets.
    auto *self = const_cast<TestPart *>(this);
    // Own elements are counted from the end of the common ones: with 51 common elements, 51 is the
    // motor mount flag, 52 the inside-tube flag and 53 the usage code. Other indexes give an empty
    // member.
    switch (index - CRocketPart::elementCount()) {
    case 0:
        return &self->motorMount;
    case 1:
        return &self->insideTube;
    case 2:
        return &self->ringUsage;
    default:
        return {};
    }
}

int TestPart::elementCount() const
{
    return table().count();
}

int TestPart::elementIndex(const QByteArray &name) const
{
    return table().indexOf(name);
}

const char *TestPart::elementName(int index) const
{
    return table().name(index);
}

bool TestPart::elementTextAt(int index, QString &text) const
{
    if (index < CRocketPart::elementCount())
        return CRocketPart::elementTextAt(index, text);
    return QzanElementText::format(ownMember(index), text);
}

int32_t TestPart::setElementTextAt(int index, const QString &text)
{
    if (index < CRocketPart::elementCount())
        return CRocketPart::setElementTextAt(index, text);
    return QzanElementText::parse(ownMember(index), text);
}

int TestPart::elementKind(int index) const
{
    return table().kind(index);
}

int TestPart::elementType(int index) const
{
    return table().type(index);
}

void TestPart::barrowmanCP(double &xn, double &cna, int unit)
{
    xn = convertLength(barrowmanXNMm, LengthUnit::Millimeter, unit, -1);
    cna = barrowmanCNaValue;
}

void TestPart::orvexCP(double &xn, double &cna, double angle, int unit)
{
    // Each call is recorded, so a test can see at which roll angles the rocket asked.
    orvexAngles.append(angle);
    double xnMm = barrowmanXNMm;
    cna = barrowmanCNaValue;
    // The callback starts from the Barrowman values and may change just one of them. It works in
    // mm, which is why XN is converted only afterwards.
    if (orvexAt)
        orvexAt(angle, xnMm, cna);
    xn = convertLength(xnMm, LengthUnit::Millimeter, unit, -1);
}

void TestPart::lateralArea(double &centroid, double &area, int unit)
{
    centroid = convertLength(lateralCentroidMm, LengthUnit::Millimeter, unit, -1);
    area = convertArea(lateralAreaMm2, LengthUnit::Millimeter, unit, -1);
}

double TestPart::radiusAt(double distance, int unit) const
{
    if (!profileRadius)
        return 0;
    // The profile takes and returns mm, so the distance is converted on the way in and the radius
    // on the way out.
    const double radiusMm = profileRadius(convertLength(distance, unit, LengthUnit::Millimeter, -1));
    return convertLength(radiusMm, LengthUnit::Millimeter, unit, -1);
}

double TestPart::number(const char *name) const
{
    // A size the test did not set counts as 0 and raises no error.
    return numbers.value(name, 0);
}

double TestPart::length(const char *name, int unit) const
{
    return convertLength(number(name), LengthUnit::Millimeter, unit, -1);
}

// A nose cone falls under the default and has a front diameter of 0, its tip; only its rear has
// one.
double TestPart::frontDiameter(int unit) const
{
    switch (partType()) {
    case PartType::BodyTube:
        return length("OD", unit);
    case PartType::Transition:
        return length("FrontDia", unit);
    default:
        return 0;
    }
}

double TestPart::rearDiameter(int unit) const
{
    switch (partType()) {
    case PartType::NoseCone:
        return length("BaseDia", unit);
    case PartType::BodyTube:
        return length("OD", unit);
    case PartType::Transition:
        return length("RearDia", unit);
    default:
        return 0;
    }
}

double TestPart::od(int unit) const
{
    return length("OD", unit);
}

double TestPart::len(int unit) const
{
    return length("Len", unit);
}

void TestPart::extendToOutline(double &frontMm, double &rearMm) const
{
    switch (partType()) {
    case PartType::FinSet:
    case PartType::CustomFinSet:
        // The rear has to be taken before the front moves. With a front of 100, XMin -5 and XMax
        // 70 the outline runs from 95 to 170; the other way round the rear would come out as 165.
        rearMm = frontMm + number("XMax");
        frontMm += number("XMin");
        break;
    case PartType::NoseCone:
        rearMm = frontMm + number("Len") + number("BaseExtensionLen") + number("ShoulderLen");
        break;
    case PartType::Transition:
        rearMm = frontMm + number("Len") + number("RearShoulderLen");
        break;
    // Other part types leave both ends as the caller passed them.
    default:
        break;
    }
}

int32_t TestPart::shapeCode() const
{
    return static_cast<int32_t>(number("ShapeCode"));
}

int32_t TestPart::finCount() const
{
    return static_cast<int32_t>(number(partType() == PartType::TubeFinSet ? "TubeCount" : "FinCount"));
}

double TestPart::semiSpan(int unit) const
{
    return length("SemiSpan", unit);
}

double TestPart::effectiveSpan(int unit) const
{
    return length("EffectiveSpan", unit);
}
