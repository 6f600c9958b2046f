#pragma once

#include "foundation/QzanColor.h"
#include "foundation/QzanCoordinate.h"
#include "foundation/QzanKeywordAttributes.h"
#include "foundation/QzanNumber.h"
#include "svg/QzanSvgAccessors.h"
#include "svg/QzanSvgAttribute.h"
#include "svg/QzanSvgElementKind.h"
#include "svg/QzanTransforms.h"

#include <QString>
#include <QTransform>

#include <cstdint>
#include <map>
#include <memory>

class QzanStyle;
class QzanXmlFile;
class QzanXmlStream;

// The core and presentation attributes of every element, in dictionary order.
#define QZAN_SVG_BASE_ATTRIBUTES(ENTRY)                                                                                \
    ENTRY(Attribute, Text, QString, "id", Id, m_id)                                                                    \
    ENTRY(Attribute, Text, QString, "xml:base", XmlBase, m_xmlBase)                                                    \
    ENTRY(Attribute, Bool, bool, "externalResourcesRequired", Externalresourcesrequired, m_externalResourcesRequired)  \
    ENTRY(Attribute, Text, QString, "class", Class, m_class)                                                           \
    ENTRY(Attribute, Text, QString, "style", Style, m_style)                                                           \
    ENTRY(RuntimeOnly, Parent, QzanSvgBase *, "parent", Parent, m_parent)                                              \
    ENTRY(ChildList, Children, QzanSvgChildList, "-", Children, m_children)                                            \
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
    ENTRY(Attribute, Transforms, QzanTransforms, "transform", Transform, m_transform)

// Base of every element of the SVG object model: an indexed attribute dictionary of the 34 core
// and presentation attributes (a class appends its own table, indices 34 onwards), typed accessors,
// the XML writer, reset, clone and compare, and the tree: an element owns its children and knows
// its parent through a plain back pointer.
class QzanSvgBase
{
public:
    static constexpr int32_t BaseAttributeCount = 34;
    static constexpr int32_t IdIndex = 0;
    static constexpr int32_t StyleIndex = 4;
    static const QzanSvgClassInfo staticClassInfo;

    using StyleSheet = std::map<QString, std::unique_ptr<QzanStyle>>;

    QzanSvgBase();
    virtual ~QzanSvgBase();

    QzanSvgBase(const QzanSvgBase &) = delete;
    QzanSvgBase &operator=(const QzanSvgBase &) = delete;

    // The element name ("rect"; "-" for the base itself), class name and attribute table of the class.
    virtual const QzanSvgClassInfo &classInfo() const;

    // Stores the parent, then makes this element the parent of its subtree. Returns the child count.
    virtual int32_t setParentRecursive(QzanSvgBase *parent);

    virtual int32_t attributeCount() const;
    // The first index whose name equals the bytes exactly (case-sensitive), -1 when none does.
    virtual int32_t attributeIndex(const char *name) const;
    // Null for an index outside the table.
    virtual const char *attributeName(int32_t index) const;
    virtual bool attributeTextByName(const char *name, QString &text) const;
    // Whether the entry has a value to write, and its text; false outside the table and for the
    // child list.
    virtual bool attributeTextAt(int32_t index, QString &text) const;
    // 1016 for a name not in the dictionary.
    virtual int32_t setAttributeTextByName(const char *name, const QString &text);
    // Parses the text into the entry. "style" takes inline declarations or a style sheet. Only
    // attributes whose syntax reports errors (transform, path data, points, view box, the last piece
    // of a text positioning list) return non-zero; an index outside the table or the child list does
    // nothing.
    virtual int32_t setAttributeTextAt(int32_t index, const QString &text);
    // 0 outside the table.
    virtual int32_t attributeKind(int32_t index) const;
    virtual int32_t attributeType(int32_t index) const;
    // The member behind the entry, null outside the table.
    virtual void *attributeAddress(int32_t index);

    // The element and its subtree: the start tag with the attributes that have values (the default
    // id "noname" left out, so that files hold no duplicate ids), the child text elements, the
    // character data, the children and the end tag.
    virtual int32_t writeXml(QzanXmlFile &file) const;
    virtual int32_t writeChildren(QzanXmlFile &file) const;
    virtual int32_t writeXmlB(QzanXmlStream &stream) const;
    virtual int32_t writeChildrenB(QzanXmlStream &stream) const;
    virtual bool hasAttributes() const;
    virtual bool hasContent() const;
    virtual int32_t rawTextAttributeIndex() const;

    // Back to the state after construction; the base part only when includeBase is set. The
    // styles, the run-time matrix and flag and the element kind stay.
    virtual void reset(bool includeBase);
    // Copies this element, its subtree and its styles into target (a new element of this class,
    // owned by the caller, when null). The target keeps this element's parent; the copied children
    // have the target as parent. A target of another class is refused with null.
    virtual QzanSvgBase *clone(QzanSvgBase *target = nullptr) const;
    // Same parent, then equalsContent.
    virtual bool equals(const QzanSvgBase &other) const;
    // Same class, every attribute equal and the children equal in order (their parent links not
    // compared). Styles, run-time values and element kind are not compared.
    virtual bool equalsContent(const QzanSvgBase &other) const;
    // The element sets a property of its pen or brush itself: its colour, fill, stroke, their
    // opacities, the stroke's width, dashes, caps or joins, its opacity or a class.
    bool setsPaintStyle() const;

    QZAN_SVG_BASE_ATTRIBUTES(QZAN_SVG_ACCESSORS)

    bool getRuntimeFlag() const { return m_runtimeFlag; }
    void setRuntimeFlag(bool flag) { m_runtimeFlag = flag; }
    // The drawing matrix a player stored when it last entered the element.
    const QTransform &runtimeMatrix() const { return m_runtimeMatrix; }
    void setRuntimeMatrix(const QTransform &matrix) { m_runtimeMatrix = matrix; }

    // Deletes every child.
    void clearChildren();
    // Adds the class rules of a style sheet (".name { property: value; ... }") to the styles; the
    // rules of a class already there add to its style. Returns 0.
    int32_t parseStyleSheet(const QString &text);
    // The style of the other element's class, null when it has no class or there is no such style.
    QzanStyle *findClassStyle(const QzanSvgBase *element) const;
    const StyleSheet &styles() const { return m_styles; }

    int32_t elementKind() const { return m_elementKind; }
    void setElementKind(int32_t kind) { m_elementKind = kind; }

protected:
    // The member behind an entry of the combined table; monostate outside it.
    virtual QzanSvgValueRef attributeValue(int32_t index);
    // A new element of the same class.
    virtual std::unique_ptr<QzanSvgBase> newElement() const;
    QzanSvgValueRef valueAt(int32_t index) const;
    // True for the elements whose content is text: the element and its subtree are written on one
    // line, so that the file adds no white space to the text.
    virtual bool writesInline() const;

private:
    void resetBase();
    void applyStyleText(const QString &text);
    template <typename Writer> int32_t writeElement(Writer &writer) const;
    template <typename Writer> int32_t writeTags(Writer &writer) const;
    bool isWrittenAttribute(int32_t index, QString &text) const;

    StyleSheet m_styles;
    QTransform m_runtimeMatrix;
    bool m_runtimeFlag = false;
    QZAN_SVG_BASE_ATTRIBUTES(QZAN_SVG_MEMBER)
    int32_t m_elementKind = QzanSvgElementKind::Base;
};
