#pragma once

#include "model/CRocketPartOf.h"
#include "motors/CEngineSet.h"

// A cylindrical tube: an airframe tube carrying the outer surface, or an inner tube inside
// another part. A motor-mount tube places its loaded motor at its rear with the overhang and
// reports the loaded and burnt-out motor's mass and CG, which the rocket adds to its sums; the
// motor is not part of the tube's own mass. A tube has no normal force of its own.
class CBodyTube : public CRocketPartOf<CBodyTube>
{
public:
    static const char *const kXmlName; // "BodyTube"
    static constexpr const char *kClassName = "CBodyTube";
    static const QzanElementSpecTable &specTable();

    CBodyTube();
    explicit CBodyTube(CRocket *rocket);
    ~CBodyTube() override;

    // "BodyTube-Inside" or "BodyTube-Outside".
    void nameSuffix(QString &text) const override;
    bool validate() override;
    // Also ID, OD and Len.
    bool scaleBy(double factor) override;

    void resetToDefaults(bool includeBase = true) override;
    CRocketPart *clone(CRocketPart *target = nullptr) const override;
    bool isEqual(const CRocketPart &other) const override;

    // 7, the tubes.
    int partsDatabaseKind() const override;
    // Record fields from 3 on: length unit, ID, OD, Len, material.
    bool readDatabaseRecord(CPartsDatabase &database, bool useCurrentRecord) override;
    // Writes the record fields and stores the record in the database.
    bool writeDatabaseRecord(CPartsDatabase &database) const override;
    void databaseFileName(QString &text) const override;
    // Centroid Len/2 and area OD × Len.
    void lateralArea(double &centroid, double &area, int unit) override;
    double axialLength(int unit) const override;
    // "OD: … , ID: … , Len: …", the location of an inner tube, "\r\n".
    int appendDescription(QString &text) const override;
    // While Recalculate is set: the tube's mass and CG, the motor values of a mount, the
    // surfaces and, when asked, the radii of gyration.
    bool calculateMass(bool alsoInertia) override;
    int finishCode() const override;
    // OD/2 at every distance.
    double radiusAt(double distance, int unit) const override;
    // OD at both ends.
    double frontDiameter(int unit = LengthUnit::Millimeter) const override;
    double rearDiameter(int unit = LengthUnit::Millimeter) const override;
    // The placement-guide wrap: a strip as long as the circumference with a glue band, and a
    // labelled line across it at the angle of every fin, tube fin, launch lug, ring tail and pod
    // attached to the tube, as the application's placement options select.
    std::unique_ptr<QzanSvg> createTemplateSvg() override;

    double od(int unit = LengthUnit::Millimeter) const override;
    void setOD(double value, int unit = LengthUnit::Millimeter);
    double id(int unit = LengthUnit::Millimeter) const;
    void setID(double value, int unit = LengthUnit::Millimeter);
    double len(int unit = LengthUnit::Millimeter) const override;
    void setLen(double value, int unit = LengthUnit::Millimeter);
    void setFinishCode(int32_t code) { m_finishCode = code; }
    bool isMotorMount() const override { return m_isMotorMount; }
    void setIsMotorMount(bool on) { m_isMotorMount = on; markChanged(); }
    double motorDia(int unit = LengthUnit::Millimeter) const;
    void setMotorDia(double value, int unit = LengthUnit::Millimeter);
    double engineOverhang(int unit = LengthUnit::Millimeter) const;
    void setEngineOverhang(double value, int unit = LengthUnit::Millimeter);
    double frontExtension(int unit = LengthUnit::Millimeter) const;
    void setFrontExtension(double value, int unit = LengthUnit::Millimeter);
    double rearExtension(int unit = LengthUnit::Millimeter) const;
    void setRearExtension(double value, int unit = LengthUnit::Millimeter);
    bool isInsideTube() const override { return m_isInsideTube; }
    void setIsInsideTube(bool on) { m_isInsideTube = on; }
    bool isStrapOnTube() const { return m_isStrapOnTube; }
    void setIsStrapOnTube(bool on) { m_isStrapOnTube = on; markChanged(); }

    // The loaded motor's CG (mm from the tube's front) and mass (g).
    void engineCGAndMass(double &cgMm, double &massG) const;
    double engineCG(int unit = LengthUnit::Millimeter) const;
    void setEngineCG(double value, int unit = LengthUnit::Millimeter);
    double engineMass(int unit = MassUnit::Gram) const;
    void setEngineMass(double value, int unit = MassUnit::Gram);
    // The burnt-out motor's CG and mass.
    void emptyEngineCGAndMass(double &cgMm, double &massG) const;
    double emptyEngineCG(int unit = LengthUnit::Millimeter) const;
    void setEmptyEngineCG(double value, int unit = LengthUnit::Millimeter);
    double emptyEngineMass(int unit = MassUnit::Gram) const;
    void setEmptyEngineMass(double value, int unit = MassUnit::Gram);
    // The loaded motor's code in square brackets, or empty.
    QString loadout() const { return m_loadout; }
    void setLoadout(const char *text) { m_loadout = QString::fromLocal8Bit(text); markChanged(); }
    void setLoadout(const QString &text) { m_loadout = text; markChanged(); }
    // The loadout in use; a mount holds a motor when it names one.
    CEngineSet *engineSet() { return &m_engineSet; }
    const CEngineSet *engineSet() const { return &m_engineSet; }
    // Takes every value of the loadout, its motor included.
    void setEngineSet(const CEngineSet &loadout);
    // The loadout last applied, or put aside by unloadMotor.
    CEngineSet *cachedEngineSet() { return &m_cachedEngineSet; }
    const CEngineSet *cachedEngineSet() const { return &m_cachedEngineSet; }
    void setCachedEngineSet(const CEngineSet &loadout);
    // A mount's motors as they stand: the loadout, the loadout kept aside and the overhang (mm).
    struct MotorLoadout
    {
        CEngineSet loadout;
        CEngineSet kept;
        double overhangMm;
    };
    MotorLoadout motorLoadout() const { return {m_engineSet, m_cachedEngineSet, m_engineOverhang}; }
    // Puts them back and recomputes the motor values; motors that stand as they were are left
    // alone, so that putting back changes nothing then.
    void restoreMotorLoadout(const MotorLoadout &motors);
    // The inner diameter MotorDia was last fitted for; -1 before the first fitting.
    double lastKnownID(int unit = LengthUnit::Millimeter) const;
    void setLastKnownID(double value, int unit = LengthUnit::Millimeter);

    // Empties the loadout and recomputes the motor values; the cached loadout keeps the one taken
    // out, or is emptied too when forget is set.
    void unloadMotor(bool forget);
    // "%4.1f mm - " of MotorDia and the loadout's description; empty for a tube that is no mount.
    QString mountDescription() const;
    bool hasMotor() const { return m_engineSet.hasEngine(); }
    // Takes the cached loadout back.
    bool restoreCachedLoadout();
    // Takes the loadout (for this mount and with its overhang), keeps a copy in the cached one and
    // recomputes the motor values; always true.
    bool applyLoadout(const CEngineSet &loadout);
    // The loaded motor's length; 0 for a tube that is no mount or holds no motor.
    double motorLength(int unit = LengthUnit::Millimeter);
    // The largest listed motor diameter not above ID + 0.22 mm, else the smallest listed one;
    // 0 without listed diameters (mm).
    double fittingMotorDiameter() const;
    // Defaults, the part type, the name "Body tube" and no motor values.
    virtual void initBodyTube();
    // The part of a motor of that length (m) inside the tube: the length less the overhang (m).
    double motorLengthInside(double motorLengthM) const;

private:
    friend ElementTable;
    struct Members;
    // The member behind one of the class's own elements.
    QzanElementMember ownMember(int index) const;
    // Mass and CG of the loaded and burnt-out motor, and the loadout text, of a mount with a motor.
    void computeMotorValues();
    // Refreshes the loadout's motor from the application's motor collection, when there is one.
    void lookUpMotor();

    double m_od = 0;
    double m_id = 0;
    double m_len = 0;
    int32_t m_finishCode = 0;
    bool m_isMotorMount = false;
    double m_motorDia = 0;
    double m_engineOverhang = 0.5;
    double m_frontExtension = 0;
    double m_rearExtension = 0;
    bool m_isInsideTube = false;
    bool m_isStrapOnTube = false;
    double m_engineCG = 0;
    double m_engineMass = 0;
    double m_emptyEngineCG = 0;
    double m_emptyEngineMass = 0;
    QString m_loadout;
    CEngineSet m_engineSet;
    CEngineSet m_cachedEngineSet;
    double m_lastKnownID = -1;
};

using CBodyTube_ParseState = CRocketPartOf_ParseState<CBodyTube>;
