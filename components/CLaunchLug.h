#pragma once

#include "model/CRocketPart.h"
#include "model/CRocketPart_ParseState.h"

// A short tube on the outside of the airframe through which the launch rod passes. It weighs like
// a tube and, hung on a body tube, sits on that tube's surface: every recalculation puts its axis
// at the two radii added. It has no normal force and no side area; the drag build-up reads its
// diameters, length and wetted surface.
class CLaunchLug : public CRocketPart
{
public:
    static const char *const kXmlName; // "LaunchLug"
    static const QzanElementSpecTable &specTable();

    CLaunchLug();
    explicit CLaunchLug(CRocket *rocket);

    // "LaunchLug".
    void nameSuffix(QString &text) const override;
    bool validate() override;
    // Also ID, OD and Len.
    bool scaleBy(double factor) override;

    int elementCount() const override;
    int elementIndex(const QByteArray &name) const override;
    const char *elementName(int index) const override;
    bool elementTextAt(int index, QString &text) const override;
    int32_t setElementTextAt(int index, const QString &text) override;
    int elementKind(int index) const override;
    int elementType(int index) const override;
    void *elementAddress(int index) override;
    int32_t writeXml(QzanXmlFile &file) const override;
    int32_t writeXmlB(QzanXmlStream &stream) const override;

    void resetToDefaults(bool includeBase = true) override;
    CRocketPart *clone(CRocketPart *target = nullptr) const override;
    bool isEqual(const CRocketPart &other) const override;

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

    double od(int unit = LengthUnit::Millimeter) const;
    void setOD(double value, int unit = LengthUnit::Millimeter);
    double id(int unit = LengthUnit::Millimeter) const;
    void setID(double value, int unit = LengthUnit::Millimeter);
    double len(int unit = LengthUnit::Millimeter) const;
    void setLen(double value, int unit = LengthUnit::Millimeter);
    void setFinishCode(int32_t code) { m_finishCode = code; }
    // Defaults, the part type and the name "Launch lug".
    virtual void initLaunchLug();

private:
    // The member behind one of the class's own elements.
    QzanElementMember ownMember(int index) const;

    double m_od = 0;
    double m_id = 0;
    double m_len = 0;
    int32_t m_finishCode = 0;
};

class CLaunchLug_ParseState : public CRocketPart_ParseState
{
public:
    CLaunchLug_ParseState(const QString &elementName, CLaunchLug *part, QzanXml_ParseManager_Base *manager);
};
