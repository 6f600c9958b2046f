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

int TestPart::elementKind(int index) const
{
    return table().kind(index);
}

int TestPart::elementType(int index) const
{
    return table().type(index);
}
