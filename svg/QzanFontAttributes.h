#pragma once

#include "foundation/QzanFontSpec.h"

namespace QzanFontAttributes {

// Copies a font specification into the font attributes of an element (family, size, size
// adjustment, stretch, style, variant and weight), each with its value and flags.
template <typename Element> void apply(Element &element, const QzanFontSpec &font)
{
    element.setFontFamily(font.family());
    element.setFontSize(font.size());
    element.setFontSizeAdjust(font.sizeAdjust());
    element.setFontStretch(font.stretch());
    element.setFontStyle(font.style());
    element.setFontVariant(font.variant());
    element.setFontWeight(font.weight());
}

} // namespace QzanFontAttributes
