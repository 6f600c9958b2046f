#pragma once

#include "components/CFinSet.h"
#include "model/CBodyTube.h"
#include "model/CRocket.h"

// Designs for fin tests. Lengths in mm.
namespace findesign {

CBodyTube *tube(double odMm, double lenMm);
// Trapezoidal fins with square edges, placed at xbMm from the front of their parent.
CFinSet *trapezoidFins(int count, double rootMm, double tipMm, double spanMm, double sweepMm, double thicknessMm,
                       double xbMm = 0);
// The rocket owns its parts, knows their stations, and has computed their mass properties (with
// radii of gyration) and its own results.
void settle(CRocket &rocket);

// Area and centroid x of the trapezoid with root (0, 0)-(Cr, 0) and tip (Xs, S)-(Xs + Ct, S).
double trapezoidArea(double Cr, double Ct, double S);
double trapezoidCentroidX(double Cr, double Ct, double Xs);
double trapezoidCentroidY(double Cr, double Ct, double S);

} // namespace findesign
