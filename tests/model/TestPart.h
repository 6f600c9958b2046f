#pragma once

#include "model/CRocketPart.h"

#include <QHash>

#include <functional>

// A part of any type with a settable length and the body-tube and ring values that the rocket's
// selection reads ("IsMotorMount", "IsInsideTube", "UsageCode"); counts its destructions.
// Component values the rocket reads by name ("BaseDia", "FinCount", ...) come from `numbers`
// (mm for lengths), and its CP contributions and body profile are set by the test.
class TestPart : public CRocketPart
{
public:
    explicit TestPart(int32_t type, double lengthMm = 0, const QString &name = QString());
    ~TestPart() override;

    double axialLength(int unit) const override;
    int elementCount() const override;
    int elementIndex(const QByteArray &name) const override;
    const char *elementName(int index) const override;
    bool elementTextByName(const QByteArray &name, QString &text) const override;
    bool elementTextAt(int index, QString &text) const override;
    int32_t setElementTextAt(int index, const QString &text) override;
    int elementKind(int index) const override;
    int elementType(int index) const override;

    void barrowmanCP(double &xn, double &cna, int unit) override;
    void orvexCP(double &xn, double &cna, double angle, int unit) override;
    void lateralArea(double &centroid, double &area, int unit) override;
    double radiusAt(double distance, int unit) const override;

    double lengthMm;
    bool isMotorMount = false;
    bool isInsideTube = false;
    int32_t usageCode = 0;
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
};
