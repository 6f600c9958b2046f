#pragma once

// Volumes, centres of gravity and radii of gyration of simple solids and shells.
// d is a diameter, OD and ID outer and inner diameters, L a length; for frustums a and b are the end
// radii (a at distance L from the b end), for trapezoids the two parallel sides with h the distance
// between them. Centres of gravity are measured from the b end (frustums, trapezoids) or an end.

double circleArea(double d);

double cylinderVolume(double d, double L);
double cylinderCG(double d, double L);
double cylinderAxialGyration(double d);
double cylinderTransverseGyration(double d, double L);

double tubeVolume(double OD, double ID, double L);
double tubeCG(double OD, double ID, double L);
double tubeAxialGyration(double OD, double ID);
double tubeTransverseGyration(double OD, double ID, double L);
double tubeLateralArea(double d, double ID, double L); // ID is not used
double tubeSurfaceArea(double OD, double ID, double L); // both walls and one end ring

double coneVolume(double d, double L);
double paraboloidVolume(double d, double L);
double halfEllipsoidVolume(double d, double L);
double ogiveVolume(double d, double L); // tangent ogive

double frustumVolume(double a, double b, double L);
double frustumCG(double a, double b, double L);
double frustumGyration(double a, double b, double L);       // axial
double frustumMassProperties(double a, double b, double L); // transverse, about the CG
double frustumLateralArea(double a, double b, double h);
// Frustum with a wall of thickness measured across its surface.
double hollowFrustumVolume(double a, double b, double L, double wall);

// Thin conical shell of end radii a and b and length h.
double trapezoidCentroid(double a, double b, double h);
double trapezoidGyration(double a, double b, double h); // transverse, about the centroid
// Plane trapezoid: radius of gyration about its centroidal axis parallel to the sides.
double trapezoidPlanGyration(double a, double b, double h);

double halfRatio(double a, double b, double c); // a / 2 / b * c
double diagonalAt45(double a, double b);        // axial radius of gyration of the thin shell
double pointMassInertia(double m, double a, double b);
