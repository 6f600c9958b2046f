// CSimulation: mass, centre of gravity and moments of inertia of the stack that flies in a block.

#include "simulation/CSimulation.h"

#include "components/CFinSet.h"
#include "motors/CEngineSet.h"

namespace {

constexpr int kUpperStage = 2;

double square(double x)
{
    return x * x;
}

// Squared radii of gyration of a motor taken as a solid cylinder of its length and diameter (m²).
double motorTransverseGyration2(const CEngine &motor)
{
    const double length = motor.lengthIn(LengthUnit::Meter);
    const double radius = motor.diameterIn(LengthUnit::Meter) / 2;
    return (3 * square(radius) + square(length)) / 12;
}

double motorAxialGyration2(const CEngine &motor)
{
    return square(motor.diameterIn(LengthUnit::Meter) / 2) / 2;
}

// A part's mass (kg) and its CG (m along the body axis from the nose, m off the axis). A fin set's
// mass is that of the whole set, placed at the centroid of one fin.
void partMassPoint(const CRocketPart &part, double &massKg, double &axialM, double &radialM)
{
    massKg = part.mass(MassUnit::Kilogram);
    if (const auto *fins = dynamic_cast<const CFinSet *>(&part)) {
        axialM = part.stationMetres() + fins->singleFinCentroidX(LengthUnit::Meter);
        radialM = fins->singleFinCentroidY(LengthUnit::Meter);
        return;
    }
    axialM = part.stationMetres() + part.cg(LengthUnit::Meter);
    radialM = part.radialLoc(LengthUnit::Meter);
}

// The parallel-axis sum of the parts about the transverse axis through (x, 0).
double partsTransverseInertia(const CRocketPartList &parts, double x)
{
    double inertia = 0;
    for (const CRocketPart *part : parts) {
        double massKg = 0;
        double axialM = 0;
        double radialM = 0;
        partMassPoint(*part, massKg, axialM, radialM);
        inertia += massKg * (square(x - axialM) + square(radialM) + square(part->transverseGyrationRadius()));
    }
    return inertia;
}

double partsAxialInertia(const CRocketPartList &parts)
{
    double inertia = 0;
    for (const CRocketPart *part : parts)
        inertia += part->mass(MassUnit::Kilogram) * square(part->axialGyrationRadius());
    return inertia;
}

} // namespace

double CSimulation::stageMassTerm(int block, double t, double *cg)
{
    block = blockIndex(block);
    const SimulationStage &stage = m_stages[block];
    // A dropped booster carries its burnt-out motors from the start.
    if (block > kUpperStage) {
        if (cg && stage.liftoffMass > 0)
            *cg = stage.structureCG;
        return stage.liftoffMass;
    }
    // The stack without the block's own motors: the structure, and the upper stages' motors loaded,
    // each at its own station.
    // The structure is what the lift-off mass holds besides the motors, at the structure's CG: the
    // optimal-mass search puts a structure of its own into the lift-off mass.
    double mass = stage.liftoffMass - stage.motorMass;
    double moment = stage.structureCG * (stage.liftoffMass - stage.stackMotorMass);
    for (int above = block + 1; above <= kUpperStage; ++above) {
        for (const CEngineSet *loadout : m_stages[above].motors()) {
            if (!inReleasedPod(*loadout))
                moment += loadout->engineCGStationM() * loadout->engine().initialMassIn(MassUnit::Kilogram);
        }
    }
    for (const CEngineSet *loadout : stage.motors()) {
        if (inReleasedPod(*loadout))
            continue;
        const double motorKg =
            loadout->misfires() ? loadout->engine().initialMassIn(MassUnit::Kilogram) : loadout->massAt(t);
        mass += motorKg;
        moment += loadout->engineCGStationM() * motorKg;
    }
    if (cg && mass > 0)
        *cg = moment / mass;
    return mass;
}

double CSimulation::longitudinalMomentOfInertia(int block, double t, double x)
{
    block = blockIndex(block);
    const SimulationStage &stage = m_stages[block];
    if (block > kUpperStage) {
        double inertia = partsTransverseInertia(stage.stageParts, x);
        for (const CEngineSet *loadout : stage.motors()) {
            const CEngine &motor = loadout->engine();
            inertia += motor.emptyMassIn(MassUnit::Kilogram)
                * (square(x - loadout->engineCGStationM()) + motorTransverseGyration2(motor));
        }
        return inertia;
    }
    double inertia = 0;
    for (int above = block; above <= kUpperStage; ++above) {
        inertia += partsTransverseInertia(m_stages[above].stageParts, x);
        const double motorTime = above == m_own.curStage ? t : 0;
        for (const CEngineSet *loadout : m_stages[above].motors()) {
            if (inReleasedPod(*loadout))
                continue;
            const CEngine &motor = loadout->engine();
            inertia += motor.massAt(motorTime)
                * (square(x - loadout->engineCGStationM()) + motorTransverseGyration2(motor));
        }
    }
    return inertia;
}

double CSimulation::radialMomentOfInertia(int block, double t)
{
    block = blockIndex(block);
    const SimulationStage &stage = m_stages[block];
    if (block > kUpperStage) {
        double inertia = partsAxialInertia(stage.stageParts);
        for (const CEngineSet *loadout : stage.motors())
            inertia += loadout->engine().emptyMassIn(MassUnit::Kilogram) * motorAxialGyration2(loadout->engine());
        return inertia;
    }
    double inertia = 0;
    for (int above = block; above <= kUpperStage; ++above) {
        inertia += partsAxialInertia(m_stages[above].stageParts);
        const double motorTime = above == m_own.curStage ? t : 0;
        for (const CEngineSet *loadout : m_stages[above].motors()) {
            if (inReleasedPod(*loadout))
                continue;
            const CEngine &motor = loadout->engine();
            inertia += motor.massAt(motorTime) * motorAxialGyration2(motor);
        }
    }
    return inertia;
}
