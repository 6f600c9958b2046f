#include "foundation/QzanElementTable.h"

#include "foundation/QzanErrors.h"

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
