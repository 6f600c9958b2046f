/*
 * Ties the fields of a drawing marker to a table of XML attributes, so that shared element-table
 * code can reach them by index. Plain numbers and texts go through ownMember, which maps an index
 * to a field. Type holds a keyword value and takes its own path: the index-based overrides catch
 * its index and pass the others to the base class. The parse state at the end feeds the attributes
 * of one element into an existing marker.
 */
#include "model/CRocketDimensionMarker.h"

#include "foundation/QzanElementSpecTable.h"
#include "foundation/QzanErrors.h"

#include <iterator>

namespace {

constexpr int kType = 0;

// An entry's position is its element index. The order has to match the members array in ownMember,
// and Type has to stay at index kType.
const QzanElementSpec kMarkerElements[] = {
    {"Type", QzanElementKind::Attribute, QzanValueType::None},
    {"SerialNoRef1", QzanElementKind::Attribute, QzanValueType::Integer},
    {"Ref1Index", QzanElementKind::Attribute, QzanValueType::Integer},
    {"SerialNoRef2", QzanElementKind::Attribute, QzanValueType::Integer},
    {"Ref2Index", QzanElementKind::Attribute, QzanValueType::Integer},
    {"Marker1", QzanElementKind::Attribute, QzanValueType::Text},
    {"Marker2", QzanElementKind::Attribute, QzanValueType::Text},
    {"X1", QzanElementKind::Attribute, QzanValueType::Length},
    {"Y1", QzanElementKind::Attribute, QzanValueType::Length},
    {"X2", QzanElementKind::Attribute, QzanValueType::Length},
    {"Y2", QzanElementKind::Attribute, QzanValueType::Length},
    {"Xtext", QzanElementKind::Attribute, QzanValueType::Length},
    {"Ytext", QzanElementKind::Attribute, QzanValueType::Length},
    {"angle", QzanElementKind::Attribute, QzanValueType::Angle},
    {"text", QzanElementKind::Attribute, QzanValueType::Text},
};

constexpr int kMarkerElementCount = static_cast<int>(std::size(kMarkerElements));

} // namespace

const char *const CRocketDimensionMarker::kXmlName = "DimensionMarker";

const QzanElementSpecTable &CRocketDimensionMarker::specTable()
{
    // Built on the first call and then shared by all markers.
    static const QzanElementSpecTable table(kMarkerElements);
    return table;
}

CRocketDimensionMarker::CRocketDimensionMarker()
{
    resetToDefaults();
}

CRocketDimensionMarker::~CRocketDimensionMarker() = default;

QzanElementMember CRocketDimensionMarker::ownMember(int index) const
{
    // Type and indexes outside the table yield an empty member, which keeps the array access below
    // in range.
    if (index <= kType || index >= kMarkerElementCount)
        return {};
    // The member variant holds pointers to non-const fields, so constness is cast away even when
    // the caller only reads.
    auto *self = const_cast<CRocketDimensionMarker *>(this);
    const QzanElementMember members[] = {
        std::monostate(),     &self->m_serialNoRef1, &self->m_ref1Index, &self->m_serialNoRef2,
        &self->m_ref2Index,   &self->m_marker1,      &self->m_marker2,   &self->m_x1,
        &self->m_y1,          &self->m_x2,           &self->m_y2,        &self->m_xtext,
        &self->m_ytext,       &self->m_angle,        &self->m_text,
    };
    // This compares the counts, not the order: two swapped integer fields would still compile and
    // exchange their attributes.
    static_assert(std::size(members) == std::size(kMarkerElements), "one member per marker element");
    return members[index];
}

bool CRocketDimensionMarker::elementTextAt(int index, QString &text) const
{
    if (index != kType)
        return ElementTable::elementTextAt(index, text);
    QString keyword;
    // Formatting into a local string leaves the caller's text untouched when there is no value or
    // no keyword for it.
    if (!m_type.hasValue() || m_type.format(keyword) != QzanResult::Ok)
        return false;
    text = keyword;
    return true;
}

int32_t CRocketDimensionMarker::setElementTextAt(int index, const QString &text)
{
    if (index == kType) {
        // The parse result is not passed on, so an unknown keyword keeps the old type and still
        // reports Ok; setType does return the code.
        m_type.parse(text);
        return QzanResult::Ok;
    }
    return ElementTable::setElementTextAt(index, text);
}

void *CRocketDimensionMarker::elementAddress(int index)
{
    if (index == kType)
        return &m_type;
    return ElementTable::elementAddress(index);
}

void CRocketDimensionMarker::resetToDefaults()
{
    m_type = QzanDimensionType();
    m_serialNoRef1 = 0;
    m_ref1Index = 0;
    m_serialNoRef2 = 0;
    m_ref2Index = 0;
    m_marker1.clear();
    m_marker2.clear();
    m_x1 = 0;
    m_y1 = 0;
    m_x2 = 0;
    m_y2 = 0;
    m_xtext = 0;
    m_ytext = 0;
    m_angle = 0;
    m_text.clear();
}

CRocketDimensionMarker *CRocketDimensionMarker::clone(CRocketDimensionMarker *target) const
{
    // The caller owns the marker created here.
    if (!target)
        return new CRocketDimensionMarker(*this);
    *target = *this;
    return target;
}

bool CRocketDimensionMarker::isEqual(const CRocketDimensionMarker &other) const
{
    // Type is compared separately because ownMember gives no field for it.
    return m_type.equalsEnum(other.m_type) && ownElementsEqual(other);
}

CRocketDimensionMarker_ParseState::CRocketDimensionMarker_ParseState(const QString &elementName,
                                                                     CRocketDimensionMarker *marker,
                                                                     QzanXml_ParseManager_Base *manager)
    : QzanXml_ElementTable_ParseState(elementName, manager, marker, QLatin1String(CRocketDimensionMarker::kXmlName),
                                      QStringLiteral("CRocketDimensionMarker"))
{
}
