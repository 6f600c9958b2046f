#pragma once

#include "appstate/CRenderOptions.h"
#include "foundation/QzanColor.h"

#include <cstdint>

// How the stability analysis draws: the kind of XY plot, the colours and line styles of its curves,
// and the options of the radial drawing. Kept in the settings section "CRocketStabilityPlotter", a
// key per field of the same name.
struct StabilityPlotStyle
{
    StabilityPlotStyle();

    // Every field from the settings; a missing key keeps the field, a colour that does not read
    // takes its default. The radial options are read only when stored.
    void load();
    void save();

    int32_t nStyle = 2; // 2 CN with XN and CG, any other value CN with the static margins
    QzanColor rgbCG;
    int32_t nLineStyleCG = 1;
    QzanColor rgbCP;
    int32_t nLineStyleCP = 1;
    QzanColor rgbStable; // the XN curve
    QzanColor rgbUnstable;
    int32_t nLineStyleStable = 1;
    int32_t nLineStyleUnstable = 1;
    bool fUseAnnotation = true;
    QzanColor rgbAnnotation;
    int32_t nLineStyleAnnotation = 1;
    QzanColor rgbMarkerAnnotation;
    int32_t nMarkerStyleAnnotation = 1;
    QzanColor rgbGridColor;
    int32_t nGridStyle = 3;
    double dGridAngleStep = 0.17453293; // radians
    CRenderOptions RadialPlotOptions;
    QzanColor rgbCN;
    int32_t nLineStyleCN = 1;
    QzanColor rgbLaunch;
    int32_t nLineStyleLaunch = 1;
    QzanColor rgbBurnout;
    int32_t nLineStyleBurnout = 1;
};
