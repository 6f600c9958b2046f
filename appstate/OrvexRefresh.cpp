#include "appstate/OrvexRefresh.h"

#include "model/CRocket.h"

namespace OX {
namespace {

struct MassRefresh
{
    int bit;
    int kinds;
};

const MassRefresh kMassRefreshes[] = {
    {Refresh_RingMasses, 0x002},
    {Refresh_RecoveryMasses, 0x100},
    {Refresh_CustomFinMasses, 0x400},
};

} // namespace

int partMassKinds(int nMask)
{
    int kinds = 0;
    for (const MassRefresh &refresh : kMassRefreshes) {
        if (nMask & refresh.bit)
            kinds |= refresh.kinds;
    }
    return kinds;
}

bool changesDesign(int nMask)
{
    return (nMask & (Refresh_RocketData | Refresh_ComponentTree)) || partMassKinds(nMask) != 0;
}

void recalculateForRefresh(CRocket &rocket, int nMask)
{
    // After a part changed, the rocket's recalculation computes every part's mass: those of the
    // kinds are not computed a second time.
    const bool everyPart = (nMask & Refresh_RocketData) && rocket.partsChanged();
    if (const int kinds = partMassKinds(nMask); kinds && !everyPart)
        rocket.recalculatePartMasses(kinds);
    if (nMask & Refresh_RocketData) {
        rocket.setRecalculate(true);
        rocket.RecalculateData();
    }
}

} // namespace OX
