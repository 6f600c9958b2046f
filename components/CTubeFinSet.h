#pragma once

#include "model/CRocketPartOf.h"

#include <QPointF>
#include <QVector>

// Tube fins: a ring of equal short tubes standing side by side around the body, their axes
// parallel to the rocket axis and touching the body surface. The part stores one tube's size and
// the number of tubes; every recalculation puts the tube axes one tube radius off the body
// (RadialLoc), derives how many tubes fit around it and weighs all tubes. Its normal force is that
// of an equivalent trapezoidal fin set. Lengths are stored in mm, angles in rad.
class CTubeFinSet : public CRocketPartOf<CTubeFinSet>
{
public:
    static const char *const kXmlName; // "TubeFinSet"
    static constexpr const char *kClassName = "CTubeFinSet";
    // Tubes a set holds at most, read, typed or fitted around a body, and drawn in 2-D and 3-D.
    static constexpr int32_t MaxTubeCount = 128;
    static const QzanElementSpecTable &specTable();

    CTubeFinSet();
    explicit CTubeFinSet(CRocket *rocket);

    // "TubeFinSet".
    void nameSuffix(QString &text) const override;
    // TubeCount and MaxTubesAllowed are read held within [0, MaxTubeCount].
    int32_t setElementTextAt(int index, const QString &text) override;
    // The common checks, a positive OD above the ID and a positive length, and no more tubes than
    // fit around the body (MaxTubesAllowed).
    bool validate() override;
    // Also ID, OD and Len.
    bool scaleBy(double factor) override;

    void resetToDefaults(bool includeBase = true) override;

    // 7, the tubes.
    int partsDatabaseKind() const override;
    // Record fields from 3 on: length unit, ID, OD, Len, material. The tube count is not recorded.
    bool readDatabaseRecord(CPartsDatabase &database, bool useCurrentRecord) override;
    // Writes the record fields and stores the record in the database.
    bool writeDatabaseRecord(CPartsDatabase &database) const override;
    void databaseFileName(QString &text) const override;
    // The Barrowman values.
    void orvexCP(double &xn, double &cna, double angle, int unit) override;
    // The equivalent fin set: TubeCount trapezoidal fins of root and tip chord Len, semi-span
    // 1.18 OD and sweep -1.18 OD. Its values are stored in BarrowmanXN and BarrowmanCNa; the
    // empirical tube correlation goes to the log only.
    void barrowmanCP(double &xn, double &cna, int unit) override;
    double axialLength(int unit) const override;
    // "N Tubes: n , OD: … , ID: … , Len: …", the location on a body tube, "\r\n".
    int appendDescription(QString &text) const override;
    // While Recalculate is set: mass and CG of all tubes, surfaces, the tube placement
    // (RadialLoc, MinTubeAngle, MaxTubesAllowed) and, when asked, the radii of gyration of one tube.
    bool calculateMass(bool alsoInertia) override;
    // FinishCode, which the drag build-up reads like every other part's.
    int finishCode() const override;

    double od(int unit = LengthUnit::Millimeter) const override;
    void setOD(double value, int unit = LengthUnit::Millimeter);
    double id(int unit = LengthUnit::Millimeter) const;
    void setID(double value, int unit = LengthUnit::Millimeter);
    double len(int unit = LengthUnit::Millimeter) const override;
    void setLen(double value, int unit = LengthUnit::Millimeter);
    void setFinishCode(int32_t code) { m_finishCode = code; }
    int32_t tubeCount() const { return m_tubeCount; }
    // The tubes are the fins.
    int32_t finCount() const override { return m_tubeCount; }
    // Held within [0, MaxTubeCount].
    void setTubeCount(int32_t count) { m_tubeCount = boundedCount(count, MaxTubeCount, "tubes"); markChanged(); }
    // The angle one tube takes up as seen from the rocket axis; angle unit 0 degrees, 1 radians.
    double minTubeAngle(int unit = AngleUnit::Radian) const;
    void setMinTubeAngle(double value, int unit = AngleUnit::Radian);
    int32_t maxTubesAllowed() const { return m_maxTubesAllowed; }
    void setMaxTubesAllowed(int32_t count) { m_maxTubesAllowed = count; markChanged(); }

    // Defaults, the part type and the name "Tube fins".
    virtual void initTubeFinSet();
    // The centre of every tube in the cross-section plane, in the length unit: RadialLoc from the
    // axis of the part's parent, the first tube at RadialAngle and the others evenly spaced.
    // Replaces the points; returns their number.
    int tubeCentres(QVector<QPointF> &points, int unit) const;

private:
    friend ElementTable;
    // The member behind one of the class's own elements.
    QzanElementMember ownMember(int index) const;
    // The empirical tube correlation, written to the log.
    void logTubeCorrelation(int unit) const;

    double m_od = 0;
    double m_id = 0;
    double m_len = 0;
    int32_t m_finishCode = 0;
    int32_t m_tubeCount = 3;
    double m_minTubeAngle = 0;
    int32_t m_maxTubesAllowed = 0;
};

using CTubeFinSet_ParseState = CRocketPartOf_ParseState<CTubeFinSet>;
