#pragma once

#include "foundation/QzanElementTableOf.h"

#include <QList>
#include <QString>

#include <functional>

namespace TCORecordText {

// A real as "%g" (six significant digits) with "." appended when the text has none: 18 gives "18.",
// 24.5 gives "24.5".
QString fromReal(double value);

} // namespace TCORecordText

// The element-table operations of a record of the online motor database exchanges: reals give their
// six-digit text, every other value the shared text form.
template <class Derived>
class TCORecordOf : public QzanElementTableOf<Derived>
{
public:
    bool elementTextAt(int index, QString &text) const override
    {
        const int type = this->elementType(index);
        if (type == QzanValueType::Length || type == QzanValueType::Force || type == QzanValueType::Number) {
            const void *value = const_cast<TCORecordOf *>(this)->elementAddress(index);
            if (!value)
                return false;
            text = TCORecordText::fromReal(*static_cast<const double *>(value));
            return true;
        }
        return QzanElementTableOf<Derived>::elementTextAt(index, text);
    }

protected:
    // The compact form of the record as the element xmlName: attributes on the start tag, then every
    // element or raw text that gives a text and that keep accepts, then the children, then the end tag.
    // The first failing write ends the record and is returned.
    template <typename Writer>
    int32_t writeCompactRecord(Writer &writer, const QString &xmlName, const std::function<bool(int)> &keep,
                               const std::function<int32_t()> &writeChildLists) const
    {
        const int count = this->elementCount();
        const bool content = this->hasContent();
        QString text;
        int32_t result = QzanResult::Ok;
        if (this->hasAttributes()) {
            result = writer.writeStartTagOpen(xmlName, 1);
            for (int i = 0; i < count && result == QzanResult::Ok; ++i) {
                if (this->elementKind(i) == QzanElementKind::Attribute && this->elementTextAt(i, text))
                    result = writer.writeAttribute(QString::fromLatin1(this->elementName(i)), text);
            }
            if (result != QzanResult::Ok)
                return result;
            if (!content)
                return writer.closeEmptyTag(xmlName, 1);
            result = writer.closeStartTag(xmlName, 0);
        } else {
            if (!content)
                return QzanResult::Ok;
            result = writer.writeStartTag(xmlName, 1);
        }
        for (int i = 0; i < count && result == QzanResult::Ok; ++i) {
            const int kind = this->elementKind(i);
            if ((kind != QzanElementKind::Element && kind != QzanElementKind::RawText) || !keep(i)
                || !this->elementTextAt(i, text))
                continue;
            if (kind == QzanElementKind::RawText)
                result = writer.writeText(text);
            else
                result = writer.writeTextElement(QString::fromLatin1(this->elementName(i)), text);
        }
        if (result == QzanResult::Ok && writeChildLists)
            result = writeChildLists();
        if (result != QzanResult::Ok)
            return result;
        return writer.writeEndTag(xmlName, 1);
    }
};

// Lists of owned records.
namespace TCORecordList {

template <class T>
void clear(QList<T *> &list)
{
    qDeleteAll(list);
    list.clear();
}

// Deletes the list's records and takes over the given ones.
template <class T>
void take(QList<T *> &list, const QList<T *> &records)
{
    clear(list);
    list = records;
}

// The target's records become clones of the source's.
template <class T>
void cloneInto(const QList<T *> &source, QList<T *> &target)
{
    clear(target);
    for (const T *record : source)
        target.append(record->clone());
}

template <class T>
bool equal(const QList<T *> &a, const QList<T *> &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (!a.at(i)->equals(*b.at(i)))
            return false;
    }
    return true;
}

} // namespace TCORecordList
