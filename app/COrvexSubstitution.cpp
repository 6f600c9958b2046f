/*
 * Produces the display text for one named value of a rocket, a part or a simulation, with its unit
 * converted and its number formatted. The request comes from script arguments, either by position
 * or as name="value" pairs, which fill the seven elements. setObjects() has to supply the objects
 * before resolve() is called. resolve() then finds the item in the chosen object and hands its
 * stored text and type to the formatting, where the type decides whether a unit applies.
 */
#include "app/COrvexSubstitution.h"

#include "appstate/OrvexConstants.h"
#include "foundation/QzanElementSpecTable.h"
#include "foundation/UnitConversion.h"
#include "foundation/UnitNames.h"
#include "model/CRocket.h"
#include "model/CRocketPart.h"
#include "simulation/CSimulation.h"
#include "simulation/SimulationDisplayUnits.h"

#include <QScriptContext>
#include <QScriptValue>

#include <iterator>

namespace {

// ownMember() lists the members in this same order, and the two go together by index: 0 is the
// source, 6 is returnUnits. A new element must take the same place in both.
const QzanElementSpec kElements[] = {
    {"source", QzanElementKind::Attribute, QzanValueType::Text},
    {"item", QzanElementKind::Attribute, QzanValueType::Text},
    {"format", QzanElementKind::Attribute, QzanValueType::Text},
    {"precision", QzanElementKind::Attribute, QzanValueType::Integer},
    {"convertUnits", QzanElementKind::Attribute, QzanValueType::None},
    {"returnValue", QzanElementKind::Attribute, QzanValueType::None},
    {"returnUnits", QzanElementKind::Attribute, QzanValueType::None},
};

// How a value type with a unit is shown: the unit it is stored in, the display unit the user chose
// (none: always the stored unit), the conversion and the unit names.
struct UnitRule
{
    int valueType;
    int storedUnit;
    int32_t SimulationDisplayUnits::*displayUnit;
    UnitConvertFunction convert;
    UnitNameFunction unitName;
};

// Distance and Length share the length conversion but not the rest: a Distance is stored in metres
// and follows the altitude setting, a Length is stored in millimetres and follows the length
// setting.
const UnitRule kUnitRules[] = {
    {QzanValueType::Acceleration, LengthUnit::Meter, &SimulationDisplayUnits::acceleration, convertAcceleration,
     accelerationUnitName},
    {QzanValueType::Distance, LengthUnit::Meter, &SimulationDisplayUnits::altitude, convertLength, lengthUnitName},
    // Angles are shown as stored, in radians, under the radian's name.
    {QzanValueType::Angle, AngleUnit::Radian, nullptr, nullptr, angleUnitName},
    {QzanValueType::Length, LengthUnit::Millimeter, &SimulationDisplayUnits::length, convertLength, lengthUnitName},
    {QzanValueType::Mass, MassUnit::Gram, &SimulationDisplayUnits::mass, convertMass, massUnitName},
    {QzanValueType::Velocity, VelocityUnit::MeterPerSecond, &SimulationDisplayUnits::velocity, convertVelocity,
     velocityUnitName},
};

// Null means that the type has no unit, and the caller then formats by type alone.
const UnitRule *unitRule(int valueType)
{
    for (const UnitRule &rule : kUnitRules) {
        if (rule.valueType == valueType)
            return &rule;
    }
    return nullptr;
}

// The format characters of Qt's number formatting; any other character gives fixed notation.
char formatCharacter(const QString &format)
{
    static const QString kKnown = QStringLiteral("eEfFgG");
    // Only the first character counts: "g3" gives 'g', while "%g" gives 'f' because '%' is not a
    // known format.
    if (format.isEmpty() || !kKnown.contains(format.at(0)))
        return 'f';
    const char c = format.at(0).toLatin1();
    return c == 'F' ? 'f' : c;
}

// The whole text must be a number with a decimal point, whatever the user's locale. Blank text or
// "12 mm" gives 0.
double numberOf(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? value : 0;
}

} // namespace

const char *const COrvexSubstitution::kXmlName = "COrvexSubstitution";

const QzanElementSpecTable &COrvexSubstitution::specTable()
{
    static const QzanElementSpecTable table(kElements);
    return table;
}

// One set shared by the whole program and open to change through the reference. A change reaches
// only objects constructed later, since the constructor copies the values.
COrvexSubstitution::FormatDefaults &COrvexSubstitution::formatDefaults()
{
    static FormatDefaults defaults{OrvexText::DefaultNumberFormat, 3, true, true, true};
    return defaults;
}

COrvexSubstitution::COrvexSubstitution()
{
    const FormatDefaults &defaults = formatDefaults();
    m_format = defaults.format;
    m_precision = defaults.precision;
    m_convertUnits = defaults.convertUnits;
    m_returnValue = defaults.returnValue;
    m_returnUnits = defaults.returnUnits;
}

COrvexSubstitution::~COrvexSubstitution() = default;

QzanElementMember COrvexSubstitution::ownMember(int index) const
{
    auto *self = const_cast<COrvexSubstitution *>(this);
    const QzanElementMember members[] = {&self->m_source,       &self->m_item,        &self->m_format,
                                         &self->m_precision,    &self->m_convertUnits, &self->m_returnValue,
                                         &self->m_returnUnits};
    return ownEntry(members, index);
}

// Uses its own fixed values and does not read formatDefaults(), so a reset object can differ from
// a newly constructed one.
void COrvexSubstitution::resetToDefaults()
{
    m_source.clear();
    m_item.clear();
    m_format = QStringLiteral("g");
    m_precision = 2;
    m_convertUnits = true;
    m_returnValue = true;
    m_returnUnits = true;
}

// A given target is filled and returned. Without one a new object is made, and the caller has to
// delete it.
COrvexSubstitution *COrvexSubstitution::clone(COrvexSubstitution *target) const
{
    if (!target)
        target = new COrvexSubstitution;
    copyOwnElements(*target);
    return target;
}

bool COrvexSubstitution::isEqual(const COrvexSubstitution &other) const
{
    return ownElementsEqual(other);
}

// The objects must stay alive until resolve() has read them. A null one is allowed and makes its
// source "Not found".
void COrvexSubstitution::setObjects(CRocket *rocket, CRocketPart *part, CSimulation *simulation)
{
    m_rocket = rocket;
    m_part = part;
    m_simulation = simulation;
}

bool COrvexSubstitution::parseScriptArguments(QScriptContext *context)
{
    const int count = context ? context->argumentCount() : 0;
    if (count == 0)
        return false;
    // A single argument is always read as name="value" text, so a source alone cannot be given by
    // position.
    if (count == 1)
        return parseNamedArguments(context->argument(0).toString());

    QString *const texts[] = {&m_source, &m_item, &m_format};
    bool *const flags[] = {&m_convertUnits, &m_returnValue, &m_returnUnits};
    // Positions 0 to 2 take strings, 3 a number and 4 to 6 booleans; argument 5, for instance,
    // sets flags[1], the returnValue flag. An argument of another type is skipped and its element
    // keeps its value, as do those past the end of a short list.
    for (int i = 0; i < count && i < 7; ++i) {
        const QScriptValue argument = context->argument(i);
        if (i < 3 && argument.isString())
            *texts[i] = argument.toString();
        else if (i == 3 && argument.isNumber())
            m_precision = static_cast<int32_t>(argument.toInteger());
        else if (i > 3 && argument.isBool())
            *flags[i - 4] = argument.toBool();
    }
    return true;
}

bool COrvexSubstitution::parseNamedArguments(const QString &text)
{
    QString pairs = text;
    pairs.replace(QLatin1String("&rdquo;"), QLatin1String("\""));
    pairs = pairs.trimmed();

    bool allKnown = true;
    QString value;
    int position = 0;
    while (position < pairs.size()) {
        const int equals = pairs.indexOf(QLatin1Char('='), position);
        if (equals < 0)
            break;
        const QString name = pairs.mid(position, equals - position).trimmed();
        const int open = pairs.indexOf(QLatin1Char('"'), equals + 1);
        const int close = open < 0 ? -1 : pairs.indexOf(QLatin1Char('"'), open + 1);
        if (close > open + 1) {
            // For source="rocket" item="Name" the first pass stores rocket and moves behind its
            // closing quote, so the next name is cut from there and trimmed to item.
            value = pairs.mid(open + 1, close - open - 1).trimmed();
            position = close + 1;
        } else {
            position = equals + 1;
        }
        // An unknown name changes the result to false but does not stop the loop, so later pairs
        // still take effect.
        if (setElementTextByName(name.toLatin1(), value) == QzanResult::UnknownElement)
            allKnown = false;
    }
    return allKnown;
}

bool COrvexSubstitution::resolve(QString &output)
{
    const QString source = m_source.toLower();
    const QzanElementTable *object = nullptr;
    if (source == QLatin1String("rocket"))
        object = m_rocket;
    else if (source == QLatin1String("part"))
        object = m_part;
    else if (source == QLatin1String("simulation"))
        object = m_simulation;

    // An unknown source, an object that was not set and an unknown item all end as a negative
    // index. The output then reads like "rocket.Foo Not found", so there is text to show even on
    // failure.
    const int index = object ? object->elementIndex(m_item.toLatin1()) : -1;
    if (index < 0) {
        output = QStringLiteral("%1.%2 Not found").arg(m_source, m_item);
        return false;
    }
    QString text;
    object->elementTextAt(index, text);
    formatValueText(text, object->elementType(index), output);
    return true;
}

void COrvexSubstitution::formatValueText(const QString &elementText, int valueType, QString &output)
{
    m_valueText.clear();
    m_unitsText.clear();
    if (const UnitRule *rule = unitRule(valueType)) {
        double value = numberOf(elementText);
        int unit = rule->storedUnit;
        // With conversion off, or for angles, the value keeps its stored unit, and the unit name
        // below is that of the stored unit too.
        if (m_convertUnits && rule->displayUnit) {
            unit = currentSimulationDisplayUnits().*(rule->displayUnit);
            value = rule->convert(value, rule->storedUnit, unit, -1);
        }
        formatNumber(value, m_valueText);
        rule->unitName(m_unitsText, unit, false);
    } else if (valueType == QzanValueType::Integer) {
        int32_t number = 0;
        QzanElementText::toInt(elementText.trimmed(), number);
        m_valueText = QStringLiteral("%1.").arg(number);
    } else if (valueType == QzanValueType::Text || valueType == QzanValueType::None) {
        m_valueText = elementText;
    } else if (valueType != 4 && valueType < QzanValueType::None) {
        formatNumber(numberOf(elementText), m_valueText);
    }

    output.clear();
    // The space is added only between two shown parts, so a unit without its value has no leading
    // blank.
    const bool showValue = m_returnValue && !m_valueText.isEmpty();
    if (showValue)
        output += m_valueText;
    if (m_returnUnits && !m_unitsText.isEmpty()) {
        if (showValue)
            output += QLatin1Char(' ');
        output += m_unitsText;
    }
}

void COrvexSubstitution::formatNumber(double value, QString &output) const
{
    // The precision depends on the format: with 3, the value 12.3456 gives "12.346" in 'f' but
    // "12.3" in 'g', which counts significant digits. A width of 0 means no padding.
    output = QStringLiteral("%1").arg(value, 0, formatCharacter(m_format), m_precision, QLatin1Char(' '));
}
