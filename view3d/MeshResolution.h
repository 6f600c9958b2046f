#pragma once

#include <cstdint>

class CRender3DOptions;
class QLineEdit;
class QWidget;
class UIEditValue;

// The mesh resolutions of display options as the part actors use them: a value outside the range
// the view draws (curve 2 to 500, the others 3 to 700) gives the display default, so a damaged
// settings file cannot make a profile overflow or a mesh exhaust the memory.
struct MeshResolution
{
    enum Kind { Curve, Filter, Radial, Circumferential };
    struct Range
    {
        int lowest;
        int highest;
    };
    // The resolutions of the kind the view draws.
    static Range range(Kind kind);

    int curve;
    int filter;
    int radial;
    int circumferential;

    static MeshResolution of(const CRender3DOptions &options);
};

// Every form's field of a mesh resolution: its binder refuses a number outside the range of its kind,
// keeping the value, and OK names the field with the range.
UIEditValue *bindMeshResolution(QWidget *parent, QLineEdit *edit, int32_t *value, MeshResolution::Kind kind);
