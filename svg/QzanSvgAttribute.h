#pragma once

#include "foundation/QzanElementTable.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <type_traits>
#include <variant>
#include <vector>

class QzanColor;
class QzanCoordinate;
class QzanKeywordAttribute;
class QzanLength;
class QzanNumber;
class QzanPathData;
class QzanPreserveAspectRatio;
class QzanQuadBase;
class QzanRangedNumber;
class QzanSvgBase;
class QzanTransforms;
class Qzan2DPointArray;

// How an attribute-dictionary entry is stored and written.
namespace QzanSvgAttributeKind {
enum : int32_t {
    ChildText = QzanElementKind::Element,   // a child element holding the value as text
    Attribute = QzanElementKind::Attribute, // an XML attribute of the element
    CharacterData = QzanElementKind::RawText, // the element's own text content
    RuntimeOnly = QzanElementKind::RuntimeOnly, // never written
    ChildList = QzanElementKind::ChildList, // the children: never written as a value, never set from text
};
}

// Type codes of entries: a plain text member or any other member.
namespace QzanSvgAttributeType {
enum : int32_t {
    Text = QzanValueType::Text,
    Object = QzanValueType::None,
};

template <typename Member> constexpr int32_t of()
{
    return std::is_same_v<Member, QString> ? Text : Object;
}
}

using QzanSvgChildList = std::vector<std::unique_ptr<QzanSvgBase>>;
using QzanDashArray = std::vector<int32_t>;
// The owned items of a positioning list of the text elements.
template <typename Item> using QzanSvgItemList = std::vector<std::unique_ptr<Item>>;
using QzanCoordinateList = QzanSvgItemList<QzanCoordinate>;
using QzanLengthList = QzanSvgItemList<QzanLength>;
using QzanNumberList = QzanSvgItemList<QzanNumber>;

// One entry of an attribute table.
struct QzanSvgAttributeInfo
{
    const char *name;
    int32_t kind;
    int32_t type;
};

// The attribute table of a class: its own entries after those of its base.
struct QzanSvgClassInfo
{
    const char *elementName;
    const char *className;
    const QzanSvgClassInfo *base;
    const QzanSvgAttributeInfo *attributes;
    int32_t ownCount;

    int32_t count() const { return (base ? base->count() : 0) + ownCount; }
    // The entry of an index of the combined table, null outside it.
    const QzanSvgAttributeInfo *entry(int32_t index) const;
    // The first index whose name equals the bytes exactly, base entries first; -1 when none does.
    int32_t indexOf(const char *name) const;
};

// An attribute member seen through its type; monostate for an index outside the table.
using QzanSvgValueRef =
    std::variant<std::monostate, QString *, bool *, QzanSvgBase **, QzanSvgChildList *, QzanColor *,
                 QzanKeywordAttribute *, QzanRangedNumber *, QzanCoordinate *, QzanLength *, QzanDashArray *,
                 QzanTransforms *, QzanPathData *, Qzan2DPointArray *, QzanQuadBase *, QzanPreserveAspectRatio *,
                 QzanNumber *, QzanCoordinateList *, QzanLengthList *, QzanNumberList *>;
