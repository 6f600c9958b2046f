/*
 * Walks the candidates in their given order, so that order decides between equal mounts.
 */
#include "simulation/MotorMountSearch.h"

#include "model/CBodyTube.h"

CBodyTube *firstFreeMount(const CRocketPartList &candidates, double motorDiameterMm,
                          const QList<const CRocketPart *> &taken)
{
    for (CRocketPart *part : candidates) {
        // Parts that are no body tube give null and are passed over.
        auto *tube = dynamic_cast<CBodyTube *>(part);
        if (tube && tube->motorDia() == motorDiameterMm && !taken.contains(part))
            return tube;
    }
    return nullptr;
}
