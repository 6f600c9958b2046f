/*
 * Supplies what a form with a "Radial position" page adds to the common frame: the rows of that
 * page, the page list and the tab order of the shared pages. The three belong together, since the
 * tab order visits the radial fields exactly where radialPositionPages places the page, between
 * "Database" and "Mass override".
 */
#pragma once

#include "InternalPartRows.h"

// The "Radial position" page of the forms of parts placed around another part.
inline void appendRadialPageRows(std::vector<FormObject> &rows)
{
    appendRows(rows, {
        fieldLabel("compRadialAngleLabel", "Radial angle:"),
        formWidget("compRadialAngleEdit", "QLineEdit"),
        formWidget("compRadialAngleUnits", "QComboBox"),
        formWidget("compRadialAngleDial", "QDial"),
    });
}

// The tab order of the shared pages, "Database" to "Texture", with the radial position page.
inline QStringList sharedPagesChain()
{
    // Only part of a form's chain: the General page fields come before it and the dialog buttons
    // after it. The texture sliders and the rotation fields are not in it.
    return {"compPartMfgEdit", "compPartNoEdit", "compPartDescEdit", "chooseFromDatabase", "saveToDatabase",
            "markAsCustom", "compRadialAngleEdit", "compRadialAngleUnits", "compRadialAngleDial",
            "compUseKnownCGCheck", "compKnownMassEdit", "compKnownMassUnits", "compKnownCGEdit",
            "compKnownCGUnits", "compColorBtn", "compSimpleColorModel", "compUseSingleColor",
            "compDiffuseColorBtn", "compDiffuseEdit", "compAmbientColorBtn", "compAmbientEdit",
            "compSpecularColorBtn", "compSpecularEdit", "compSpecularPowerEdit", "compOpacityEdit",
            "compOpacitySlider", "compTextureFileEdit", "compTextureBrowse", "compTexturePositionXEdit",
            "compTexturePositionYEdit", "compTexturePositionZEdit", "compTextureScaleXEdit",
            "compTextureScaleYEdit", "compTextureScaleZEdit", "compTextureFlipR", "compTextureFlipS",
            "compTextureRepeat", "compTextureInterpolate", "compTexturePreventSeam"};
}

inline QList<QPair<QString, QString>> radialPositionPages()
{
    return editorPages({{"radialposition", "Radial position"}});
}
