#pragma once

#include "model/CRocketPart.h"

#include <utility>
#include <vector>

// Depth-first walks over trees of parts, a part before its attached parts and lists in order, on a
// stack of their own: no tree depth reaches the call stack.
namespace parttree {

// Calls visit(part, parent) for the parts of the list's trees, the list's own parts with the given
// owner as their parent, until a visit returns true; returns that part, else null. The walk enters
// a part's attached parts when enter(part) is true.
template <typename Visit, typename Enter>
CRocketPart *find(const CRocketPartList &list, CRocketPart *owner, Visit visit, Enter enter)
{
    struct Level
    {
        const CRocketPartList *parts;
        CRocketPart *owner;
        int next;
    };
    std::vector<Level> levels{{&list, owner, 0}};
    while (!levels.empty()) {
        Level &level = levels.back();
        if (level.next >= level.parts->size()) {
            levels.pop_back();
            continue;
        }
        CRocketPart *part = level.parts->at(level.next++);
        if (visit(part, level.owner))
            return part;
        const CRocketPartList &attached = std::as_const(*part).attachedParts();
        if (!attached.isEmpty() && enter(part))
            levels.push_back({&attached, part, 0});
    }
    return nullptr;
}

template <typename Visit> CRocketPart *find(const CRocketPartList &list, Visit visit)
{
    return find(list, nullptr, [&visit](CRocketPart *part, CRocketPart *) { return visit(part); },
                [](CRocketPart *) { return true; });
}

// Calls visit(part) for every part of the list's trees.
template <typename Visit> void forEach(const CRocketPartList &list, Visit visit)
{
    find(list, [&visit](CRocketPart *part) {
        visit(part);
        return false;
    });
}

// The first part of the type and name in the list's trees, in walk order; null when there is none.
template <typename Part> Part *findNamed(const CRocketPartList &list, const QString &name)
{
    return static_cast<Part *>(find(list, [&name](CRocketPart *part) {
        const auto *typed = dynamic_cast<Part *>(part);
        return typed && typed->name() == name;
    }));
}

// A sub-assembly that holds no part but sub-assemblies like it: it stands for nothing in the design.
inline bool isEmptySubAssembly(const CRocketPart *part)
{
    if (!part || part->partType() != PartType::SubAssembly)
        return false;
    return !find(std::as_const(*part).attachedParts(),
                 [](const CRocketPart *inside) { return inside->partType() != PartType::SubAssembly; });
}

// The first or the last part of the list that is no empty sub-assembly; null when there is none.
inline CRocketPart *endPart(const CRocketPartList &list, bool first)
{
    for (int i = 0; i < list.size(); ++i) {
        CRocketPart *part = list.at(first ? i : list.size() - 1 - i);
        if (!isEmptySubAssembly(part))
            return part;
    }
    return nullptr;
}

} // namespace parttree
