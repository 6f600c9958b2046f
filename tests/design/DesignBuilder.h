#pragma once

#include "components/CFinSet.h"
#include "model/CBodyTube.h"
#include "model/CRocket.h"
#include "model/CRocketPartClasses.h"

#include <QString>

// Parts made for a test design, each named and numbered.
inline CRocketPart *addPart(CRocket &rocket, CRocketPartList &list, int32_t type, const QString &name)
{
    // Pods are made by the class table: the rocket itself makes none.
    CRocketPart *part = rocketPartClassOfType(type)->create(&rocket);
    part->setRocket(&rocket);
    rocket.assignSerialNumbers(part);
    part->setName(name);
    list.append(part);
    return part;
}

inline CBodyTube *addTube(CRocket &rocket, CRocketPartList &list, const QString &name, bool inside = false)
{
    auto *tube = static_cast<CBodyTube *>(addPart(rocket, list, PartType::BodyTube, name));
    tube->setIsInsideTube(inside);
    tube->setOD(inside ? 24.8 : 41.6);
    tube->setLen(inside ? 70 : 300);
    return tube;
}

inline CFinSet *addFins(CRocket &rocket, CRocketPartList &list, const QString &name, int count)
{
    auto *fins = static_cast<CFinSet *>(addPart(rocket, list, PartType::FinSet, name));
    fins->setFinCount(count);
    return fins;
}

// The first part of the design, at any depth, with the name; null when none.
inline CRocketPart *partNamed(const CRocketPartList &list, const QString &name)
{
    for (CRocketPart *part : list) {
        if (part->name() == name)
            return part;
        if (CRocketPart *found = partNamed(part->attachedParts(), name))
            return found;
    }
    return nullptr;
}

inline CRocketPart *partNamed(CRocket &rocket, const QString &name)
{
    for (int stage = 1; stage <= 3; ++stage) {
        if (CRocketPart *found = partNamed(rocket.stagePartsByNumber(stage), name))
            return found;
    }
    return nullptr;
}

// Every serial number of the list's trees, in tree order.
inline void collectSerials(const CRocketPartList &list, QList<int> &serials)
{
    for (const CRocketPart *part : list) {
        serials.append(part->serialNo());
        collectSerials(part->attachedParts(), serials);
    }
}
