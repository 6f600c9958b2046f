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
    if (const int kinds = partMassKinds(nMask))
        rocket.recalculatePartMasses(kinds);
    if (nMask & Refresh_RocketData) {
        rocket.setRecalculate(true);
        rocket.RecalculateData();
    }
}

} // namespace OX
