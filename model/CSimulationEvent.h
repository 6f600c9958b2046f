#pragma once

#include "foundation/QzanElementTableOf.h"
#include "foundation/QzanElementText.h"
#include "foundation/QzanXml_ElementTable_ParseState.h"

#include <QList>
#include <QString>

#include <cstdint>

class CRocketPart;
class QzanElementSpecTable;

// The simple deployment types of Type.
namespace EventType {
enum : uint32_t {
    None = 0,
    AtSeparation = 1,
    AtTime = 2,
    TimeAfterApogee = 3,
    AtApogee = 4,
    AltitudeAfterApogee = 5,
};
}

// Codes of TestType.
namespace EventTest {
enum : uint32_t {
    Separation = 1,         // the stage's longest ejection delay has run out
    Apogee = 4,
    OldBoosterAltitude = 5, // older files: a booster's altitude test
    Altitude = 10,
    Time = 22,
    TimeAfterPreviousTest = 23,
    TimeAfterStageSeparation = 24,
    DeployNow = 28,         // a cleared test: always met
    NeverDeploy = 29,
    OldBoosterTime = 30,    // older files: a booster's time test
};
}

// Comparisons of TestCondition.
namespace EventCondition {
enum : uint32_t { None = 0, Greater = 1, Less = 2 };
}

// When one recovery device deploys (a simple type with its time and altitude, and three tests
// that the flight evaluates in turn) and, after a flight, when and where it did.
class CSimulationEvent : public QzanElementTableOf<CSimulationEvent>
{
public:
    static const char *const kXmlName; // "SimulationEvent"
    static const QzanElementSpecTable &specTable();
    static constexpr int TestCount = 3;
    static constexpr int SustainerStage = 2;

    CSimulationEvent();
    ~CSimulationEvent() override;
    CSimulationEvent(const CSimulationEvent &) = default;
    CSimulationEvent &operator=(const CSimulationEvent &) = default;

    bool elementTextAt(int index, QString &text) const override;
    int32_t setElementTextAt(int index, const QString &text) override;
    void *elementAddress(int index) override;

    // Every value to its default: no event, all three tests "deploy now", ProEvent set.
    virtual void reset(int unused = 0);
    // Copies every value into the target, or into a new event; returns the target.
    virtual CSimulationEvent *clone(CSimulationEvent *target = nullptr) const;
    // Every value equal but ProEvent: doubles within 0.000001, texts and integers exactly.
    virtual bool equals(const CSimulationEvent &other) const;

    // Test types 28 ("deploy now"), comparisons and thresholds 0.
    void clearTests();
    // No deployment: HasDeployed false, the place and time of deployment and WeatherCocking 0;
    // DeviceID is kept.
    virtual void clearDeployment();
    // The device deployed at this flight time (s), speed (m/s), altitude above the site (m) and
    // distance over the ground from the site (m).
    void markDeployed(double timeS, double speedMs, double altitudeM, double rangeM);

    // What the flight checks for test i (0 to 2): the letter of its type, '>' '<' or ' ', and the
    // threshold (angles in degrees, -1 for "now" and "never", 0 for the apogee and separation
    // tests). Nothing is written for a missing output or another index; only the comparison for a
    // type without a letter.
    void testCriterion(int i, char *letter, char *comparison, double *threshold) const;

    // The three tests as one line of 24 fields joined by "|": per test its type, comparison and
    // the altitude, degrees, Mach, pressure, Q and time thresholds. Replaces text.
    void toSettingsString(QString &text) const;
    // Reads such a line; reading stops after the first field that is no number (it gives 0), tests
    // without fields keep theirs. An empty text gives the cleared tests (type 28).
    void fromSettingsString(const QString &text);

    // A new event for the recovery device: bound to it, Type 1 and test 0 of code 1.
    static CSimulationEvent *createForPart(const CRocketPart *part);
    // Binds the event to the device: StageRef from the stage list that holds it, inPod, and
    // PartDesc from a type prefix and the part's name.
    void setPart(const CRocketPart *part);
    // PartSerialNo is the part's SerialNo.
    bool matchesPart(const CRocketPart *part) const;
    // The stage that setPart found the device in, by stage index (0 stage 1, 1 stage 2, 2 the
    // sustainer); -1 before the event was bound to its device.
    int stageIndex() const { return m_stageIndex; }
    bool isSustainerEvent() const { return m_stageIndex == SustainerStage; }
    bool isBoosterEvent() const { return m_stageIndex == 0 || m_stageIndex == 1; }

    // Entry i (0 to 2) of the test arrays; outside them a getter gives 0 and a setter does nothing.
    uint32_t testType(int i) const;
    void setTestType(int i, uint32_t code);
    uint32_t testCondition(int i) const;
    void setTestCondition(int i, uint32_t condition);
    double testValueAltitude(int i) const;
    void setTestValueAltitude(int i, double altitudeM);
    double testValueTime(int i) const;
    void setTestValueTime(int i, double timeS);

    // The threshold arrays a test reads its value from.
    enum class TestValueField { Altitude, Degrees, Pressure, Mach, Time, Q };
    // Element i (0 to 2) of the field's array, for a binder; null outside the arrays.
    double *testValueAddress(TestValueField field, int i);
    int32_t partSerialNo() const { return m_partSerialNo; }
    void setPartSerialNo(int32_t serialNo)
    {
        m_partSerialNo = serialNo;
        m_unreadSerialText.clear();
    }
    // The serial number as a message names it: the text read when it was no whole number ("1e308"),
    // else the number.
    QString partSerialText() const
    {
        return m_unreadSerialText.isEmpty() ? QString::number(m_partSerialNo) : m_unreadSerialText;
    }
    uint32_t type() const { return m_type; }
    void setType(uint32_t type) { m_type = type; }
    double deployAltitude() const { return m_deployAltitude; }
    void setDeployAltitude(double altitudeM) { m_deployAltitude = altitudeM; }
    double deplyTime() const { return m_deplyTime; }
    void setDeplyTime(double timeS) { m_deplyTime = timeS; }
    bool hasDeployed() const { return m_hasDeployed; }
    void setHasDeployed(bool deployed) { m_hasDeployed = deployed; }
    double deployedAtAltitude() const { return m_deployedAtAltitude; }
    void setDeployedAtAltitude(double altitudeM) { m_deployedAtAltitude = altitudeM; }
    double deployedAtVelocity() const { return m_deployedAtVelocity; }
    void setDeployedAtVelocity(double velocityMs) { m_deployedAtVelocity = velocityMs; }
    double deployedAtRange() const { return m_deployedAtRange; }
    void setDeployedAtRange(double rangeM) { m_deployedAtRange = rangeM; }
    int32_t weatherCocking() const { return m_weatherCocking; }
    void setWeatherCocking(int32_t value) { m_weatherCocking = value; }
    double deployedAtTime() const { return m_deployedAtTime; }
    void setDeployedAtTime(double timeS) { m_deployedAtTime = timeS; }
    int32_t deviceId() const { return m_deviceId; }
    void setDeviceId(int32_t partType) { m_deviceId = partType; }
    QString stageRef() const { return m_stageRef; }
    void setStageRef(const char *text) { m_stageRef = QString::fromLocal8Bit(text); }
    void setStageRef(const QString &text) { m_stageRef = text; }
    QString partDesc() const { return m_partDesc; }
    void setPartDesc(const char *text) { m_partDesc = QString::fromLocal8Bit(text); }
    void setPartDesc(const QString &text) { m_partDesc = text; }
    bool proEvent() const { return m_proEvent; }
    void setProEvent(bool on) { m_proEvent = on; }
    bool inPod() const { return m_inPod; }
    void setInPod(bool on) { m_inPod = on; }

private:
    friend ElementTable;
    // The member behind an element of a shared text form; monostate for the elements this
    // class writes itself (Type, the test arrays, ProEvent).
    QzanElementMember ownMember(int index) const;
    // Entry 0 of the three values of a test array, or null.
    uint32_t *testCodes(int index) const;
    double *testValues(int index) const;

    int32_t m_partSerialNo = 0;
    // The PartSerialNo text read that was no whole number; never written.
    QString m_unreadSerialText;
    uint32_t m_type = 0;
    double m_deployAltitude = 0;
    double m_deplyTime = 0;
    bool m_hasDeployed = false;
    double m_deployedAtAltitude = 0;
    double m_deployedAtVelocity = 0;
    double m_deployedAtRange = 0;
    double m_deployedAtTime = 0;
    int32_t m_deviceId = -1;
    QString m_stageRef;
    QString m_partDesc;
    uint32_t m_testType[TestCount] = {};
    uint32_t m_testCondition[TestCount] = {};
    double m_testValueAltitude[TestCount] = {};
    double m_testValueDegrees[TestCount] = {};
    double m_testValuePressure[TestCount] = {};
    double m_testValueMach[TestCount] = {};
    double m_testValueTime[TestCount] = {};
    double m_testValueQ[TestCount] = {};
    int32_t m_weatherCocking = 0;
    bool m_proEvent = true;
    bool m_inPod = false;
    int m_stageIndex = -1;
};

// The flight events of a design or a simulation, owned by the list's holder.
using CSimulationEventList = QList<CSimulationEvent *>;

// Reads one "SimulationEvent" element into an existing event.
class CSimulationEvent_ParseState : public QzanXml_ElementTable_ParseState
{
public:
    CSimulationEvent_ParseState(const QString &elementName, CSimulationEvent *event,
                                QzanXml_ParseManager_Base *manager);
};
