/*
 * Stores one found motor and connects its elements to typed members. The element table gives each
 * element's name and value type, and ownMember gives the address where the value lives; both use
 * the Element index. Texts sit in an array under that index, numbers in members of their own.
 * Diameter and thrusts are converted between the caller's unit and the stored one on every access.
 */
#include "dbtools/TCOSearchResult.h"

#include "foundation/QzanElementSpecTable.h"
#include "foundation/UnitConversion.h"

#include <iterator>

namespace {

// Row order must equal TCOSearchResult::Element. The value types must also fit the members that
// ownMember returns: Integer rows lead to int32_t, Length, Force and Number rows to double, Text
// rows to QString.
const QzanElementSpec kSearchResultElements[] = {
    {"motor-id", QzanElementKind::Element, QzanValueType::Integer},
    {"manufacturer", QzanElementKind::Element, QzanValueType::Text},
    {"designation", QzanElementKind::Element, QzanValueType::Text},
    {"brand-name", QzanElementKind::Element, QzanValueType::Text},
    {"common-name", QzanElementKind::Element, QzanValueType::Text},
    {"impulse-class", QzanElementKind::Element, QzanValueType::Text},
    {"diameter", QzanElementKind::Element, QzanValueType::Length},
    {"type", QzanElementKind::Element, QzanValueType::Text},
    {"cert-org", QzanElementKind::Element, QzanValueType::Text},
    {"avg-thrust-n", QzanElementKind::Element, QzanValueType::Force},
    {"max-thrust-n", QzanElementKind::Element, QzanValueType::Force},
    {"tot-impulse-ns", QzanElementKind::Element, QzanValueType::Number},
    {"burn-time-s", QzanElementKind::Element, QzanValueType::Number},
    {"data-files", QzanElementKind::Element, QzanValueType::Integer},
    {"info-url", QzanElementKind::Element, QzanValueType::Text},
};
// Only the count is checked at compile time; exchanged rows would still build and put values into
// the wrong members.
static_assert(std::size(kSearchResultElements) == TCOSearchResult::ElementCount, "one row per element");

} // namespace

const char *const TCOSearchResult::kXmlName = "result";

const QzanElementSpecTable &TCOSearchResult::specTable()
{
    // One table for all results, made when first asked for.
    static const QzanElementSpecTable table(kSearchResultElements);
    return table;
}

TCOSearchResult::TCOSearchResult() = default;

TCOSearchResult::~TCOSearchResult() = default;

QzanElementMember TCOSearchResult::ownMember(int index) const
{
    auto *self = const_cast<TCOSearchResult *>(this);
    // Each number has its own case, and what remains is text. A new numeric element needs a case
    // here, or it would be given a QString from the text array.
    switch (index) {
    case MotorId:
        return &self->m_motorId;
    case Diameter:
        return &self->m_diameterMm;
    case AvgThrust:
        return &self->m_avgThrustN;
    case MaxThrust:
        return &self->m_maxThrustN;
    case TotalImpulse:
        return &self->m_totalImpulseNs;
    case BurnTime:
        return &self->m_burnTimeS;
    case DataFiles:
        return &self->m_dataFiles;
    default:
        // Negative and too large indexes match no case and end here, so the range is tested before
        // the array is used: 1 gives the manufacturer's text, 15 equals ElementCount and gives an
        // empty member.
        if (index < 0 || index >= ElementCount)
            return {};
        return &self->m_texts[index];
    }
}

void TCOSearchResult::reset()
{
    // Clears the whole array, including the entries that belong to numbers and hold nothing.
    for (QString &text : m_texts)
        text.clear();
    m_motorId = 0;
    m_diameterMm = 0;
    m_avgThrustN = 0;
    m_maxThrustN = 0;
    m_totalImpulseNs = 0;
    m_burnTimeS = 0;
    m_dataFiles = 0;
}

TCOSearchResult *TCOSearchResult::clone(TCOSearchResult *target) const
{
    // A result allocated here passes to the caller, who must delete it or hand it to an owner such
    // as a response's list.
    if (!target)
        target = new TCOSearchResult;
    copyOwnElements(*target);
    return target;
}

bool TCOSearchResult::equals(const TCOSearchResult &other) const
{
    return ownElementsEqual(other);
}

double TCOSearchResult::diameter(int lengthUnit) const
{
    return convertLength(m_diameterMm, LengthUnit::Millimeter, lengthUnit, -1);
}

void TCOSearchResult::setDiameter(double value, int lengthUnit)
{
    // Brought to millimetres on the way in, so equal sizes entered in different units are stored
    // on one scale.
    m_diameterMm = convertLength(value, lengthUnit, LengthUnit::Millimeter, -1);
}

double TCOSearchResult::avgThrust(int forceUnit) const
{
    // Converted from newtons on each call; the stored value does not change.
    return convertForce(m_avgThrustN, ForceUnit::Newton, forceUnit, -1);
}

void TCOSearchResult::setAvgThrust(double value, int forceUnit)
{
    m_avgThrustN = convertForce(value, forceUnit, ForceUnit::Newton, -1);
}

double TCOSearchResult::maxThrust(int forceUnit) const
{
    return convertForce(m_maxThrustN, ForceUnit::Newton, forceUnit, -1);
}

void TCOSearchResult::setMaxThrust(double value, int forceUnit)
{
    m_maxThrustN = convertForce(value, forceUnit, ForceUnit::Newton, -1);
}

void TCOSearchResult::fileBaseName(QString &name) const
{
    // The separator is added even when a text is empty: "M" and "D12" give "M_D12", two empty
    // texts give "_".
    name = m_texts[Manufacturer] + QLatin1Char('_') + m_texts[Designation];
}
