/*
 * Builds the list of rows that a full component editor form is expected to contain, so that each
 * form's test only adds what is its own. A test fills an EditorFrameNames, passes it to
 * editorFrameRows and gets a vector that it extends with appendRows. editorPages does the same for
 * the tab pages, putting the form's own pages between the common ones. Nothing here touches a
 * widget or keeps state: the functions return fresh values or extend the vector they are handed.
 */
#pragma once

#include "common/FormContract.h"

#include <QStringList>

#include <vector>

// The frame and the common pages that every full component editor form carries, as contract rows.
// The static labels of the common pages are named differently from form to form; each form gives
// its names.
struct EditorFrameNames
{
    // The defaults are one complete set of names, so a form assigns only the members in which it
    // differs. The members are bare pointers and own nothing: give them string literals or other
    // text that outlives the struct. A label without a member here, such as "compOpacityLabel",
    // has its name fixed in editorFrameRows.
    const char *partDescLabel = "compPartDescLabel";
    const char *diffuseLabel = "compDiffuseLabel";
    const char *ambientLabel = "compAmbientLabel";
    const char *specularColorLabel = "compSpecularColorLabel";
    const char *specularPowerLabel = "compSpecularPowerLabel";
    const char *colorHeader = "colorHdrColor_2";
    const char *valueHeader = "colorHdrValue_2";
    const char *levelHeader = "colorHdrLevel_2";
    // Only the X and Y headings can be renamed; the third is "compTextureZLabel" in
    // editorFrameRows whatever the form.
    const char *textureXLabel = "compTextureXLabel_2";
    const char *textureYLabel = "compTextureYLabel_2";
    const char *texturePositionLabel = "compTexturePositionLabel";
    const char *textureScaleLabel = "compTextureScaleLabel";
    // The texts of the X, Y and Z headings in that order, so the label named by textureXLabel
    // reads "R" unless a form changes it.
    const char *textureHeadings[3] = {"R", "S", "T"};
    const char *singleColorText = "Use \"Color\" for \"Ambient color\" and \"Specular color\".";
    const char *calcMassText = "Calculated component mass:";
    // When false, editorFrameRows leaves out the "exportTemplateButton" row; the form can then
    // list that name as absent.
    bool exportTemplate = true;
};

// The names of the nose cone form, which the other forms of its kind vary.
inline EditorFrameNames noseConeFrameNames()
{
    // Starts from the defaults and renames seven labels. The three colour headers and the texture
    // X and Y headings need no line here, because their defaults already end in "_2".
    EditorFrameNames names;
    names.partDescLabel = "compPartDescLabel_2";
    names.diffuseLabel = "compDiffuseLabel_2";
    names.ambientLabel = "compAmbientLabel_2";
    names.specularColorLabel = "compSpecularColorLabel_2";
    names.specularPowerLabel = "compSpecularPowerLabel_2";
    names.texturePositionLabel = "compTexturePositionLabel_2";
    names.textureScaleLabel = "compTextureScaleLabel_2";
    return names;
}

// Returns the common rows by value, so a caller may append to the result and edit it without
// affecting another form. The literal list holds the rows whose names are fixed or come from the
// argument; the position and scale fields, whose names follow a pattern, are added by the loops
// below it, and the template button last.
inline std::vector<FormObject> editorFrameRows(const EditorFrameNames &names)
{
    std::vector<FormObject> rows{
        // The frame.
        formWidget("theSplitter", "QSplitter"),
        formWidget("compEditTabs", "AmbrixTabWidget"),
        formWidget("viewButtonBar", "ViewControlButtonBar"),
        formWidget("mainViewStack", "QStackedWidget"),
        formWidget("mainViewStackPage1", "QWidget"),
        formWidget("WStackPage", "QWidget"),
        fieldLabel("compCalcMassLabel", names.calcMassText),
        formWidget("compCalcMassEdit", "QLineEdit"),
        formWidget("compCalcMassUnits", "QComboBox"),
        formText("massOverrideNotice", "QLabel", "NOTE: Mass override is ON for this component."),
        formText("helpButton", "QPushButton", "Help...").tip("Display help."),
        formText("whatsThisButton", "QToolButton", "")
            .tip("Begin what's this help mode.")
            .whatsThis("Begin what's this help mode"),
        formText("okButton", "QPushButton", "OK").tip("Save changes."),
        formText("cancelButton", "QPushButton", "Cancel").tip("Discard changes."),
        // General page, common rows.
        fieldLabel("compNameLabel", "Name:"),
        formWidget("compNameEdit", "QLineEdit"),
        fieldLabel("compMaterialLabel", "Material:"),
        formWidget("compMaterialCombo", "QComboBox"),
        fieldLabel("compFinishCodeLabel", "Finish:"),
        formWidget("compFinishCodeCombo", "QComboBox"),
        // Database page.
        fieldLabel("compPartMfgLabel", "Manufacturer:"),
        formWidget("compPartMfgEdit", "QLineEdit"),
        fieldLabel("compPartNolabel", "Part number:"),
        formWidget("compPartNoEdit", "QLineEdit"),
        fieldLabel(names.partDescLabel, "Part description:"),
        formWidget("compPartDescEdit", "QLineEdit"),
        formText("chooseFromDatabase", "QPushButton", "Choose from database...")
            .tip("Display the database selection dialog.")
            .whatsThis("Choose from database..."),
        formText("saveToDatabase", "QPushButton", "Save to database...")
            .tip("Save this component in the database.")
            .whatsThis("Save to database..."),
        formText("markAsCustom", "QPushButton", "Mark as custom")
            .tip("Mark this component as custom.")
            .whatsThis("Mark as custom"),
        // Mass override page.
        formText("compUseKnownCGCheck", "QCheckBox",
                 "Use the mass and CG information below. (Ignore calculated mass and CG information.)"),
        fieldLabel("compKnownMassLabel", "Mass:"),
        formWidget("compKnownMassEdit", "QLineEdit"),
        formWidget("compKnownMassUnits", "QComboBox"),
        fieldLabel("compKnownCGLabel", "CG:"),
        formWidget("compKnownCGEdit", "QLineEdit"),
        formWidget("compKnownCGUnits", "QComboBox"),
        // Color page.
        fieldLabel("compColorLabel", "2D Color:"),
        formWidget("compColorBtn", "StyledButton"),
        formText("compSimpleColorModel", "QCheckBox", "Use simple 3D color model."),
        formText("compUseSingleColor", "QCheckBox", names.singleColorText),
        headingLabel(names.colorHeader, "Color"),
        headingLabel(names.valueHeader, "Color value"),
        headingLabel(names.levelHeader, "Color intensity"),
        fieldLabel(names.diffuseLabel, "Diffuse:"),
        formWidget("compDiffuseColorBtn", "StyledButton"),
        formWidget("compDiffuseEdit", "QLineEdit"),
        fieldLabel(names.ambientLabel, "Ambient:"),
        formWidget("compAmbientColorBtn", "StyledButton"),
        formWidget("compAmbientEdit", "QLineEdit"),
        fieldLabel(names.specularColorLabel, "Specular:"),
        formWidget("compSpecularColorBtn", "StyledButton"),
        formWidget("compSpecularEdit", "QLineEdit"),
        fieldLabel(names.specularPowerLabel, "Specular power:"),
        formWidget("compSpecularPowerEdit", "QLineEdit"),
        fieldLabel("compOpacityLabel", "Opacity:"),
        formWidget("compOpacityEdit", "QLineEdit"),
        formWidget("compOpacitySlider", "QSlider"),
        // Texture page.
        fieldLabel("compTextureFileLabel", "File:"),
        formWidget("compTextureFileEdit", "QLineEdit"),
        formText("compTextureBrowse", "QPushButton", "Choose file..."),
        headingLabel(names.textureXLabel, names.textureHeadings[0]),
        headingLabel(names.textureYLabel, names.textureHeadings[1]),
        headingLabel("compTextureZLabel", names.textureHeadings[2]),
        fieldLabel(names.texturePositionLabel, "Position:"),
        fieldLabel(names.textureScaleLabel, "Scale:"),
        headingLabel("compTextureImgRotateLabel", "Rotation"),
        formWidget("compTextureImgRotate", "QLineEdit"),
        formWidget("compTextureImgRotateSlider", "QSlider"),
        formText("compTextureFlipR", "QCheckBox", "Flip around the R axis."),
        formText("compTextureFlipS", "QCheckBox", "Flip around the S axis."),
        formText("compTextureRepeat", "QCheckBox", "Repeat pattern."),
        formText("compTextureInterpolate", "QCheckBox", "Use linear interpolation."),
        formText("compTexturePreventSeam", "QCheckBox", "Prevent seams."),
    };
    // Six edits: kind fills %1 and axis fills %2, so "Position" and "X" give
    // "compTexturePositionXEdit", and the last one made is "compTextureScaleZEdit".
    for (const char *axis : {"X", "Y", "Z"}) {
        for (const char *kind : {"Position", "Scale"})
            rows.push_back(formWidget(QStringLiteral("compTexture%1%2Edit").arg(kind, axis), "QLineEdit"));
    }
    // Sliders exist for X and Y only, which makes four, from "compTexturePositionXSlider" to
    // "compTextureScaleYSlider". Adding "Z" here would demand a slider that the contract does not
    // have.
    for (const char *axis : {"X", "Y"}) {
        for (const char *kind : {"Position", "Scale"})
            rows.push_back(formWidget(QStringLiteral("compTexture%1%2Slider").arg(kind, axis), "QSlider"));
    }
    if (names.exportTemplate)
        rows.push_back(formText("exportTemplateButton", "QPushButton", "Export template..."));
    return rows;
}

// The pages every full form opens and closes with.
inline QList<QPair<QString, QString>> editorPages(const QList<QPair<QString, QString>> &ownPages)
{
    // The order fixes the page indexes that the tests use. The form's own pages start at index 2
    // and "Texture" is last, at 4 plus the number of own pages: 4 for a form with none, 7 for a
    // form with three.
    QList<QPair<QString, QString>> pages{{"general", "General"}, {"database", "Database"}};
    pages << ownPages;
    // A braced pair cannot stand as an operand of <<, hence qMakePair here and braces in the
    // initializer above.
    pages << qMakePair(QString("massOverride"), QString("Mass override"))
          << qMakePair(QString("color"), QString("Color")) << qMakePair(QString("texture"), QString("Texture"));
    return pages;
}

inline void appendRows(std::vector<FormObject> &rows, const std::vector<FormObject> &more)
{
    // The new rows go to the end and keep their order. The two arguments must be different
    // vectors, because insert may not read from the vector it is growing.
    rows.insert(rows.end(), more.begin(), more.end());
}
