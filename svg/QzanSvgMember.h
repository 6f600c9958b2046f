#pragma once

#include "svg/QzanSvgAttribute.h"

#include <QString>

#include <type_traits>

// Typed read access to a named attribute of an element or style through its dictionary, for
// attributes whose accessors give only the value code (keywords) or numbers (view boxes).
namespace QzanSvgMember {

// The member behind the name, or null when the holder's class has no such attribute or stores it as
// another kind of member (a text for T = QString, an attribute object otherwise).
template <typename T, typename Holder> const T *find(const Holder &holder, const char *name)
{
    const int32_t index = holder.attributeIndex(name);
    if (index < 0)
        return nullptr;
    const bool textEntry = holder.attributeType(index) == QzanSvgAttributeType::Text;
    if (textEntry != std::is_same_v<T, QString>)
        return nullptr;
    return static_cast<const T *>(const_cast<Holder &>(holder).attributeAddress(index));
}

} // namespace QzanSvgMember
