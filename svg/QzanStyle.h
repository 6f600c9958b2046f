/*
 * Declares a style whose properties come from one macro list, each row giving a member, its
 * accessors, an entry in the description table and a step in the value lookup. A row's position is
 * the property's index, which the methods taking an index share. Text set by name is first turned
 * into an index, then into a reference to the member, and parsed there. Reordering the rows
 * therefore changes the indexes as well as the order in which the attributes are written.
 */
#pragma once

#include "foundation/QzanColor.h"
#include "foundation/QzanCoordinate.h"
#include "foundation/QzanKeywordAttributes.h"
#include "foundation/QzanNumber.h"
#include "svg/QzanSvgAccessors.h"
#include "svg/QzanSvgAttribute.h"

#include <QString>

#include <cstdint>

// The two XML writers appear here only as reference parameters, so a declaration is enough and
// users of this header need not include theirs.
class QzanXmlFile;
class QzanXmlStream;

// The presentation properties a style can carry, in dictionary order.
#define QZAN_STYLE_PROPERTIES(ENTRY)                                                                                   \
    ENTRY(Attribute, Text, QString, "id", Id, m_id)                                                                    \
    ENTRY(Attribute, Text, QString, "xml:base", XmlBase, m_xmlBase)                                                    \
    ENTRY(Attribute, Bool, bool, "externalResourcesRequired", Externalresourcesrequired, m_externalResourcesRequired)  \
    ENTRY(Attribute, Text, QString, "class", Class, m_class)                                                           \
    ENTRY(Attribute, Color, QzanColor, "color", Color, m_color)                                                        \
    ENTRY(Attribute, Keyword, QzanColor_interpolation, "color-interpolation", ColorInterpolation,                      \
          m_colorInterpolation)                                                                                        \
    ENTRY(Attribute, Keyword, QzanColor_rendering, "color-rendering", ColorRendering, m_colorRendering)                \
    ENTRY(Attribute, Color, QzanColor, "fill", Fill, m_fill)                                                           \
    ENTRY(Attribute, Ranged, QzanRangedNumber, "fill-opacity", FillOpacity, m_fillOpacity)                             \
    ENTRY(Attribute, Keyword, QzanFill_rule, "fill-rule", FillRule, m_fillRule)                                        \
    ENTRY(Attribute, Color, QzanColor, "stroke", Stroke, m_stroke)                                                     \
    ENTRY(Attribute, Dashes, QzanDashArray, "stroke-dasharray", StrokeDasharray, m_strokeDasharray)                    \
    ENTRY(Attribute, Length, QzanLength, "stroke-dashoffset", StrokeDashoffset, m_strokeDashoffset)                    \
    ENTRY(Attribute, Keyword, QzanStroke_linecap, "stroke-linecap", StrokeLinecap, m_strokeLinecap)                    \
    ENTRY(Attribute, Keyword, QzanStroke_linejoin, "stroke-linejoin", StrokeLinejoin, m_strokeLinejoin)                \
    ENTRY(Attribute, Length, QzanLength, "stroke-miterlimit", StrokeMiterlimit, m_strokeMiterlimit)                    \
    ENTRY(Attribute, Ranged, QzanRangedNumber, "stroke-opacity", StrokeOpacity, m_strokeOpacity)                       \
    ENTRY(Attribute, Length, QzanLength, "stroke-width", StrokeWidth, m_strokeWidth)                                   \
    ENTRY(Attribute, Keyword, QzanClip_path, "clip-path", ClipPath, m_clipPath)                                        \
    ENTRY(Attribute, Keyword, QzanClip_rule, "clip-rule", ClipRule, m_clipRule)                                        \
    ENTRY(Attribute, Text, QString, "cursor", Cursor, m_cursor)                                                        \
    ENTRY(Attribute, Keyword, QzanDisplay, "display", Display, m_display)                                              \
    ENTRY(Attribute, Text, QString, "filter", Filter, m_filter)                                                        \
    ENTRY(Attribute, Keyword, QzanImage_rendering, "image-rendering", ImageRendering, m_imageRendering)                \
    ENTRY(Attribute, Text, QString, "mask", Mask, m_mask)                                                              \
    ENTRY(Attribute, Ranged, QzanRangedNumber, "opacity", Opacity, m_opacity)                                          \
    ENTRY(Attribute, Keyword, QzanPointer_events, "pointer-events", PointerEvents, m_pointerEvents)                    \
    ENTRY(Attribute, Keyword, QzanShape_rendering, "shape-rendering", ShapeRendering, m_shapeRendering)                \
    ENTRY(Attribute, Keyword, QzanText_rendering, "text-rendering", TextRendering, m_textRendering)                    \
    ENTRY(Attribute, Keyword, QzanVisibility, "visibility", Visibility, m_visibility)                                  \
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

// A named set of presentation properties: the class rule of a style sheet. It follows the
// attribute-dictionary protocol of the elements but has no parent, children or transform.
class QzanStyle
{
public:
    // Must equal the number of rows in the list, which a static_assert in the source file checks.
    // Valid indexes run from 0 to 48.
    static constexpr int32_t PropertyCount = 49;
    // Has no base class entry, unlike the elements, so the style's own rows start at index 0: "id"
    // is 0, "xml:base" 1 and "fill" 7.
    static const QzanSvgClassInfo staticClassInfo;

    // No property set, id "noname".
    QzanStyle();
    // Named: the id is the name.
    explicit QzanStyle(const QString &name);
    // Virtual, so a derived style can be deleted through a QzanStyle pointer.
    virtual ~QzanStyle();

    // Copies are made with clone, which goes through the property list row by row.
    QzanStyle(const QzanStyle &) = delete;
    // To overwrite an existing style, pass it to clone as the target.
    QzanStyle &operator=(const QzanStyle &) = delete;

    // The same for each style, however many of its properties have a value.
    virtual int32_t attributeCount() const;
    // A negative result means the name is not in the list; setAttributeTextByName relies on this
    // to report it.
    virtual int32_t attributeIndex(const char *name) const;
    // Null when the index has no entry, so check the result before building a string from it.
    virtual const char *attributeName(int32_t index) const;
    // Does not report an unknown name separately: its negative index leads to an empty value
    // reference, unlike in the setter, which returns an error.
    virtual bool attributeTextByName(const char *name, QString &text) const;
    // Whether the property has a value, and its text.
    virtual bool attributeTextAt(int32_t index, QString &text) const;
    // 1016 for a name that is not a property.
    virtual int32_t setAttributeTextByName(const char *name, const QString &text);
    // Parses the text into the property; always 0.
    virtual int32_t setAttributeTextAt(int32_t index, const QString &text);
    // 0 for an index without entry. The XML output skips rows whose kind is not Attribute.
    virtual int32_t attributeKind(int32_t index) const;
    // Read from the description table, so it tells how the property is declared and not whether it
    // has a value; 0 for an index without entry.
    virtual int32_t attributeType(int32_t index) const;
    // The untyped pointer must be used according to the property's type. An index out of range is
    // looked up as an empty reference.
    virtual void *attributeAddress(int32_t index);
    // An empty element "-" with the properties that have values; nothing when none has one.
    virtual int32_t writeXml(QzanXmlFile &file) const;
    // Succeeds without touching the file, as a style has no children.
    virtual int32_t writeChildren(QzanXmlFile &file) const;
    // Shares its code with writeXml, so both forms hold the same attributes in the same order.
    virtual int32_t writeXmlB(QzanXmlStream &stream) const;
    // The stream counterpart of writeChildren, equally without output.
    virtual int32_t writeChildrenB(QzanXmlStream &stream) const;
    // Stops at the first property with a value. The id is looked at as well, and writing depends
    // on the answer.
    virtual bool hasAttributes() const;
    // False for every QzanStyle, in line with the empty tag the writers produce.
    virtual bool hasContent() const;
    // -1 is the index of no property: none takes the raw text of the element.
    virtual int32_t rawTextAttributeIndex() const;
    // Back to the state after construction, except that typed values stay (not set).
    virtual void reset();
    // Copies every property with its flags into target (a new style the caller owns when null).
    virtual QzanStyle *clone(QzanStyle *target = nullptr) const;
    // Compares row by row, the id included, and stops at the first difference.
    virtual bool equals(const QzanStyle &other) const;

    // Public access to each property by its own type, without going through an index or text.
    QZAN_STYLE_PROPERTIES(QZAN_SVG_ACCESSORS)

private:
    // The single place where an index becomes a member. Outside 0 to 48 it gives an empty
    // reference, so callers pass indexes on unchecked.
    QzanSvgValueRef attributeValue(int32_t index);
    // For reading only: the reference points into this style although the method is const. Reading
    // text, comparing and the source side of clone use it.
    QzanSvgValueRef valueAt(int32_t index) const;
    // Defined in the source file, so it can be instantiated only there, by writeXml and writeXmlB.
    template <typename Writer> int32_t writeStyle(Writer &writer) const;

    // One member per row. The constructors name none of them in an initializer list; the starting
    // state comes from reset, so a new row needs no extra line there.
    QZAN_STYLE_PROPERTIES(QZAN_SVG_MEMBER)
};
