#pragma once

#include "foundation/QzanColor.h"
#include "foundation/QzanCoordinate.h"
#include "foundation/QzanKeywordAttributes.h"
#include "foundation/QzanNumber.h"
#include "svg/QzanSvgAccessors.h"

#include <QString>

// The inheritable presentation properties that the containers and the root carry besides the base
// attributes: flood, lighting, stop and colour-profile properties, the font, the three marker
// references and the text-layout keywords, in dictionary order.
#define QZAN_CONTAINER_ATTRIBUTES(ENTRY)                                                                               \
    ENTRY(Attribute, Text, QString, "enable-background", EnableBackground, m_enableBackground)                         \
    ENTRY(Attribute, Color, QzanColor, "flood-color", FloodColor, m_floodColor)                                        \
    ENTRY(Attribute, Ranged, QzanRangedNumber, "flood-opacity", FloodOpacity, m_floodOpacity)                          \
    ENTRY(Attribute, Keyword, QzanColor_interpolation, "color-interpolation-filters", ColorInterpolationFilters,       \
          m_colorInterpolationFilters)                                                                                 \
    ENTRY(Attribute, Text, QString, "font-family", FontFamily, m_fontFamily)                                           \
    ENTRY(Attribute, Length, QzanLength, "font-size", FontSize, m_fontSize)                                            \
    ENTRY(Attribute, Length, QzanLength, "font-size-adjust", FontSizeAdjust, m_fontSizeAdjust)                         \
    ENTRY(Attribute, Keyword, QzanFont_stretch, "font-stretch", FontStretch, m_fontStretch)                            \
    ENTRY(Attribute, Keyword, QzanFont_style, "font-style", FontStyle, m_fontStyle)                                    \
    ENTRY(Attribute, Keyword, QzanFont_variant, "font-variant", FontVariant, m_fontVariant)                            \
    ENTRY(Attribute, Keyword, QzanFont_weight, "font-weight", FontWeight, m_fontWeight)                                \
    ENTRY(Attribute, Color, QzanColor, "stop-color", StopColor, m_stopColor)                                           \
    ENTRY(Attribute, Ranged, QzanRangedNumber, "stop-opacity", StopOpacity, m_stopOpacity)                             \
    ENTRY(Attribute, Text, QString, "color-profile", ColorProfile, m_colorProfile)                                     \
    ENTRY(Attribute, Color, QzanColor, "lighting-color", LightingColor, m_lightingColor)                               \
    ENTRY(Attribute, Text, QString, "marker-start", MarkerStart, m_markerStart)                                        \
    ENTRY(Attribute, Text, QString, "marker-mid", MarkerMid, m_markerMid)                                              \
    ENTRY(Attribute, Text, QString, "marker-end", MarkerEnd, m_markerEnd)                                              \
    ENTRY(Attribute, Keyword, QzanAlignment_baseline, "alignment-baseline", AlignmentBaseline, m_alignmentBaseline)    \
    ENTRY(Attribute, Keyword, QzanBaseline_shift, "baseline-shift", BaselineShift, m_baselineShift)                    \
    ENTRY(Attribute, Keyword, QzanDirection, "direction", Direction, m_direction)                                      \
    ENTRY(Attribute, Keyword, QzanDominant_baseline, "dominant-baseline", DominantBaseline, m_dominantBaseline)        \
    ENTRY(Attribute, Keyword, QzanGlyph_orientation_horizontal, "glyph-orientation-horizontal",                        \
          GlyphOrientationHorizontal, m_glyphOrientationHorizontal)                                                    \
    ENTRY(Attribute, Keyword, QzanGlyph_orientation_vertical, "glyph-orientation-vertical",                            \
          GlyphOrientationVertical, m_glyphOrientationVertical)                                                        \
    ENTRY(Attribute, Keyword, QzanKerning, "kerning", Kerning, m_kerning)                                              \
    ENTRY(Attribute, Keyword, QzanLetter_spacing, "letter-spacing", LetterSpacing, m_letterSpacing)                    \
    ENTRY(Attribute, Keyword, QzanText_anchor, "text-anchor", TextAnchor, m_textAnchor)                                \
    ENTRY(Attribute, Keyword, QzanText_decoration, "text-decoration", TextDecoration, m_textDecoration)                \
    ENTRY(Attribute, Keyword, QzanUnicode_bidi, "unicode-bidi", UnicodeBidi, m_unicodeBidi)                            \
    ENTRY(Attribute, Keyword, QzanWord_spacing, "word-spacing", WordSpacing, m_wordSpacing)                            \
    ENTRY(Attribute, Keyword, QzanWriting_mode, "writing-mode", WritingMode, m_writingMode)
