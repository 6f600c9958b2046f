#include "svg/QzanSvgAttribute.h"

#include <QByteArray>

#include <array>
#include <utility>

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
    const void *info = nullptr;
    const char *name = nullptr;
    QByteArray bytes;
    int32_t index = -1;
};

// The names kept: two per set of the pair's hash, the one used last first.
constexpr int kKeptSetBits = 9;

std::size_t setOf(const void *info, const char *name)
{
    const auto mixed = (quint64(quintptr(name)) ^ (quint64(quintptr(info)) >> 3)) * 0x9E3779B97F4A7C15ull;
    return std::size_t(mixed >> (64 - kKeptSetBits));
}

} // namespace

int32_t QzanSvgClassInfo::indexOf(const char *name) const
{
    if (!name)
        return -1;
    // A player asks every element it paints for the same few names: each is searched once per
    // class, not once per element.
    thread_local std::array<std::array<FoundIndex, 2>, std::size_t(1) << kKeptSetBits> found;
    std::array<FoundIndex, 2> &set = found[setOf(this, name)];
    const auto holds = [this, name](const FoundIndex &kept) {
        return kept.info == this && kept.name == name && qstrcmp(kept.bytes.constData(), name) == 0;
    };
    if (holds(set[0]))
        return set[0].index;
    if (holds(set[1])) {
        std::swap(set[0], set[1]);
        return set[0].index;
    }
    const int32_t index = searchIndex(*this, name);
    std::swap(set[0], set[1]);
    set[0] = FoundIndex{this, name, QByteArray(name), index};
    return index;
}
