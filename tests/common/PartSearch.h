#pragma once

#include "model/CRocketPart.h"

// The first part of the kind in the list, at any depth, each part before the parts it holds; null when
// there is none.
inline CRocketPart *firstOfKind(const CRocketPartList &list, int32_t kind)
{
    for (CRocketPart *part : list) {
        if (part->partType() == kind)
            return part;
        if (CRocketPart *found = firstOfKind(part->attachedParts(), kind))
            return found;
    }
    return nullptr;
}
