#pragma once

#include "foundation/QzanColor.h"
#include "foundation/QzanCoordinate.h"
#include "foundation/QzanFontSpec.h"

#include <QString>

#include <cstdint>

// What the user can set about how the rocket is drawn in 2-D: the items of the side/top and base
// views, colours, fonts, display units, the pen, the stability graph of the base view and the raster
// export size. The application holds three (screen, image export, print) and keeps each as one
// "|"-separated text in the settings file.
class CRenderOptions
{
public:
    // Bits of the item masks.
    enum Item : uint32_t {
        TextBlock = 0x0001,
        Title = 0x0002,
        Dimensions = 0x0008,
        Mass = 0x0010,
        Loadout = 0x0020,
        StabilityData = 0x0040,
        CGMarker = 0x0080,
        CPMarker = 0x0100,
        BaseViewWithFins = 0x0200,
        StabilityGraph = 0x0400,
        StabilityGraphGrid = 0x0800,
        LowestStageOnly = 0x1000,
        Icon = 0x2000,
        CP90Marker = 0x4000,
    };

    // Number of fields of the text form.
    static constexpr int FieldCount = 31;

    CRenderOptions();
    virtual ~CRenderOptions();

    CRenderOptions(const CRenderOptions &) = default;
    CRenderOptions &operator=(const CRenderOptions &) = default;

    CRenderOptions &copyFrom(const CRenderOptions &other);

    // Sets the leading fields from the "|" form; fields beyond the end of the text keep their values,
    // parts beyond the last field are ignored, numbers that do not convert give 0.
    void fromString(const QString &text);
    // Rebuilds text from the fields and returns it.
    const QString &toString();

    uint32_t sideViewItems = 1023;
    uint32_t baseViewItems = 1023;
    QzanColor rgbBackground;
    QzanColor rgbHighlight;
    QzanColor rgbNormalText;
    QzanColor rgbDrawing;
    QzanColor rgbBarrowman;
    QzanColor rgbOrvex;
    QzanColor rgbCutout;
    QzanColor rgbEngine;
    QzanFontSpec renderTextFont;
    QzanFontSpec dimensionTextFont;
    int32_t massUnits = 2;
    int32_t lengthUnits = 1;
    bool spareFlag = true;
    int32_t imageWidth = 640;
    int32_t imageHeight = 480;
    int32_t bitsPerPixel = 24;
    bool useDefaultPen = true;
    QzanLength penWidth;
    int32_t quality = 75;
    QzanColor rgbSGraphGrid;
    QzanColor rgbSGraphCG;
    QzanColor rgbSGraphXNStable;
    QzanColor rgbSGraphXNUnstable;
    QzanColor rgbSpare1;
    QzanColor rgbSpare2;
    double sGraphGridOpacity = 0.5;
    double sGraphOpacity = 0.2;
    double sGraphDeltaAngle = 0.17453293; // radians
    bool enableAntiAlias = true;
    // Scratch text of toString.
    QString text;
};
