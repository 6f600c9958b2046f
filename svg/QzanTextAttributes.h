/*
 * Lists the text attributes once, as macros that take another macro, ENTRY, and expand it for each
 * row. A row gives the kind, the member type, the XML name, the stem of the accessor names and the
 * member, so a class can produce its dictionary, accessors, members and value references from the
 * same rows. Row order therefore decides the attribute indexes: a row inserted or moved shifts the
 * ones behind it in all the tables alike. The stem cannot be derived from the XML name:
 * "textLength" has Textlength, while "font-size" has FontSize.
 */
#pragma once

#include "foundation/QzanCoordinate.h"
#include "foundation/QzanKeywordAttributes.h"
#include "foundation/QzanNumber.h"
#include "svg/QzanSvgAccessors.h"
#include "svg/QzanSvgAttribute.h"

#include <QString>

// The text attribute block shared by the text, span, text-reference and text-path elements: the
// positioning lists with the text length, then the font and text properties, in dictionary order.
#define QZAN_TEXT_POSITION_ATTRIBUTES(ENTRY)                                                                           \
    ENTRY(Attribute, List, QzanCoordinateList, "x", X, m_x)                                                            \
    ENTRY(Attribute, List, QzanCoordinateList, "y", Y, m_y)                                                            \
    ENTRY(Attribute, List, QzanLengthList, "dx", Dx, m_dx)                                                             \
    ENTRY(Attribute, List, QzanLengthList, "dy", Dy, m_dy)                                                             \
    ENTRY(Attribute, List, QzanNumberList, "rotate", Rotate, m_rotate)                                                 \
    ENTRY(Attribute, Length, QzanLength, "textLength", Textlength, m_textLength)                                       \
    ENTRY(Attribute, Keyword, QzanLengthAdjust, "lengthAdjust", Lengthadjust, m_lengthAdjust)

// QzanText places this block after the position block, so its indexes follow those. The member
// type decides what a reset leaves behind: the font family, a plain string, has no flag and counts
// as absent when empty, lengths go to 0 and lose their flag, and keywords lose only the flag. The
// size adjustment is held as a length, so it follows the length rule. Rows are joined by trailing
// backslashes, so a line comment inside the list would swallow the rows after it, and a row added
// at the end needs a backslash on the one before.
#define QZAN_TEXT_FONT_ATTRIBUTES(ENTRY)                                                                               \
    ENTRY(Attribute, Text, QString, "font-family", FontFamily, m_fontFamily)                                           \
    ENTRY(Attribute, Length, QzanLength, "font-size", FontSize, m_fontSize)                                            \
    ENTRY(Attribute, Length, QzanLength, "font-size-adjust", FontSizeAdjust, m_fontSizeAdjust)                         \
    ENTRY(Attribute, Keyword, QzanFont_stretch, "font-stretch", FontStretch, m_fontStretch)                            \
    ENTRY(Attribute, Keyword, QzanFont_style, "font-style", FontStyle, m_fontStyle)                                    \
    ENTRY(Attribute, Keyword, QzanFont_variant, "font-variant", FontVariant, m_fontVariant)                            \
    ENTRY(Attribute, Keyword, QzanFont_weight, "font-weight", FontWeight, m_fontWeight)                                \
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
    ENTRY(Attribute, Keyword, QzanWord_spacing, "word-spacing", WordSpacing, m_wordSpacing)
