#pragma once

class CRender3DOptions;

// The mesh resolutions of display options as the part actors use them: a value outside the range
// the resolution dialogs allow (curve 2 to 500, the others 3 to 700) gives the display default, so
// a damaged settings file cannot make a profile overflow or a mesh exhaust the memory.
struct MeshResolution
{
    int curve;
    int filter;
    int radial;
    int circumferential;

    static MeshResolution of(const CRender3DOptions &options);
};
