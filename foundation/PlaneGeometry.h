#pragma once

// Plane geometry on plain doubles. A point out-parameter is two consecutive doubles, x then y.
// Angles are radians.

double pointDistance(double x1, double y1, double x2, double y2);
void midpoint(double x1, double y1, double x2, double y2, double *point);

// Slope of the line through two points; 1e12 for a vertical line.
double lineSlope(double x1, double y1, double x2, double y2);

// True when (px, py) lies in the inclusive bounding box of the segment.
bool pointInSegmentBox(double x1, double y1, double x2, double y2, double px, double py);

// Intersection of line P1P2 with line P3P4, written to point. False for parallel lines (point left
// untouched) and when two or more of the four input points coincide with the intersection.
bool intersectLines(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                    double *point);

// As intersectLines, and true only when the intersection lies on both segments.
bool segmentIntersection(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                         double *point);

// Distance from P to the line AB; the foot of the perpendicular is written to foot.
double perpendicularFoot(double x1, double y1, double x2, double y2, double px, double py, double *foot);

// Moves point along the direction from the origin to it, to the given distance from the origin.
void pointAtDistance(double x0, double y0, double *point, double distance);

// Quadrant 0..3 of an angle; a negative angle counts clockwise.
int angleQuadrant(double angle);

// (abs(r cos a), abs(r sin a)) with the signs of the quadrant: 0 (+,+), 1 (-,+), 2 (-,-), 3 (+,-).
void polarOffset(double r, double angle, int quadrant, double *point);

// (r cos a, r sin a) with cos and sin rounded to 5 decimals and cached for the last angle.
void polarToPoint(double r, double angle, double *x, double *y);

// Radius and angle of (x, y): the angle in -pi/2..pi/2, or 0..2pi with fullTurn.
void pointToPolar(double x, double y, double *r, double *angle, bool fullTurn);

// Rotates point about the centre by the angle.
void rotatePoint(double *point, double cx, double cy, double angle);
