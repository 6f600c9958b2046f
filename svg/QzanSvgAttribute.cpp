#include "svg/QzanSvgAttribute.h"

#include <QByteArray>

const QzanSvgAttributeInfo *QzanSvgClassInfo::entry(int32_t index) const
{
    if (index < 0)
        return nullptr;
    const int32_t first = base ? base->count() : 0;
    if (index < first)
        return base->entry(index);
    return index - first < ownCount ? &attributes[index - first] : nullptr;
}

int32_t QzanSvgClassInfo::indexOf(const char *name) const
{
    if (!name)
        return -1;
    const int32_t first = base ? base->count() : 0;
    if (base) {
        const int32_t index = base->indexOf(name);
        if (index >= 0)
            return index;
    }
    for (int32_t i = 0; i < ownCount; ++i) {
        if (qstrcmp(attributes[i].name, name) == 0)
            return first + i;
    }
    return -1;
}
