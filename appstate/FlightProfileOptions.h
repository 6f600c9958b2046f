/*
 * Plain value holder for the flight-profile view, with no logic of its own. Numbers start at 0,
 * flags at false and strings empty, so a member that no setting has filled shows as such a neutral
 * value. Copying the struct copies all the options.
 */
#pragma once

#include "foundation/QzanColor.h"

#include <QFont>
#include <QString>

#include <cstdint>

// Options of the animated flight-profile view, section "FlightProfile" of the settings file; each
// member is named after its key. Read with the settings, written only on request.
struct FlightProfileOptions
{
    // Assign the members by name: many neighbours share a type, so a positional initializer with
    // two of them swapped would still compile.
    bool devMode = false;
    int32_t n2DMaxSamples = 0;
    QString defaultSpritePath;
    QString defaultSpritePrefix;
    int32_t spriteWidth = 0;
    int32_t spriteHeight = 0;
    double spriteAngleStep = 0; // radians
    QString str2DBackgroundFile;
    QzanColor rgb2DBackground;
    QzanColor rgb2DWeatherCockingCone;
    bool f2DBGScale = false;
    bool f2DBGMaintainAR = false;
    bool f2DBGMinSize = false;
    bool f2DBGSmoothScaling = false;
    bool fScrollRangeAxis = false;
    bool fShowWindVector = false;
    QzanColor rgb2DWindVector;
    bool fShowThermal = false;
    QzanColor rgb2DThermal;
    bool fShowFlightTrack = false;
    QzanColor rgb2DMainTrack;
    QzanColor rgb2DBooster1Track;
    QzanColor rgb2DBooster2Track;
    QzanColor rgb2DOtherTrack;
    int32_t nTrackDiameter = 0;
    double dTrackInterval = 0;
    double d2DAnimationPeriod = 0;
    bool showRulers = false;
    // Until it is set, a default-constructed QFont stands for the application's default font.
    QFont font2DRuler;
    QzanColor rgb2DRulers;
    int32_t n2DRulerDivisions = 0;
    int32_t n2DRulerTickLen = 0;
    bool showWeatherCocking = false;
    bool showSmokeTrails = false;
    double smokeDistance = 0;
    double smokeExpansionTime = 0;
    double smokeLifeSpan = 0;
    // The smoke names run sustainer, booster 2, booster 1, while the track colours above run main,
    // booster 1, booster 2.
    QString sustainerSmokeName;
    QString booster2SmokeName;
    QString booster1SmokeName;
    // An integer, unlike the show flags above, so it can carry values other than 0 and 1.
    int32_t showVectorOverlay = 0;
    int32_t n2DVectorLineWidth = 0;
    int32_t n2DVectorStyle = 0;
    int32_t n2DVectorArcWidth = 0;
    int32_t n2DVectorArcStyle = 0;
    QzanColor rgb2DThrust;
    QzanColor rgb2DDrag;
    QzanColor rgb2DTorque;
    QzanColor rgb2DGravity;
    // A separate colour from rgb2DWindVector; setting one leaves the other unchanged.
    QzanColor rgb2DWind;
    double vectorLengthMul = 0;
    double torqueArmLengthMul = 0;
    double distanceCompression = 0;
};
