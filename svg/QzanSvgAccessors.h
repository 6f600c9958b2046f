#pragma once

// Generators of the typed attribute members of element and style classes. A class lists its
// attributes in table order as rows ENTRY(kind, group, type, "name", Suffix, member):
//   - kind: the QzanSvgAttributeKind of the entry;
//   - group: the accessor group (Text, Bool, Parent, Children, Color, Keyword, Ranged, Number, Length,
//     Dashes, Transforms, Points, PathData, ViewBox, List);
//   - type: the member's C++ type; Suffix: the accessor name after get/set, the attribute name cut
//     at hyphens and colons with each piece capitalised ("stroke-width" gives StrokeWidth).
// QZAN_SVG_MEMBER declares the member, QZAN_SVG_ACCESSORS the group of get and set operations,
// QZAN_SVG_INFO the table entry, QZAN_SVG_VALUE the member's QzanSvgValueRef and QZAN_SVG_VALUE_AT_ROW
// the reference of one row.

#include "svg/QzanSvgAttribute.h"

#define QZAN_SVG_MEMBER(kind, group, Type, name, Suffix, member) Type member{};

#define QZAN_SVG_INFO(kind, group, Type, name, Suffix, member)                                                  \
    {name, QzanSvgAttributeKind::kind, QzanSvgAttributeType::of<Type>()},

#define QZAN_SVG_VALUE(kind, group, Type, name, Suffix, member) QzanSvgValueRef(&member),

// In an attributeValue: returns the member of row `row` (counted down from the table's first row
// here), building no other row's reference.
#define QZAN_SVG_VALUE_AT_ROW(kind, group, Type, name, Suffix, member)                                          \
    if (row-- == 0)                                                                                             \
        return QzanSvgValueRef(&member);

// The body of a derived class's attributeValue: the base's rows, then the class's own ROWS.
#define QZAN_SVG_BASE_OR_OWN_VALUE(index, ROWS)                                                                 \
    if ((index) < BaseAttributeCount)                                                                           \
        return QzanSvgBase::attributeValue(index);                                                              \
    int32_t row = (index)-BaseAttributeCount;                                                                   \
    ROWS(QZAN_SVG_VALUE_AT_ROW)                                                                                 \
    return QzanSvgValueRef();

#define QZAN_SVG_ACCESSORS(kind, group, Type, name, Suffix, member) QZAN_SVG_ACCESSORS_##group(Type, Suffix, member)

// get: a copy; set from a byte string (UTF-8) or a text, unchanged.
#define QZAN_SVG_ACCESSORS_Text(Type, Suffix, member)                                                           \
    QString get##Suffix() const { return member; }                                                              \
    void set##Suffix(const char *text) { member = QString::fromUtf8(text); }                                    \
    void set##Suffix(const QString &text) { member = text; }

#define QZAN_SVG_ACCESSORS_Bool(Type, Suffix, member)                                                           \
    bool get##Suffix() const { return member; }                                                                 \
    void set##Suffix(bool value) { member = value; }

#define QZAN_SVG_ACCESSORS_Parent(Type, Suffix, member)                                                         \
    QzanSvgBase *get##Suffix() const { return member; }                                                         \
    void set##Suffix(QzanSvgBase *element) { member = element; }

// set takes the elements over, after deleting the present ones.
#define QZAN_SVG_ACCESSORS_Children(Type, Suffix, member)                                                       \
    void set##Suffix(QzanSvgChildList elements)                                                                 \
    {                                                                                                           \
        clearChildren();                                                                                        \
        for (auto &element : elements)                                                                          \
            member.push_back(std::move(element));                                                               \
    }                                                                                                           \
    QzanSvgChildList &get##Suffix() { return member; }                                                          \
    const QzanSvgChildList &get##Suffix() const { return member; }

// The three-number setter takes red, blue and green in this order, as fractions 0 to 1.
#define QZAN_SVG_ACCESSORS_Color(Type, Suffix, member)                                                          \
    QzanColor &get##Suffix() { return member; }                                                                 \
    const QzanColor &get##Suffix() const { return member; }                                                     \
    void set##Suffix(double red, double blue, double green) { member.setRgbF(red, green, blue); }               \
    void set##Suffix(const QzanColor &color) { member = color; }

// get: the value code; set from a keyword text, a value code or another attribute of the class.
#define QZAN_SVG_ACCESSORS_Keyword(Type, Suffix, member)                                                        \
    int32_t get##Suffix() const { return member.enumValue(); }                                                  \
    int32_t set##Suffix(const char *text) { return member.parse(QString::fromUtf8(text)); }                     \
    int32_t set##Suffix(int32_t value) { return member.setEnumValue(value); }                                   \
    void set##Suffix(const Type &other) { member = other; }

#define QZAN_SVG_ACCESSORS_Ranged(Type, Suffix, member)                                                         \
    Type get##Suffix() const { return member; }                                                                 \
    void set##Suffix(const Type &value) { member = value; }

#define QZAN_SVG_ACCESSORS_Number(Type, Suffix, member)                                                         \
    Type get##Suffix() const { return member; }                                                                 \
    void set##Suffix(const Type &value) { member = value; }

// The numeric setters mark the value set and return the out-of-range flag; the one-number setter
// stores user units.
#define QZAN_SVG_ACCESSORS_Length(Type, Suffix, member)                                                         \
    Type &get##Suffix() { return member; }                                                                      \
    const Type &get##Suffix() const { return member; }                                                          \
    bool set##Suffix(double value, int32_t unit) { return member.setValueWithUnit(value, unit); }               \
    bool set##Suffix(double value) { return member.setValue(value); }                                           \
    void set##Suffix(const Type &other) { member = other; }

#define QZAN_SVG_ACCESSORS_Dashes(Type, Suffix, member)                                                         \
    void set##Suffix(const QzanDashArray &dashes) { member = dashes; }                                          \
    QzanDashArray &get##Suffix() { return member; }                                                             \
    const QzanDashArray &get##Suffix() const { return member; }

// set appends copies of the other list's items.
#define QZAN_SVG_ACCESSORS_Transforms(Type, Suffix, member)                                                     \
    QzanTransforms &get##Suffix() { return member; }                                                            \
    const QzanTransforms &get##Suffix() const { return member; }                                                \
    void set##Suffix(const QzanTransforms &other) { other.cloneInto(&member); }

// set appends copies of the other list's points.
#define QZAN_SVG_ACCESSORS_Points(Type, Suffix, member)                                                         \
    Qzan2DPointArray &get##Suffix() { return member; }                                                          \
    const Qzan2DPointArray &get##Suffix() const { return member; }                                              \
    void set##Suffix(const Qzan2DPointArray &other) { other.clone(&member); }

// set appends copies of the other data's items.
#define QZAN_SVG_ACCESSORS_PathData(Type, Suffix, member)                                                       \
    QzanPathData *get##Suffix() { return &member; }                                                             \
    const QzanPathData *get##Suffix() const { return &member; }                                                 \
    void set##Suffix(const QzanPathData &other) { other.copyInto(&member); }

// set stores the four numbers and marks the view box set; get reads them, set or not.
#define QZAN_SVG_ACCESSORS_ViewBox(Type, Suffix, member)                                                        \
    void set##Suffix(double x, double y, double width, double height) { member.setAll(x, y, width, height); }   \
    void get##Suffix(double *x, double *y, double *width, double *height) const                                 \
    {                                                                                                           \
        *x = member.getX();                                                                                     \
        *y = member.getY();                                                                                     \
        *width = member.getWidth();                                                                             \
        *height = member.getHeight();                                                                           \
    }

// set deletes the present items and takes the given ones over; it returns their count.
#define QZAN_SVG_ACCESSORS_List(Type, Suffix, member)                                                           \
    int32_t set##Suffix(Type items)                                                                             \
    {                                                                                                           \
        member = std::move(items);                                                                              \
        return int32_t(member.size());                                                                          \
    }                                                                                                           \
    Type &get##Suffix() { return member; }                                                                      \
    const Type &get##Suffix() const { return member; }
