#include "svg/QzanSvgAttribute.h"

#include <QByteArray>
#include <QHash>
#include <QPair>

const QzanSvgAttributeInfo *QzanSvgClassInfo::entry(int32_t index) const
{
    if (index < 0)
        return nullptr;
    const int32_t first = base ? base->count() : 0;
    if (index < first)
        return base->entry(index);
    return index - first < ownCount ? &attributes[index - first] : nullptr;
}

namespace {

// The first index of the name in the class's combined table, base entries first; -1 when none.
int32_t searchIndex(const QzanSvgClassInfo &info, const char *name)
{
    const int32_t first = info.base ? info.base->count() : 0;
    if (info.base) {
        const int32_t index = searchIndex(*info.base, name);
        if (index >= 0)
            return index;
    }
    for (int32_t i = 0; i < info.ownCount; ++i) {
        if (qstrcmp(info.attributes[i].name, name) == 0)
            return first + i;
    }
    return -1;
}

// A name looked up in a class before, kept with its bytes: the same pointer holds another name
// when the caller's buffer changed.
struct FoundIndex
{
    QByteArray name;
    int32_t index;
};

// Names looked up at most, so that names of passing buffers do not pile up.
constexpr int kMostKeptNames = 4096;

} // namespace

int32_t QzanSvgClassInfo::indexOf(const char *name) const
{
    if (!name)
        return -1;
    // A player asks every element it paints for the same few names: each is searched once per
    // class, not once per element.
    thread_local QHash<QPair<const void *, const void *>, FoundIndex> found;
    const QPair<const void *, const void *> key(this, name);
    const auto kept = found.constFind(key);
    if (kept != found.constEnd() && qstrcmp(kept->name.constData(), name) == 0)
        return kept->index;
    const int32_t index = searchIndex(*this, name);
    if (found.size() >= kMostKeptNames)
        found.clear();
    found.insert(key, FoundIndex{QByteArray(name), index});
    return index;
}
