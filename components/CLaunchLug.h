#pragma once

#include "model/CRocketPartOf.h"

// A short tube on the outside of the airframe through which the launch rod passes. It weighs like
// a tube and, hung on a body tube, sits on that tube's surface: every recalculation puts its axis
// at the two radii added. It has no normal force and no side area; the drag build-up reads its
// diameters, length and wetted surface.
class CLaunchLug : public CRocketPartOf<CLaunchLug>
{
public:
    static const char *const kXmlName; // "LaunchLug"
    static constexpr const char *kClassName = "CLaunchLug";
    static const QzanElementSpecTable &specTable();

    CLaunchLug();
    explicit CLaunchLug(CRocket *rocket);

    // "LaunchLug".
    void nameSuffix(QString &text) const override;
    bool validate() override;
    // Also ID, OD and Len.
    bool scaleBy(double factor) override;

    void resetToDefaults(bool includeBase = true) override;

    // 9, the launch lugs.
    int partsDatabaseKind() const override;
    // Record fields from 3 on: length unit, ID, OD, Len, material, known CG, mass unit, known mass.
    bool readDatabaseRecord(CPartsDatabase &database, bool useCurrentRecord) override;
    // Writes the record fields and stores the record in the database.
    bool writeDatabaseRecord(CPartsDatabase &database) const override;
    void databaseFileName(QString &text) const override;
    double axialLength(int unit) const override;
    // "OD: …, ID: …, Len: …, Loc: …\r\n".
    int appendDescription(QString &text) const override;
    // While Recalculate is set: mass, CG, surfaces, the radii of gyration when asked, and the
    // radial distance on a parent body tube.
    bool calculateMass(bool alsoInertia) override;
    int finishCode() const override;

    double od(int unit = LengthUnit::Millimeter) const override;
    void setOD(double value, int unit = LengthUnit::Millimeter);
    double id(int unit = LengthUnit::Millimeter) const;
    void setID(double value, int unit = LengthUnit::Millimeter);
    double len(int unit = LengthUnit::Millimeter) const override;
    void setLen(double value, int unit = LengthUnit::Millimeter);
    void setFinishCode(int32_t code) { m_finishCode = code; }
    // Defaults, the part type and the name "Launch lug".
    virtual void initLaunchLug();

private:
    friend ElementTable;
    // The member behind one of the class's own elements.
    QzanElementMember ownMember(int index) const;

    double m_od = 0;
    double m_id = 0;
    double m_len = 0;
    int32_t m_finishCode = 0;
};

using CLaunchLug_ParseState = CRocketPartOf_ParseState<CLaunchLug>;
