#pragma once

#include <QColor>

class GPoint;

// A change of a graph-paper line (see GraphPaper::editSelectedLine): new end positions, length or
// angle, chosen by flags.
struct GLineChange
{
    enum Flag : int {
        SetStart = 1,  // p1 moves to (x1, y1)
        SetEnd = 2,    // p2 moves to (x2, y2)
        SetLength = 4, // the line takes the given length
        SetAngle = 8,  // the line takes the given angle (degrees)
        MoveEnd = 16,  // length and angle move p2 instead of p1
    };
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
    double length = 0;
    double angle = 0;
    int flags = 0;
};

// A segment between two graph-paper points, with cached length, slope and angle. The end points
// belong to the caller.
class GLine
{
public:
    // Flags of update.
    enum UpdateFlag : int { UpdateLength = 1, UpdateSlope = 2, UpdateAngle = 4 };

    GLine(GPoint *start, GPoint *end);
    virtual ~GLine() = default;

    // Length and slope of the current end positions (not the cached fields).
    virtual double length() const;
    virtual void midpoint(double &mx, double &my) const;
    virtual double slope() const;
    virtual void endPoints(double &x1, double &y1, double &x2, double &y2) const;
    virtual void setSelected(bool on);
    // Distance from the point to the line, through the foot of the perpendicular; true when the foot
    // lies in the segment's bounding box. Without a foot the distance is 1e24 and the result false.
    virtual bool distanceTo(const GPoint &point, double &distance) const;
    // The end that is not the given one, or null when the line does not have it.
    virtual GPoint *otherEnd(const GPoint *point) const;
    virtual bool hasPoint(const GPoint *point) const;
    // Recomputes the cached length (UpdateLength), slope (UpdateSlope) and, with UpdateLength and
    // UpdateAngle together, the angles.
    virtual void update(int flags);

    bool selected = false;
    double angleFromVertical = 0; // degrees: 90 - angle
    double m_slope = 0;
    QColor colour = Qt::black;
    int penWidth = 1;
    int penStyle = 1;
    double angle = 0; // degrees
    double m_length = 0;
    GPoint *p1 = nullptr;
    GPoint *p2 = nullptr;

private:
    void updateAngles();
};
