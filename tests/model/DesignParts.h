#pragma once

#include "TestPart.h"
#include "model/CBodyTube.h"

// Parts for test designs: real body tubes, and stand-ins for the components the rocket reads by
// their element values. Lengths in mm.

CBodyTube *bodyTube(double odMm, double idMm, double lenMm, const QString &name = QString());
// A nose cone body of length lenMm and base diameter baseDiaMm (its axial length is the body).
TestPart *noseCone(double lenMm, double baseDiaMm, const QString &name = QString());
TestPart *transition(double lenMm, double frontDiaMm, double rearDiaMm, const QString &name = QString());
// A fin set with a root chord of rootChordMm placed at the base of its parent.
TestPart *finSet(int finCount, double semiSpanMm, double rootChordMm, const QString &name = QString());
// A loadout holding one motor: code and maker, length (mm), loaded and propellant mass (g); the
// loadout's overhang in mm.
CEngineSet motorLoadout(const QString &code, double lengthMm, double loadedG, double propellantG,
                        double overhangMm = 12.7, const QString &maker = QStringLiteral("Tarnby"));
// A part placed on its parent: location mode and Xb.
template <class Part> Part *placed(Part *part, int32_t mode, double xbMm)
{
    part->setLocationMode(mode);
    part->setXb(xbMm);
    return part;
}
// Appends the part to the list and returns it.
template <class Part> Part *add(CRocketPartList &list, Part *part)
{
    list.append(part);
    return part;
}
