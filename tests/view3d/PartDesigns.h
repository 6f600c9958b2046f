#pragma once

#include "components/CExternalPod.h"
#include "components/CLaunchLug.h"
#include "components/CMassObject.h"
#include "components/CNoseCone.h"
#include "components/CParachute.h"
#include "components/CRing.h"
#include "components/CStreamer.h"
#include "components/CTransition.h"
#include "model/CBodyTube.h"
#include "model/CRocket.h"

#include <cmath>

// Small designs for the part actor tests, built by hand; lengths in millimetres.
namespace partdesign {

const double kPi = std::acos(-1.0);

inline CBodyTube *tube(double od, double id, double len, double xb = 0)
{
    auto *part = new CBodyTube;
    part->setOD(od);
    part->setID(id);
    part->setLen(len);
    part->setXb(xb);
    return part;
}

// A conical nose cone: radius D/2 · x/L.
inline CNoseCone *cone(double baseDia, double len)
{
    auto *part = new CNoseCone;
    part->setShapeCode(0);
    part->setBaseDia(baseDia);
    part->setLen(len);
    part->setShoulderLen(0);
    part->setBaseExtensionLen(0);
    part->setCoreDia(0);
    part->setCoreLen(0);
    return part;
}

// Owners, stations and masses of every part, as the program computes them after an edit.
inline void settle(CRocket &rocket)
{
    for (int pass = 0; pass < 2; ++pass)
        rocket.updateParts(UpdateStep::AssignOwner | UpdateStep::Stations | UpdateStep::Recalculate);
}

// A parachute that packs to a given diameter and length.
class PackedParachute : public CParachute
{
public:
    PackedParachute(double diameter, double length) : m_diameter(diameter), m_length(length) {}
    double packedDiameter(int) const override { return m_diameter; }
    double packedLength(int) const override { return m_length; }

private:
    double m_diameter;
    double m_length;
};

// A streamer that packs to a given diameter.
class PackedStreamer : public CStreamer
{
public:
    explicit PackedStreamer(double diameter) : m_diameter(diameter) {}
    double packedDiameter(int) const override { return m_diameter; }

private:
    double m_diameter;
};

} // namespace partdesign
