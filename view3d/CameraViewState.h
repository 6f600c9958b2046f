#pragma once

#include <QString>

// The camera of a 3-D view: what the toolkit's camera holds (scene units, angles in degrees) and the
// steps of the camera dialog's relative moves. Kept in a design as a text of 14 fields, "CSV1" first.
struct CameraViewState
{
    static const char *const Tag; // "CSV1"

    bool valid = false;
    double focalPoint[3] = {0, 0, 0};
    double position[3] = {0, 0, 0};
    double viewUp[3] = {0, 0, 0};
    double clippingRange[2] = {0, 0};
    double viewAngle = 0;
    double eyeAngle = 0;
    double distance = 0;
    double roll = 0;
    double dollyStep = 0;   // a factor; above 1 moves toward the focal point
    double rollStep = 0;    // degrees
    double azimuthStep = 0; // degrees
    double elevationStep = 0;

    // "CSV1|valid|fx,fy,fz|px,py,pz|ux,uy,uz|near,far|view angle|eye angle|distance|roll|four steps",
    // numbers in the general form with six significant digits.
    QString toText() const;
    // Takes the fields of the text in order: another tag marks the record not valid and changes nothing
    // else; a number that does not convert keeps the value it replaces; the steps are not read.
    void fromText(const QString &text);
};
