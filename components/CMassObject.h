#pragma once

#include "model/CRocketPartOf.h"

// A mass carried in the rocket: a general mass or a shock cord. Its mass is entered by the user
// (the mass override is on from the start) and acts at the part's position; only a shock cord
// can derive its mass from a linear density and its length.
class CMassObject : public CRocketPartOf<CMassObject>
{
public:
    static const char *const kXmlName; // "MassObject"
    static constexpr const char *kClassName = "CMassObject";
    static const QzanElementSpecTable &specTable();

    CMassObject();
    explicit CMassObject(CRocket *rocket);

    void nameSuffix(QString &text) const override;
    bool validate() override;
    bool scaleBy(double factor) override;

    void resetToDefaults(bool includeBase = true) override;

    // Always 0: the mass acts at the part's position.
    double cg(int unit) const override;
    int partsDatabaseKind() const override;
    void databaseFileName(QString &text) const override;
    bool calculateMass(bool alsoInertia) override;
    // Record fields from 3 on: length unit, name, type, length, material, mass unit, mass.
    bool readDatabaseRecord(CPartsDatabase &database, bool useCurrentRecord) override;
    // Writes the record fields and stores the record in the database.
    bool writeDatabaseRecord(CPartsDatabase &database) const override;

    // 0 general mass, 1 shock cord (MassObjectType).
    int32_t typeCode() const { return m_typeCode; }
    void setTypeCode(int32_t code) { m_typeCode = code; markChanged(); }
    double len(int unit = LengthUnit::Millimeter) const override;
    void setLen(double value, int unit = LengthUnit::Millimeter);
    // Defaults, the part type, the name "Mass object" and the mass override on.
    virtual void initialise();

private:
    friend ElementTable;
    // The member behind one of the class's own elements.
    QzanElementMember ownMember(int index) const;

    int32_t m_typeCode = 0;
    double m_len = 0;
};

using CMassObject_ParseState = CRocketPartOf_ParseState<CMassObject>;
