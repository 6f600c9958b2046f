/*
 * Holds the criteria of one search and writes them as the request body. The element table, the
 * Element enum and the text array share one index, and ownMember turns that index into the address
 * of the stored value. Both output forms go through one template, so file and stream get the same
 * selection of elements. Unit conversion happens only in the diameter accessors.
 */
#include "dbtools/TCOSearchRequest.h"

#include "foundation/QzanElementSpecTable.h"
#include "foundation/UnitConversion.h"

#include <iterator>

namespace {

// Rows must stand in the order of TCOSearchRequest::Element, because a row's index selects the
// member: row 5, "diameter", belongs to m_diameterMm.
const QzanElementSpec kSearchRequestElements[] = {
    {"manufacturer", QzanElementKind::Element, QzanValueType::Text},
    {"designation", QzanElementKind::Element, QzanValueType::Text},
    {"brand-name", QzanElementKind::Element, QzanValueType::Text},
    {"common-name", QzanElementKind::Element, QzanValueType::Text},
    {"impulse-class", QzanElementKind::Element, QzanValueType::Text},
    {"diameter", QzanElementKind::Element, QzanValueType::Length},
    {"type", QzanElementKind::Element, QzanValueType::Text},
    {"cert-org", QzanElementKind::Element, QzanValueType::Text},
    {"has-data-files", QzanElementKind::Element, QzanValueType::Text},
    {"info-updated-since", QzanElementKind::Element, QzanValueType::Text},
    {"data-updated-since", QzanElementKind::Element, QzanValueType::Text},
    {"max-results", QzanElementKind::Element, QzanValueType::Text},
    {"availability", QzanElementKind::Element, QzanValueType::Text},
};
// Catches a missing or extra row, but not two rows that have changed places.
static_assert(std::size(kSearchRequestElements) == TCOSearchRequest::ElementCount, "one row per element");

const char kDefaultMaxResults[] = "50";

} // namespace

const char *const TCOSearchRequest::kXmlName = "search-request";

const QzanElementSpecTable &TCOSearchRequest::specTable()
{
    // Built on the first call and then shared by all requests.
    static const QzanElementSpecTable table(kSearchRequestElements);
    return table;
}

TCOSearchRequest::TCOSearchRequest()
{
    // The qualified name makes it plain that this class's reset runs; a virtual call in a
    // constructor would not reach a derived override either.
    TCOSearchRequest::reset();
}

TCOSearchRequest::~TCOSearchRequest() = default;

QzanElementMember TCOSearchRequest::ownMember(int index) const
{
    if (index < 0 || index >= ElementCount)
        return {};
    // The diameter is the one number among the texts. The const_cast lets one const lookup serve
    // reading as well as writing.
    if (index == Diameter)
        return const_cast<double *>(&m_diameterMm);
    return const_cast<QString *>(&m_texts[index]);
}

template <typename Writer>
int32_t TCOSearchRequest::writeCompactTo(Writer &writer) const
{
    // A diameter of 0 means "not set" and is left out. For the other indexes this test is always
    // true.
    const auto keep = [this](int index) { return index != Diameter || m_diameterMm != 0; };
    return writeCompactRecord(writer, QLatin1String(kXmlName), keep, {});
}

int32_t TCOSearchRequest::writeCompact(QzanXmlFile &file) const
{
    return writeCompactTo(file);
}

int32_t TCOSearchRequest::writeCompactB(QzanXmlStream &stream) const
{
    return writeCompactTo(stream);
}

void TCOSearchRequest::reset()
{
    for (QString &text : m_texts)
        text.clear();
    m_diameterMm = 0;
    // Must follow the loop, which clears this entry too.
    m_texts[MaxResults] = QLatin1String(kDefaultMaxResults);
}

TCOSearchRequest *TCOSearchRequest::clone(TCOSearchRequest *target) const
{
    // Without a target a new request is allocated and the caller must delete it; a given target is
    // overwritten and returned.
    if (!target)
        target = new TCOSearchRequest;
    copyOwnElements(*target);
    return target;
}

bool TCOSearchRequest::equals(const TCOSearchRequest &other) const
{
    return ownElementsEqual(other);
}

double TCOSearchRequest::diameter(int lengthUnit) const
{
    return convertLength(m_diameterMm, LengthUnit::Millimeter, lengthUnit, -1);
}

void TCOSearchRequest::setDiameter(double value, int lengthUnit)
{
    // Stored in millimetres whatever the caller's unit: 2.9 centimetres is held as 29.
    m_diameterMm = convertLength(value, lengthUnit, LengthUnit::Millimeter, -1);
}
