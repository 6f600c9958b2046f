#pragma once

#include "foundation/QzanElementTableOf.h"
#include "foundation/QzanElementText.h"
#include "foundation/QzanXml_ElementTable_ParseState.h"
#include "foundation/UnitConversion.h"
#include "motors/CEngine.h"

#include <QString>

#include <cstdint>

class CEngineDatabase;
class QzanElementSpecTable;
class QzanRandom;

// The motor loadout of one motor mount: which motor (code and manufacturer), how many, the chosen
// ejection delay, the ignition delay on the flight clock, the overhang behind the mount and the
// mount's serial number. It holds a copy of the motor, looked up in the motor collection and never
// saved, and the values a flight sets: the motor's placement and the random conditions of one run
// (a misfire, an ignition jitter), which are never saved either. Written as "EngineSet".
class CEngineSet : public QzanElementTableOf<CEngineSet>
{
public:
    static const char *const kXmlName; // "EngineSet"
    static const QzanElementSpecTable &specTable();

    // Indices of the element table.
    enum Element : int {
        EngineCount = 0,
        EngineCode,
        IgnitionDelay,
        EngineMfg,
        EngineOverhang,
        CasingCG,
        MountSerialNo,
        EjectionDelay,
        RotateXaboutY,
        RotateEngineAxisAboutX,
        MountDescription,
        EngineDia,
    };

    // Ejection delays with a meaning of their own.
    static constexpr double EveryDelay = -1;
    static constexpr double Plugged = -2;

    CEngineSet();
    // Copies everything, the run conditions included.
    CEngineSet(const CEngineSet &other);
    CEngineSet &operator=(const CEngineSet &) = delete;
    ~CEngineSet() override;

    // No motor (the looked-up one forgotten too), mount 0, overhang 12.7 mm, no mount description;
    // the runtime values are untouched.
    void clear(int unused = 0);
    // No motor: code, maker, the looked-up motor and the motor's ejection delay forgotten; the mount's
    // own values (mount, count, overhang, ignition delay, turns) and the runtime values are kept.
    void unload();
    // The twelve elements into target, or into a new loadout; not the motor, not the runtime values.
    CEngineSet *clone(CEngineSet *target = nullptr) const;
    // The twelve elements, reals within 0.000001; not the motor, not the runtime values.
    bool equals(const CEngineSet &other) const;

    int32_t engineCount() const { return m_engineCount; }
    void setEngineCount(int32_t count) { m_engineCount = count; }
    QString engineCode() const { return m_engineCode; }
    void setEngineCode(const QString &code) { m_engineCode = code; }
    double ignitionDelay() const { return m_ignitionDelay; }
    void setIgnitionDelay(double seconds) { m_ignitionDelay = seconds; }
    QString engineManufacturer() const { return m_engineMfg; }
    void setEngineManufacturer(const QString &manufacturer) { m_engineMfg = manufacturer; }
    double overhangIn(int unit = LengthUnit::Millimeter) const;
    void setOverhang(double value, int unit = LengthUnit::Millimeter);
    double casingCGIn(int unit = LengthUnit::Millimeter) const;
    void setCasingCG(double value, int unit = LengthUnit::Millimeter);
    int32_t mountSerialNo() const { return m_mountSerialNo; }
    void setMountSerialNo(int32_t serialNo) { m_mountSerialNo = serialNo; }
    // Seconds; EveryDelay or Plugged.
    double ejectionDelay() const { return m_ejectionDelay; }
    void setEjectionDelay(double seconds) { m_ejectionDelay = seconds; }
    double rotateXaboutYIn(int unit = AngleUnit::Radian) const;
    void setRotateXaboutY(double value, int unit = AngleUnit::Radian);
    double rotateEngineAxisAboutXIn(int unit = AngleUnit::Radian) const;
    void setRotateEngineAxisAboutX(double value, int unit = AngleUnit::Radian);
    QString mountDescription() const { return m_mountDescription; }
    void setMountDescription(const QString &text) { m_mountDescription = text; }
    double engineDiameterIn(int unit = LengthUnit::Millimeter) const;
    void setEngineDiameter(double value, int unit = LengthUnit::Millimeter);

    // The motor the loadout flies, weighs and shows: the one looked up for its code; none (no
    // curve, no mass, no size) while the loadout is empty, whatever it held before it was emptied.
    // Every reader of a loadout's motor goes through these.
    const CEngine &engine() const { return isEmpty() ? noEngine() : m_lookedUpMotor; }
    // The same, to change it; an empty loadout's motor is forgotten first.
    CEngine &engine();

    // No motor code.
    bool isEmpty() const { return m_engineCode.isEmpty(); }
    bool hasEngine() const { return !isEmpty(); }
    // One motor, mount -1, overhang 12.7 mm, placement and run conditions cleared; the mount
    // description, the motor diameter, the motor and the looked-up values are untouched.
    void resetAll();
    // Takes the motor, the elements and the runtime values, but keeps its own run conditions and
    // holds one motor.
    void copyFrom(const CEngineSet &other);
    // Copies the motor of this code and manufacturer from the collection; true for an empty
    // loadout, which then holds no motor, false when the collection has no such motor: a motor
    // record of this code and manufacturer that came with the loadout is kept, any other forgotten.
    bool findEngine(CEngineDatabase &database);
    // Appends the motor's short description ("TLW TW-C6R-5"), or "empty".
    void describe(QString &text, bool withManufacturer) const;
    // N on the flight clock; 0 before ignition and for a motor that misfires.
    double thrustAt(double t) const;
    // kg on the flight clock; the initial mass before ignition.
    double massAt(double t) const;

    // Placement of the motor for a flight.
    double engineLengthM() const { return m_engineLengthM; }
    void setEngineLengthM(double metres) { m_engineLengthM = metres; }
    double engineCGStationM() const { return m_engineCGStationM; }
    void setEngineCGStationM(double metres) { m_engineCGStationM = metres; }
    // The distance of the motor's front from the mount's front, kept by the mount (mm).
    double engineOffsetMm() const { return m_engineOffsetMm; }
    void setEngineOffsetMm(double mm) { m_engineOffsetMm = mm; }
    bool isInDetachablePod() const { return m_inDetachablePod; }
    void setInDetachablePod(bool inPod) { m_inDetachablePod = inPod; }
    // Of the motor found by findEngine.
    double exitAreaMm2() const { return m_exitAreaMm2; }
    double propellantMassKg() const { return m_propellantMassKg; }

    // Random conditions of one run.
    uint32_t flagWord() const { return m_flagWord; }
    bool misfires() const { return (m_flagWord & MisfireBit) != 0; }
    void setMisfires(bool misfire);
    // Seconds added to the ignition delay in this run only.
    double ignitionJitter() const { return m_ignitionJitter; }
    // Draws r from [0.01, 1]; the motor misfires when probability >= r. Returns whether it does.
    bool drawMisfire(double probability, QzanRandom &random);
    // Adds a number drawn from [0, 1] times maximumSeconds to the ignition jitter.
    void drawIgnitionJitter(double maximumSeconds, QzanRandom &random);
    // No misfire and no jitter.
    void clearRunConditions();

private:
    friend ElementTable;
    static constexpr uint32_t MisfireBit = 0x1;

    QzanElementMember ownMember(int index) const;
    static const CEngine &noEngine();
    double startTime() const { return m_ignitionDelay + m_ignitionJitter; }

    int32_t m_engineCount = 1;
    QString m_engineCode;
    double m_ignitionDelay = 0;
    QString m_engineMfg;
    double m_engineOverhang = 0;
    double m_casingCG = 0;
    int32_t m_mountSerialNo = 0;
    double m_ejectionDelay = 0;
    double m_rotateXaboutY = 0;
    double m_rotateEngineAxisAboutX = 0;
    QString m_mountDescription;
    double m_engineDia = 0;
    CEngine m_lookedUpMotor;
    double m_engineLengthM = 0;
    double m_engineCGStationM = 0;
    double m_engineOffsetMm = 0;
    uint32_t m_flagWord = 0;
    bool m_inDetachablePod = false;
    double m_exitAreaMm2 = 0;
    double m_propellantMassKg = 0;
    double m_ignitionJitter = 0;
};

// "EngineSet": every child element is a value of the loadout; an unknown one is reported.
class CEngineSet_ParseState : public QzanXml_ElementTable_ParseState
{
public:
    CEngineSet_ParseState(const QString &elementName, CEngineSet *engineSet, QzanXml_ParseManager_Base *manager);

    bool isValueElement(const QString &name) override;
};
