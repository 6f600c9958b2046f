/*
 * Stores plot settings as plain values, with no checks or behaviour of its own. Numbers start at
 * zero and flags at false, so a new object is only a blank to be filled. The member types are all
 * among the alternatives of SettingMember, which lets a settings key table point at them; a member
 * of another type would need a new alternative there and a reader and writer for it.
 */
#pragma once

#include "foundation/QzanColor.h"

#include <QString>

#include <cstdint>

// Options of the simulation plots (section "SimPlot"), their marker colours (section "PlotColors")
// and the landing-point plot (section "LandingPlot"); members are named after their keys.
struct PlotOptions
{
    // "SimPlot"
    bool overlappedYAxis = false;
    bool useSingleGrid = false;
    bool useLineMarkers = false;
    bool showEjectionMarker = false;
    bool showBurnoutMarker = false;
    bool showApogeeMarker = false;
    int32_t markerLineWidth = 0;
    int32_t markerLineStyle = 0;
    int32_t markerSizeX = 0;
    int32_t markerSizeY = 0;
    int32_t dataSource = 0;
    int32_t graphStartAtCode = 0;
    // Code and value are independent fields: nothing here keeps them consistent, so whoever
    // changes one must consider the other.
    double graphStartAtValue = 0;
    int32_t graphEndAtCode = 0;
    double graphEndAtValue = 0;
    int32_t graphPlotEvery = 0;
    QString graphName;
    int32_t showXMarkers = 0;
    int32_t plotLegendPos = 0;
    int32_t axisLabelFontSize = 0;
    bool axisLabelFontScaleGlobal = false;
    int32_t gridLabelFontSize = 0;
    int32_t axisLabelDeltaY = 0;
    bool axisLabelDeltaScaleGlobal = false;
    bool showGridSubdivisions = false;
    int32_t hdr0FontSize = 0;
    int32_t hdr1FontSize = 0;
    int32_t hdr2FontSize = 0;
    int32_t ftr0FontSize = 0;
    int32_t ftr1FontSize = 0;
    int32_t ftr2FontSize = 0;
    int32_t legendTitleFontSize = 0;
    int32_t legendTextFontSize = 0;
    bool useGlobalFontScale = false;
    // Starts at 0, not 1, so switching useGlobalFontScale on without filling this leaves a zero
    // factor.
    double globalFontScale = 0;

    // "PlotColors": key + "Color"
    QzanColor apogeeColor;
    QzanColor ejectionColor;
    QzanColor burnoutColor;
    QzanColor optimalMassColor;
    QzanColor currentMassColor;
    QzanColor altitudeColor;
    QzanColor coastTimeColor;
    QzanColor optimalCoastMassColor;

    // "LandingPlot"
    QzanColor rgbStageStart;
    // Pairs with the colour declared just above it, as do the style numbers that follow.
    int32_t styleStageStart = 0;
    QzanColor rgbStageEnd;
    int32_t styleStageEnd = 0;
    QzanColor rgbStage1;
    int32_t styleStage1 = 0;
    QzanColor rgbStage2;
    int32_t styleStage2 = 0;
    QzanColor rgbStage3;
    int32_t styleStage3 = 0;
    int32_t plotStyle = 0;
    int32_t markerSize = 0;
};
