#pragma once

#include "foundation/QzanXmlFile.h"
#include "foundation/QzanXmlStream.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>

// How an element of a table is stored.
namespace QzanElementKind {
enum : int {
    Element = 0,     // a child element holding the text, written when the text is not empty
    Attribute = 1,   // an attribute of the object's start tag
    RawText = 3,     // character data directly inside the object's element
    RuntimeOnly = 4, // never written; read like an element when a file holds it
    ChildList = 5,   // nested objects, written by writeChildren
};
}

// The quantity of an element's value, naming the unit family it is stored in.
namespace QzanValueType {
enum : int {
    Acceleration = 0, // m/s²
    Distance = 1,     // m
    Angle = 2,        // rad
    Density = 5,      // the unit the part's density type names
    Length = 6,       // mm
    Number = 7,       // plain number, no unit conversion
    Force = 8,        // N
    Humidity = 9,
    Integer = 10,
    Mass = 11,        // g
    Pressure = 12,    // mm Hg
    Text = 13,
    MotorTime = 14,   // s
    Velocity = 15,    // m/s
    None = 16,        // flags, colours, textures, child lists, references
};
}

// The element-table protocol of every persistable class: its stored values described by static
// tables of element names, kinds and value types, read and written by index or name. A derived
// class continues its base's table: indices below the base count belong to the base.
class QzanElementTable
{
public:
    virtual ~QzanElementTable();

    virtual int elementCount() const = 0;
    // Index of the element with exactly this name, or -1.
    virtual int elementIndex(const QByteArray &name) const = 0;
    // The name; null for an index outside the table.
    virtual const char *elementName(int index) const = 0;
    virtual bool elementTextByName(const QByteArray &name, QString &text) const;
    // The value as text; false, leaving text as it was, when the element gives no text.
    virtual bool elementTextAt(int index, QString &text) const = 0;
    // 1016 for a name not in the table.
    virtual int32_t setElementTextByName(const QByteArray &name, const QString &text);
    virtual int32_t setElementTextAt(int index, const QString &text) = 0;
    virtual int elementKind(int index) const = 0;
    virtual int elementType(int index) const = 0;
    // The member behind the element; null for an index outside the table.
    virtual void *elementAddress(int index) = 0;
    virtual int32_t writeXml(QzanXmlFile &file) const = 0;
    virtual int32_t writeChildren(QzanXmlFile &file) const = 0;
    virtual int32_t writeXmlB(QzanXmlStream &stream) const = 0;
    virtual int32_t writeChildrenB(QzanXmlStream &stream) const = 0;
    // True when some attribute element gives a text.
    virtual bool hasAttributes() const;
    // True when some element is an element, raw text or child list (texts are not consulted).
    virtual bool hasContent() const;
    // Index of the first raw-text element, or -1.
    virtual int rawTextElementIndex() const;

protected:
    // The write sequence of one object as the element xmlName: attributes on the start tag, the
    // element and raw-text values in table order, then the child lists (writeChildren or
    // writeChildrenB) and the end tag. Nothing at all for an object without attributes or content.
    // The first failing write ends the object and is returned.
    int32_t writeObject(QzanXmlFile &file, const QString &xmlName) const;
    int32_t writeObject(QzanXmlStream &stream, const QString &xmlName) const;

    // A child list as the element listName around each child's writeXml or writeXmlB, written
    // also when the list is empty. The first failing write ends the list and is returned.
    template <typename Writer, typename Children>
    static int32_t writeChildList(Writer &writer, const QString &listName, const Children &children)
    {
        if (const int32_t result = writer.writeStartTag(listName, 1))
            return result;
        for (const auto *child : children) {
            if (const int32_t result = writeChild(writer, *child))
                return result;
        }
        return writer.writeEndTag(listName, 1);
    }

private:
    static int32_t writeChild(QzanXmlFile &file, const QzanElementTable &child);
    static int32_t writeChild(QzanXmlStream &stream, const QzanElementTable &child);
    int32_t writeSequence(QzanXmlWriter &writer, const QString &xmlName,
                          const std::function<int32_t()> &writeChildLists) const;
};
