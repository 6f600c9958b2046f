#include "TestPart.h"

#include "foundation/QzanElementSpecTable.h"

namespace {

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
    auto *self = const_cast<TestPart *>(this);
    switch (index - CRocketPart::elementCount()) {
    case 0:
        return &self->isMotorMount;
    case 1:
        return &self->isInsideTube;
    case 2:
        return &self->usageCode;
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

bool TestPart::elementTextByName(const QByteArray &name, QString &text) const
{
    if (!numbers.contains(name))
        return CRocketPart::elementTextByName(name, text);
    text = QString::number(numbers.value(name), 'g', 17);
    return true;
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
    orvexAngles.append(angle);
    double xnMm = barrowmanXNMm;
    cna = barrowmanCNaValue;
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
    const double radiusMm = profileRadius(convertLength(distance, unit, LengthUnit::Millimeter, -1));
    return convertLength(radiusMm, LengthUnit::Millimeter, unit, -1);
}
