#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

// An editable point of the graph paper: paper coordinates, the pixel position where the paper last
// drew it, and per-axis locks that hold a coordinate at a fixed value.
class GPoint
{
public:
    GPoint();
    GPoint(double x, double y);
    // Copies position, screen position, flags, locked values and box; the hit box starts empty and
    // the grab fields at zero.
    GPoint(const GPoint &other);
    // Copies position, screen position, flags, locked values, grab fields and hit box; not the box.
    GPoint &operator=(const GPoint &other);
    virtual ~GPoint() = default;

    // Equal positions and locked values (within 1e-6), flags, grab fields, screen position and hit box.
    bool operator==(const GPoint &other) const;
    bool operator!=(const GPoint &other) const { return !(*this == other); }

    // Same place within 0.00254 on each axis.
    virtual bool isSamePoint(const GPoint &other) const;
    // The pixel lies in the hit box, edges included.
    virtual bool contains(const QPoint &pixel) const;
    // Stores the pixel position and puts the 9 by 9 pixel hit box around it.
    virtual void setScreenPos(int px, int py);
    // Without force, a locked axis keeps its locked value.
    virtual void setPosition(double newX, double newY, bool force = false);
    // Locking takes the current value as the locked one; unlocking keeps it.
    virtual void setLockX(bool on);
    virtual void setLockY(bool on);

    GPoint *clone() const;
    // "x,y" in a form that reads back to the same doubles.
    QString toString() const;
    // Reads "x,y" (blanks allowed around both numbers). An unreadable x sets x to 0 and leaves y; an
    // unreadable y after a readable x sets y to 0; a text without a comma changes nothing.
    void fromString(const QString &text);

    double x = 0;
    double y = 0;
    int screenX = 0;
    int screenY = 0;
    bool flagA = false;
    bool lockX = false;
    bool lockY = false;
    bool flagB = false;
    double lockedX = 0;
    double lockedY = 0;
    QRect hitBox;
    int grabX = 0;
    int grabY = 0;
    int grabScreenX = 0;
    int grabScreenY = 0;
    double boxX1 = -1;
    double boxX2 = -1;
    double boxY1 = 0;
    double boxY2 = 0;
    double boxPixelX1 = 0;
    double boxPixelX2 = 0;
    double boxPixelY1 = 0;
    double boxPixelY2 = 0;

private:
    void setBox();
};
