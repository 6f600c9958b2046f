#pragma once

#include "model/CRocketPart.h"

#include <QList>

class CBodyTube;

// The first motor-mount tube among the candidates whose motor diameter equals the given one (mm,
// compared exactly) and that no loadout has taken; null when none qualifies.
CBodyTube *firstFreeMount(const CRocketPartList &candidates, double motorDiameterMm,
                          const QList<const CRocketPart *> &taken);
