/*
 * Holds one event of a flight: the device it belongs to, the tests that trigger it and the values
 * recorded when it deployed. An element table gives each value a name and an index; plain members
 * are read and written by the base class through ownMember, while the test arrays, Type and
 * ProEvent are converted here. The tests can also be packed into one settings line and read back.
 * testCriterion turns a stored test into a letter, a comparison and a threshold. setPart derives
 * stage, pod and description from the rocket's part trees.
 */
#include "model/CSimulationEvent.h"

#include "foundation/NumericHelpers.h"
#include "foundation/QzanElementSpecTable.h"
#include "foundation/QzanElementText.h"
#include "foundation/QzanErrors.h"
#include "foundation/QzanNumberText.h"
#include "foundation/QzanTextLists.h"
#include "foundation/UnitConversion.h"
#include "model/CRocket.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <iterator>

namespace {

// Each value is the row of the same element in kElements, so both must keep the same order:
// TestType is 12 and stands in row 12. An entry added to one needs its partner in the other.
enum Element : int {
    PartSerialNo,
    Type,
    DeployAltitude,
    DeplyTime,
    HasDeployed,
    DeployedAtAltitude,
    DeployedAtVelocity,
    DeployedAtRange,
    DeployedAtTime,
    DeviceID,
    StageRef,
    PartDesc,
    TestType,
    TestCondition,
    TestValueAltitude,
    TestValueDegrees,
    TestValuePressure,
    TestValueMach,
    TestValueTime,
    TestValueQ,
    WeatherCocking,
    ProEvent,
};

// The names are matched as spelled, "DeplyTime" included; correcting one would stop existing files
// from being read. StageRef and PartDesc are runtime values because setPart derives them from the
// part.
const QzanElementSpec kElements[] = {
    {"PartSerialNo", QzanElementKind::Element, QzanValueType::Integer},
    {"Type", QzanElementKind::Element, QzanValueType::None},
    {"DeployAltitude", QzanElementKind::Element, QzanValueType::Distance},
    {"DeplyTime", QzanElementKind::Element, QzanValueType::MotorTime},
    {"HasDeployed", QzanElementKind::Element, QzanValueType::None},
    {"DeployedAt_Altitude", QzanElementKind::Element, QzanValueType::Distance},
    {"DeployedAt_Velocity", QzanElementKind::Element, QzanValueType::Velocity},
    {"DeployedAt_Range", QzanElementKind::Element, QzanValueType::Distance},
    {"DeployedAt_Time", QzanElementKind::Element, QzanValueType::MotorTime},
    {"DeviceID", QzanElementKind::Element, QzanValueType::Integer},
    {"StageRef", QzanElementKind::RuntimeOnly, QzanValueType::Text},
    {"PartDesc", QzanElementKind::RuntimeOnly, QzanValueType::Text},
    {"TestType", QzanElementKind::Element, QzanValueType::None},
    {"TestCondition", QzanElementKind::Element, QzanValueType::None},
    {"TestValueAltitude", QzanElementKind::Element, QzanValueType::Number},
    {"TestValueDegrees", QzanElementKind::Element, QzanValueType::Number},
    {"TestValuePressure", QzanElementKind::Element, QzanValueType::Number},
    {"TestValueMach", QzanElementKind::Element, QzanValueType::Number},
    {"TestValueTime", QzanElementKind::Element, QzanValueType::Number},
    {"TestValueQ", QzanElementKind::Element, QzanValueType::Number},
    {"WeatherCocking", QzanElementKind::Element, QzanValueType::Number},
    {"ProEvent", QzanElementKind::Element, QzanValueType::Number},
};

constexpr int kElementCount = static_cast<int>(std::size(kElements));
constexpr double kEqualTolerance = 0.000001;

struct DescriptionPrefix
{
    int32_t partType;
    const char *prefix;
};

// The start of PartDesc by the kind of recovery device.
const DescriptionPrefix kDescriptionPrefixes[] = {
    {PartType::Streamer, "S: "},
    {PartType::Parachute, "P: "},
};

// The context must equal the one in the QT_TRANSLATE_NOOP marks below, or no translation is found.
QString tr(const char *text)
{
    return QCoreApplication::translate("CSimulationEvent", text);
}

// Names of the stage that holds a device; the lowest of three boosters is named untranslated.
const char *const kSustainer = QT_TRANSLATE_NOOP("CSimulationEvent", "Sustainer");
const char *const kBooster = QT_TRANSLATE_NOOP("CSimulationEvent", "Booster");
const char *const kUpperBooster = QT_TRANSLATE_NOOP("CSimulationEvent", "Booster 2");
const char *const kLowestBooster = "Booster 1";

QString descriptionPrefix(int32_t partType)
{
    // Other kinds of part get an empty prefix, not an error.
    for (const DescriptionPrefix &entry : kDescriptionPrefixes) {
        if (entry.partType == partType)
            return QLatin1String(entry.prefix);
    }
    return QString();
}

// Where testCriterion takes a test's threshold from: a fixed value, or an element's array.
namespace Threshold {
// The fixed thresholds are negative so that they cannot collide with element indices, which start
// at 0. Degrees is an ordinary element index, named here because its values need a conversion.
enum : int { Zero = -1, MinusOne = -2, Degrees = TestValueDegrees };
}

// The letter and threshold the flight engine reads for a test type.
struct TestCriterion
{
    uint32_t testType;
    char letter;
    int threshold; // Threshold, or the element of the threshold's array
};

// Several types may share one array: 22 to 27 all take their threshold from TestValueTime and
// differ only in the letter. A type not listed, such as 2, has no criterion.
const TestCriterion kTestCriteria[] = {
    {1, '?', Threshold::Zero},          {4, 'Z', Threshold::Zero},          {10, 'A', TestValueAltitude},
    {11, 'a', TestValueAltitude},       {12, 'E', Threshold::Degrees},      {13, 'e', Threshold::Degrees},
    {14, 'G', Threshold::Degrees},      {15, 'g', Threshold::Degrees},      {16, 'M', TestValueMach},
    {17, 'm', TestValueMach},           {18, 'P', TestValuePressure},       {19, 'p', TestValuePressure},
    {20, 'Q', TestValueQ},              {21, 'q', TestValueQ},              {22, 'T', TestValueTime},
    {23, 't', TestValueTime},           {24, 'S', TestValueTime},           {25, 's', TestValueTime},
    {26, 'I', TestValueTime},           {27, 'i', TestValueTime},           {28, '+', Threshold::MinusOne},
    {29, '-', Threshold::MinusOne},
};

const TestCriterion *criterionOf(uint32_t testType)
{
    // A plain search by type, since the types have gaps and cannot serve as an index.
    const auto found = std::find_if(std::begin(kTestCriteria), std::end(kTestCriteria),
                                    [testType](const TestCriterion &entry) { return entry.testType == testType; });
    return found == std::end(kTestCriteria) ? nullptr : found;
}

// The thresholds of a test in the settings line, after its type and comparison.
const int kSettingsValueOrder[] = {TestValueAltitude, TestValueDegrees, TestValueMach,
                                   TestValuePressure, TestValueQ,       TestValueTime};

bool isTestIndex(int i)
{
    // Guards the accessors by test number: outside the range they read 0 and ignore writes.
    return i >= 0 && i < CSimulationEvent::TestCount;
}

// The test arrays are written as three values joined by ","; they read from text split at every
// blank and comma, empty parts kept, so "1, 2" holds an empty second part.
QStringList testParts(const QString &text)
{
    QStringList parts;
    splitStringList(parts, text, QStringLiteral("[ ,]"), true);
    return parts;
}

uint32_t unsignedOrZero(const QString &text)
{
    bool ok = false;
    const uint32_t value = text.toUInt(&ok, 10);
    // Text that is blank, negative, too large or no number becomes 0, so "-1" does not wrap round
    // to a huge code.
    return ok ? value : 0;
}

double doubleOrZero(const QString &text)
{
    double value = 0;
    QzanElementText::toDouble(text, value);
    return value;
}

bool sameValues(const double *a, const double *b)
{
    // Values pass if they agree within the tolerance, so small rounding differences from writing
    // and reading text do not make two events differ.
    return std::equal(a, a + CSimulationEvent::TestCount, b,
                      [](double x, double y) { return nearlyEqual(x, y, kEqualTolerance); });
}

} // namespace

const char *const CSimulationEvent::kXmlName = "SimulationEvent";

const QzanElementSpecTable &CSimulationEvent::specTable()
{
    // Built on the first call and then shared by all events.
    static const QzanElementSpecTable table(kElements);
    return table;
}

CSimulationEvent::CSimulationEvent()
{
    // Shares its defaults with reset, so a new event and a reset one are alike.
    reset();
}

CSimulationEvent::~CSimulationEvent() = default;

QzanElementMember CSimulationEvent::ownMember(int index) const
{
    // The table works with writable pointers even from const methods, hence the cast; callers that
    // only read must not write through the result.
    auto *self = const_cast<CSimulationEvent *>(this);
    switch (index) {
    case PartSerialNo:
        return &self->m_partSerialNo;
    case DeployAltitude:
        return &self->m_deployAltitude;
    case DeplyTime:
        return &self->m_deplyTime;
    case HasDeployed:
        return &self->m_hasDeployed;
    case DeployedAtAltitude:
        return &self->m_deployedAtAltitude;
    case DeployedAtVelocity:
        return &self->m_deployedAtVelocity;
    case DeployedAtRange:
        return &self->m_deployedAtRange;
    case DeployedAtTime:
        return &self->m_deployedAtTime;
    case DeviceID:
        return &self->m_deviceId;
    case StageRef:
        return &self->m_stageRef;
    case PartDesc:
        return &self->m_partDesc;
    case WeatherCocking:
        return &self->m_weatherCocking;
    default:
        // Type, ProEvent and the test arrays end here on purpose: the text and address methods of
        // this class deal with them before asking the base class.
        return {};
    }
}

uint32_t *CSimulationEvent::testCodes(int index) const
{
    auto *self = const_cast<CSimulationEvent *>(this);
    switch (index) {
    case TestType:
        return self->m_testType;
    case TestCondition:
        return self->m_testCondition;
    default:
        // Null tells the callers that the element is no code array; they use this as their test of
        // the kind.
        return nullptr;
    }
}

double *CSimulationEvent::testValueAddress(TestValueField field, int i)
{
    if (i < 0 || i >= TestCount)
        return nullptr;
    // The order must follow the values of TestValueField, which serve as the index. Only i is
    // checked; the field must be a valid one.
    double *const arrays[] = {m_testValueAltitude, m_testValueDegrees, m_testValuePressure,
                              m_testValueMach,     m_testValueTime,    m_testValueQ};
    return arrays[int(field)] + i;
}

// Finds the array by element index, whereas testValueAddress goes by field. Null means that the
// element is no value array.
double *CSimulationEvent::testValues(int index) const
{
    auto *self = const_cast<CSimulationEvent *>(this);
    switch (index) {
    case TestValueAltitude:
        return self->m_testValueAltitude;
    case TestValueDegrees:
        return self->m_testValueDegrees;
    case TestValuePressure:
        return self->m_testValuePressure;
    case TestValueMach:
        return self->m_testValueMach;
    case TestValueTime:
        return self->m_testValueTime;
    case TestValueQ:
        return self->m_testValueQ;
    default:
        return nullptr;
    }
}

bool CSimulationEvent::elementTextAt(int index, QString &text) const
{
    // The codes 12, 0 and 0 are written as "12,0,0", without blanks, which testParts splits back
    // into three parts.
    if (const uint32_t *codes = testCodes(index)) {
        QStringList parts;
        std::transform(codes, codes + TestCount, std::back_inserter(parts),
                       [](uint32_t code) { return QString::number(code); });
        text = parts.join(QLatin1Char(','));
        return true;
    }
    if (const double *values = testValues(index)) {
        QStringList parts;
        std::transform(values, values + TestCount, std::back_inserter(parts), formatNumberText);
        text = parts.join(QLatin1Char(','));
        return true;
    }
    switch (index) {
    case Type:
        text = QString::number(m_type);
        return true;
    case ProEvent:
        text = QzanElementText::fromBool(m_proEvent);
        return true;
    default:
        return ElementTable::elementTextAt(index, text);
    }
}

int32_t CSimulationEvent::setElementTextAt(int index, const QString &text)
{
    if (uint32_t *codes = testCodes(index)) {
        const QStringList parts = testParts(text);
        // Fewer parts leave the later codes as they were, and extra parts are ignored. From "1, 2"
        // come the parts "1", "" and "2", so the codes become 1, 0 and 2.
        for (int i = 0; i < std::min<int>(TestCount, parts.size()); ++i)
            codes[i] = unsignedOrZero(parts[i]);
        return QzanResult::Ok;
    }
    if (double *values = testValues(index)) {
        const QStringList parts = testParts(text);
        for (int i = 0; i < std::min<int>(TestCount, parts.size()); ++i)
            values[i] = doubleOrZero(parts[i]);
        return QzanResult::Ok;
    }
    switch (index) {
    case PartSerialNo: {
        bool whole = false;
        text.toInt(&whole, 10);
        // Text that is no whole number, such as "12a", is kept as written, because the integer
        // member cannot hold it. A readable number clears what an earlier text left here.
        m_unreadSerialText = whole ? QString() : text;
        return ElementTable::setElementTextAt(index, text);
    }
    case Type:
        m_type = unsignedOrZero(text);
        return QzanResult::Ok;
    case ProEvent: {
        // Starts from the present state, so the flag stays as it is if the conversion stores
        // nothing.
        int32_t value = m_proEvent ? 1 : 0;
        QzanElementText::toInt(text, value);
        m_proEvent = value != 0;
        return QzanResult::Ok;
    }
    default:
        return ElementTable::setElementTextAt(index, text);
    }
}

void *CSimulationEvent::elementAddress(int index)
{
    // The arrays are given by their first entry. The address is untyped, so the caller must know
    // from the index what it points to.
    if (uint32_t *codes = testCodes(index))
        return codes;
    if (double *values = testValues(index))
        return values;
    switch (index) {
    case Type:
        return &m_type;
    case ProEvent:
        return &m_proEvent;
    default:
        return ElementTable::elementAddress(index);
    }
}

void CSimulationEvent::reset(int)
{
    m_partSerialNo = 0;
    m_unreadSerialText.clear();
    m_type = 0;
    m_deployAltitude = 0;
    m_deplyTime = 0;
    m_hasDeployed = false;
    m_deployedAtAltitude = 0;
    m_deployedAtVelocity = 0;
    m_deployedAtRange = 0;
    m_deployedAtTime = 0;
    // -1 stands for no device, as 0 could be a real number; m_stageIndex uses -1 in the same way
    // until setPart finds a stage.
    m_deviceId = -1;
    m_stageRef.clear();
    m_partDesc.clear();
    m_weatherCocking = 0;
    // On by default, so an event whose data has no ProEvent element stays on.
    m_proEvent = true;
    m_inPod = false;
    m_stageIndex = -1;
    clearTests();
}

void CSimulationEvent::clearDeployment()
{
    // Only the results of a flight are cleared. Type, tests and the link to the part stay, so the
    // same event can be used for another flight.
    m_hasDeployed = false;
    m_weatherCocking = 0;
    m_deployedAtAltitude = 0;
    m_deployedAtVelocity = 0;
    m_deployedAtRange = 0;
    m_deployedAtTime = 0;
}

void CSimulationEvent::markDeployed(double timeS, double speedMs, double altitudeM, double rangeM)
{
    // Takes seconds, metres per second and metres. The weather cocking value is not touched,
    // though clearDeployment resets it.
    m_hasDeployed = true;
    m_deployedAtTime = timeS;
    m_deployedAtVelocity = speedMs;
    m_deployedAtAltitude = altitudeM;
    m_deployedAtRange = rangeM;
}

void CSimulationEvent::testCriterion(int i, char *letter, char *comparison, double *threshold) const
{
    // A missing pointer or a test number out of range leaves all outputs untouched, so callers
    // should set them beforehand.
    if (!letter || !comparison || !threshold || !isTestIndex(i))
        return;
    switch (m_testCondition[i]) {
    case EventCondition::Greater:
        *comparison = '>';
        break;
    case EventCondition::Less:
        *comparison = '<';
        break;
    default:
        *comparison = ' ';
        break;
    }
    const TestCriterion *criterion = criterionOf(m_testType[i]);
    // By now the comparison has been written, but for an unlisted type the letter and threshold
    // keep what the caller put there.
    if (!criterion)
        return;
    *letter = criterion->letter;
    switch (criterion->threshold) {
    case Threshold::Zero:
        *threshold = 0;
        break;
    case Threshold::MinusOne:
        *threshold = -1;
        break;
    // Angles are stored in radians and handed out in degrees: 1.5708 comes out as about 90.
    case Threshold::Degrees:
        *threshold = convertAngle(m_testValueDegrees[i], AngleUnit::Radian, AngleUnit::Degree, -1);
        break;
    // What remains in the table are indices of value arrays. A new entry must name one of those,
    // since testValues gives null for any other element.
    default:
        *threshold = testValues(criterion->threshold)[i];
        break;
    }
}

void CSimulationEvent::toSettingsString(QString &text) const
{
    QStringList tests;
    for (int i = 0; i < TestCount; ++i) {
        // Each test takes eight fields: type, comparison and six values. Tests are joined by the
        // same sign as the fields, so the line shows no border between them and the reader depends
        // on the fixed count.
        QStringList fields{QString::number(m_testType[i]), QString::number(m_testCondition[i])};
        for (int element : kSettingsValueOrder)
            fields << formatNumberText(testValues(element)[i]);
        tests << fields.join(QLatin1Char('|'));
    }
    text = tests.join(QLatin1Char('|'));
}

void CSimulationEvent::fromSettingsString(const QString &text)
{
    // An empty line means no tests and clears them, unlike a short line, which leaves the fields
    // it does not reach as they are.
    if (text.isEmpty()) {
        clearTests();
        return;
    }
    QStringList fields;
    splitStringList(fields, text, QStringLiteral("[|]"), true);
    const int fieldsPerTest = 2 + static_cast<int>(std::size(kSettingsValueOrder));
    // Fields beyond the last test are ignored.
    const int count = std::min<int>(fields.size(), TestCount * fieldsPerTest);
    for (int f = 0; f < count; ++f) {
        // Field 10 with eight fields per test is test 1, column 2: the altitude of the second
        // test, since the values begin at column 2.
        const int i = f / fieldsPerTest;
        const int column = f % fieldsPerTest;
        bool ok = false;
        if (column < 2) {
            const uint32_t code = fields[f].toUInt(&ok, 10);
            (column == 0 ? m_testType : m_testCondition)[i] = ok ? code : 0;
        } else {
            const double value = fields[f].toDouble(&ok);
            testValues(kSettingsValueOrder[column - 2])[i] = ok ? value : 0;
        }
        // The first unreadable field is stored as 0 and ends the reading. Fields before it keep
        // their new values, those after it their old ones.
        if (!ok)
            return;
    }
}

void CSimulationEvent::clearTests()
{
    // Used by reset and by an empty settings line, so both leave the same tests behind.
    std::fill(std::begin(m_testType), std::end(m_testType), EventTest::DeployNow);
    std::fill(std::begin(m_testCondition), std::end(m_testCondition), 0);
    for (double *values : {m_testValueAltitude, m_testValueDegrees, m_testValuePressure, m_testValueMach,
                           m_testValueTime, m_testValueQ})
        std::fill(values, values + TestCount, 0.0);
}

// The part must not be null, as setPart and the serial number read from it. The caller owns the
// new event.
CSimulationEvent *CSimulationEvent::createForPart(const CRocketPart *part)
{
    auto *event = new CSimulationEvent;
    event->setPart(part);
    // setPart does not store the number, and without it matchesPart would not recognise the part.
    event->m_partSerialNo = part->serialNo();
    event->m_type = EventType::AtSeparation;
    // Only the first test is set; the others stay as clearTests left them.
    event->m_testType[0] = EventTest::Separation;
    return event;
}

void CSimulationEvent::setPart(const CRocketPart *part)
{
    const CRocket *rocket = part->rocket();
    if (rocket) {
        // The stage count decides which lists are searched and how a booster is named. A part in
        // none of them leaves the stage name and index at their former values.
        const int32_t stages = rocket->stageCount();
        if (rocket->listContainsPart(rocket->stage3Parts(), part)) {
            m_stageRef = tr(kSustainer);
            m_stageIndex = SustainerStage;
        } else if (stages > 1 && rocket->listContainsPart(rocket->stage2Parts(), part)) {
            // With three stages this list is "Booster 2" and the one below it "Booster 1"; with
            // two it is simply "Booster". The index is 1 in both cases, as it follows the list and
            // not the name.
            m_stageRef = tr(stages == 3 ? kUpperBooster : kBooster);
            m_stageIndex = 1;
        } else if (stages > 2 && rocket->listContainsPart(rocket->stage1Parts(), part)) {
            m_stageRef = QLatin1String(kLowestBooster);
            m_stageIndex = 0;
        }
    }
    // A part without a rocket counts as not in a pod.
    m_inPod = rocket && rocket->externalPodOf(part, true);
    // The prefix already ends in a blank, so a parachute named Main gives "P:  Main" with two
    // blanks. For other kinds of part the text starts with one blank.
    m_partDesc = descriptionPrefix(part->partType()) + QLatin1Char(' ') + part->name();
}

bool CSimulationEvent::matchesPart(const CRocketPart *part) const
{
    // Compares numbers and not addresses, so the event also matches the same part in a copied
    // rocket as long as its number is unchanged.
    return part && part->serialNo() == m_partSerialNo;
}

uint32_t CSimulationEvent::testType(int i) const
{
    return isTestIndex(i) ? m_testType[i] : 0;
}

void CSimulationEvent::setTestType(int i, uint32_t code)
{
    if (isTestIndex(i))
        m_testType[i] = code;
}

uint32_t CSimulationEvent::testCondition(int i) const
{
    return isTestIndex(i) ? m_testCondition[i] : 0;
}

void CSimulationEvent::setTestCondition(int i, uint32_t condition)
{
    if (isTestIndex(i))
        m_testCondition[i] = condition;
}

double CSimulationEvent::testValueAltitude(int i) const
{
    return isTestIndex(i) ? m_testValueAltitude[i] : 0;
}

void CSimulationEvent::setTestValueAltitude(int i, double altitudeM)
{
    if (isTestIndex(i))
        m_testValueAltitude[i] = altitudeM;
}

double CSimulationEvent::testValueTime(int i) const
{
    return isTestIndex(i) ? m_testValueTime[i] : 0;
}

void CSimulationEvent::setTestValueTime(int i, double timeS)
{
    if (isTestIndex(i))
        m_testValueTime[i] = timeS;
}

CSimulationEvent *CSimulationEvent::clone(CSimulationEvent *target) const
{
    // Without a target the caller receives and owns a new event; a given target is overwritten in
    // full and returned.
    if (!target)
        return new CSimulationEvent(*this);
    *target = *this;
    return target;
}

bool CSimulationEvent::equals(const CSimulationEvent &other) const
{
    // Covers just the members that ownMember gives out; the test arrays and the type need the
    // comparisons below.
    if (!ownElementsEqual(other))
        return false;
    for (int i = 0; i < kElementCount; ++i) {
        // Codes must be identical, while the values in the next test may differ within the
        // tolerance. Elements that are no array give null and are passed over.
        if (testCodes(i) && !std::equal(testCodes(i), testCodes(i) + TestCount, other.testCodes(i)))
            return false;
        if (testValues(i) && !sameValues(testValues(i), other.testValues(i)))
            return false;
    }
    // Compared by hand because ownMember does not give out Type, and m_inPod is not an element at
    // all.
    return m_type == other.m_type && m_inPod == other.m_inPod;
}

// Needs no child states of its own: the event's values are plain elements, which the base class
// sets through the event's table.
CSimulationEvent_ParseState::CSimulationEvent_ParseState(const QString &elementName, CSimulationEvent *event,
                                                         QzanXml_ParseManager_Base *manager)
    : QzanXml_ElementTable_ParseState(elementName, manager, event, QLatin1String(CSimulationEvent::kXmlName),
                                      QStringLiteral("CSimulationEvent"))
{
}
