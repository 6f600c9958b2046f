#pragma once

// Plane figures given as arrays of consecutive (x, y) pairs.

// Shoelace area, always >= 0.
double polygonArea(const double *points, int count);

// Centroid (written to centroid) and absolute area of the polygon; returns the centroid x.
// Fewer than 3 points give (0, 0) and area 0.
double polygonCentroid(const double *points, int count, double *centroid, double *area);

// Polar radius of gyration of the plane figure about its centroid; 0 for a figure of no area.
double polygonSectionProperties(const double *points, int count);

// Polar radius of gyration of the triangle ABC about its centroid.
double trianglePolarGyration(double xA, double yA, double xB, double yB, double xC, double yC);

// Removes each point within the tolerance of its predecessor (compacting the array) and does not count
// a closing point that repeats the first; returns the new count.
int removeDuplicatePoints(double *points, int count, double tolerance);

// Extremes of the points; all 0 for no points.
void pointsBoundingBox(const double *points, int count, double *minX, double *maxX, double *minY, double *maxY);

// Scales by factor (unless 0), moves the minimum corner to (0, 0) and, with flipY, mirrors y in the box.
void scalePoints(double *points, int count, double factor, bool flipY);

// Area of the regular n-gon with circumscribed diameter d; 0 for n <= 0.
double regularPolygonArea(double d, int n);
double regularPrismVolume(double d, int n, double length);
