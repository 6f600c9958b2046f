#pragma once

#include "model/CRocketPart.h"

#include <QHash>

#include <functional>

// A part of any type with a settable length and the body-tube and ring values that the rocket's
// selection reads ("IsMotorMount", "IsInsideTube", "UsageCode"); counts its destructions.
// The component geometry the rocket asks of it comes from `numbers`, by the element names of the
// component classes ("BaseDia", "FinCount", ...; mm for lengths), and its CP contributions and
// body profile are set by the test.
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

    void barrowmanCP(double &xn, double &cna, int unit) override;
    void orvexCP(double &xn, double &cna, double angle, int unit) override;
    void lateralArea(double &centroid, double &area, int unit) override;
    double radiusAt(double distance, int unit) const override;

    double frontDiameter(int unit) const override;
    double rearDiameter(int unit) const override;
    double od(int unit) const override;
    double len(int unit) const override;
    void extendToOutline(double &frontMm, double &rearMm) const override;
    int32_t shapeCode() const override;
    int32_t finCount() const override;
    double semiSpan(int unit) const override;
    double effectiveSpan(int unit) const override;
    bool isMotorMount() const override { return motorMount; }
    bool isInsideTube() const override { return insideTube; }
    int32_t usageCode() const override { return ringUsage; }

    double lengthMm;
    bool motorMount = false;
    bool insideTube = false;
    int32_t ringUsage = 0;
    QHash<QByteArray, double> numbers;

    // Barrowman contribution: XN in mm from the nose tip, CNa.
    double barrowmanXNMm = 0;
    double barrowmanCNaValue = 0;
    // Own-method contribution at a roll angle: XN in mm, CNa; the Barrowman values when unset.
    std::function<void(double angle, double &xnMm, double &cna)> orvexAt;
    // Side profile: centroid from the part's front (mm) and area (mm²).
    double lateralCentroidMm = 0;
    double lateralAreaMm2 = 0;
    // Body profile radius (mm) at a distance from the front (mm); 0 when unset.
    std::function<double(double distanceMm)> profileRadius;
    // Roll angles the own method was asked at.
    QList<double> orvexAngles;

    static int destroyed;

private:
    QzanElementMember ownMember(int index) const;
    // The entry of `numbers`, 0 without one; a length converted from mm to the unit.
    double number(const char *name) const;
    double length(const char *name, int unit) const;
};
