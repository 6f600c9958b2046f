#pragma once

#include "model/CRocketPart.h"

// A part of any type with a settable length and the body-tube and ring values that the rocket's
// selection reads ("IsMotorMount", "IsInsideTube", "UsageCode"); counts its destructions.
class TestPart : public CRocketPart
{
public:
    explicit TestPart(int32_t type, double lengthMm = 0, const QString &name = QString());
    ~TestPart() override;

    double axialLength(int unit) const override;
    int elementCount() const override;
    int elementIndex(const QByteArray &name) const override;
    const char *elementName(int index) const override;
    bool elementTextAt(int index, QString &text) const override;
    int32_t setElementTextAt(int index, const QString &text) override;
    int elementKind(int index) const override;
    int elementType(int index) const override;

    double lengthMm;
    bool isMotorMount = false;
    bool isInsideTube = false;
    int32_t usageCode = 0;

    static int destroyed;

private:
    QzanElementMember ownMember(int index) const;
};
