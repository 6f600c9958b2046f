#pragma once

#include "foundation/QzanColor.h"

#include <QString>

#include <cstdint>

// What the user can set about the 3-D view and its image export: mesh resolutions, two colours,
// level of detail, the camera and the image size. The application holds two (view, image export)
// and keeps each as one "|"-separated text in the settings file.
class CRender3DOptions
{
public:
    // Number of fields of the text form.
    static constexpr int FieldCount = 13;

    CRender3DOptions();

    CRender3DOptions &copyFrom(const CRender3DOptions &other);

    // As CRenderOptions::fromString.
    void fromString(const QString &text);
    const QString &toString();

    bool renderInternals = true;
    int32_t extrusionCurveResolution = 5;
    int32_t extrusionFilterResolution = 15;
    int32_t radialResolution = 5;
    int32_t circumferentialResolution = 10;
    QzanColor rgbBackground;
    QzanColor rgbEngineColor;
    bool useLODActors = true;
    int32_t imageWidth = 640;
    int32_t imageHeight = 480;
    int32_t bitsPerPixel = 24;
    int32_t quality = 75;
    bool autoAdjustCamera = true;
    // Scratch text of toString.
    QString text;
};
