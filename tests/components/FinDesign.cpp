/*
 * Builds the parts and reference values that fin tests share. A test puts the new parts into a
 * rocket, calls settle() once the design is complete, and compares the results with the trapezoid
 * formulas of the Barrowman reference.
 */
#include "FinDesign.h"

#include "common/BarrowmanReference.h"

namespace findesign {

CBodyTube *tube(double odMm, double lenMm)
{
    auto *part = new CBodyTube;
    part->setOD(odMm);
    // The wall is half a millimetre: 24.8 outside gives 23.8 inside.
    part->setID(odMm - 1);
    part->setLen(lenMm);
    return part;
}

CFinSet *trapezoidFins(int count, double rootMm, double tipMm, double spanMm, double sweepMm, double thicknessMm,
                       double xbMm)
{
    auto *fins = new CFinSet;
    fins->setFinCount(count);
    fins->setRootChord(rootMm);
    fins->setTipChord(tipMm);
    fins->setSemiSpan(spanMm);
    fins->setSweepDistance(sweepMm);
    fins->setThickness(thicknessMm);
    fins->setXb(xbMm);
    return fins;
}

void settle(CRocket &rocket)
{
    rocket.updateParts(UpdateStep::AssignOwner);
    rocket.updateParts(UpdateStep::Stations);
    rocket.updateParts(UpdateStep::Recalculate | UpdateStep::WithInertia);
}

double trapezoidArea(double Cr, double Ct, double S)
{
    // The sweep is given as 0, since shearing a trapezoid leaves its area unchanged; the centroids
    // below likewise pass 0 for the measure that does not affect them.
    return barrowman::area({Cr, Ct, S, 0});
}

double trapezoidCentroidX(double Cr, double Ct, double Xs)
{
    return barrowman::centroidX({Cr, Ct, 0, Xs});
}

double trapezoidCentroidY(double Cr, double Ct, double S)
{
    return barrowman::centroidY({Cr, Ct, S, 0});
}

} // namespace findesign
