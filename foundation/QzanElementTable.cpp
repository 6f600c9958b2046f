/*
 * Looks elements up by name and writes an object as XML, relying on the index, kind and text
 * operations of the derived class. Both writeObject overloads feed one shared sequence, which
 * calls back for the child lists, where each child writes itself in turn. The table is walked more
 * than once during a write, so the object must not change until it ends.
 */
#include "foundation/QzanElementTable.h"

#include "foundation/QzanErrors.h"
#include "foundation/QzanXmlFile.h"
#include "foundation/QzanXmlStream.h"

QzanElementTable::~QzanElementTable() = default;

bool QzanElementTable::elementTextByName(const QByteArray &name, QString &text) const
{
    const int index = elementIndex(name);
    return index >= 0 && elementTextAt(index, text);
}

int32_t QzanElementTable::setElementTextByName(const QByteArray &name, const QString &text)
{
    const int index = elementIndex(name);
    if (index < 0)
        return QzanResult::UnknownElement;
    return setElementTextAt(index, text);
}

bool QzanElementTable::hasAttributes() const
{
    // Texts are formed only to see whether one exists, so the cost is that of formatting up to the
    // first attribute that gives one.
    QString text;
    for (int i = 0; i < elementCount(); ++i) {
        if (elementKind(i) == QzanElementKind::Attribute && elementTextAt(i, text))
            return true;
    }
    return false;
}

bool QzanElementTable::hasContent() const
{
    for (int i = 0; i < elementCount(); ++i) {
        const int kind = elementKind(i);
        // Runtime-only elements do not count, being never written.
        if (kind == QzanElementKind::Element || kind == QzanElementKind::RawText || kind == QzanElementKind::ChildList)
            return true;
    }
    return false;
}

int QzanElementTable::rawTextElementIndex() const
{
    for (int i = 0; i < elementCount(); ++i) {
        if (elementKind(i) == QzanElementKind::RawText)
            return i;
    }
    return -1;
}

int32_t QzanElementTable::writeObject(QzanXmlFile &file, const QString &xmlName) const
{
    // The lambda runs before writeSequence returns, so capturing the writer by reference is
    // enough. Its virtual call reaches the child lists of the derived class.
    return writeSequence(file, xmlName, [this, &file] { return writeChildren(file); });
}

int32_t QzanElementTable::writeObject(QzanXmlStream &stream, const QString &xmlName) const
{
    return writeSequence(stream, xmlName, [this, &stream] { return writeChildrenB(stream); });
}

int32_t QzanElementTable::writeChild(QzanXmlFile &file, const QzanElementTable &child)
{
    return child.writeXml(file);
}

int32_t QzanElementTable::writeChild(QzanXmlStream &stream, const QzanElementTable &child)
{
    return child.writeXmlB(stream);
}

int32_t QzanElementTable::writeSequence(QzanXmlWriter &writer, const QString &xmlName,
                                        const std::function<int32_t()> &writeChildLists) const
{
    // Decided from the table alone: an object whose elements all lack a text still gets a start
    // and an end tag.
    const bool content = hasContent();
    const int count = elementCount();
    QString text;
    int32_t result = QzanResult::Ok;
    // The start tag opens at the first attribute that gives a text, each text made once.
    bool opened = false;
    for (int i = 0; i < count && result == QzanResult::Ok; ++i) {
        if (elementKind(i) != QzanElementKind::Attribute || !elementTextAt(i, text))
            continue;
        if (!opened)
            result = writer.writeStartTagOpen(xmlName, 1);
        opened = true;
        if (result == QzanResult::Ok)
            result = writer.writeAttribute(QLatin1String(elementName(i)), text);
    }
    if (result != QzanResult::Ok)
        return result;
    if (opened) {
        // Without a content kind in the table nothing can follow the attributes, so the tag closes
        // itself and no end tag is due.
        if (!content)
            return writer.closeEmptyTag(xmlName, 1);
        // The content stays one level deeper than the tag, as after writeStartTag.
        result = writer.closeStartTag(xmlName, 0);
    } else {
        if (!content)
            return QzanResult::Ok;
        result = writer.writeStartTag(xmlName, 1);
    }
    // Runtime-only elements match neither branch, and child lists wait for the callback after the
    // loop.
    for (int i = 0; i < count && result == QzanResult::Ok; ++i) {
        const int kind = elementKind(i);
        if (kind == QzanElementKind::Element && elementTextAt(i, text))
            result = writer.writeTextElement(QString::fromLatin1(elementName(i)), text);
        else if (kind == QzanElementKind::RawText && elementTextAt(i, text))
            result = writer.writeText(text);
    }
    if (result == QzanResult::Ok)
        result = writeChildLists();
    if (result != QzanResult::Ok)
        return result;
    return writer.writeEndTag(xmlName, 1);
}
