#pragma once

#include "common/FormContract.h"

#include <QStringList>

#include <vector>

// The frame and the common pages that every full component editor form carries, as contract rows.
// The static labels of the common pages are named differently from form to form; each form gives
// its names.
struct EditorFrameNames
{
    const char *partDescLabel = "compPartDescLabel";
    const char *diffuseLabel = "compDiffuseLabel";
    const char *ambientLabel = "compAmbientLabel";
    const char *specularColorLabel = "compSpecularColorLabel";
    const char *specularPowerLabel = "compSpecularPowerLabel";
    const char *colorHeader = "colorHdrColor_2";
    const char *valueHeader = "colorHdrValue_2";
    const char *levelHeader = "colorHdrLevel_2";
    const char *textureXLabel = "compTextureXLabel_2";
    const char *textureYLabel = "compTextureYLabel_2";
    const char *texturePositionLabel = "compTexturePositionLabel";
    const char *textureScaleLabel = "compTextureScaleLabel";
    const char *colorLabel = "compColorLabel";
    const char *textureFileLabel = "compTextureFileLabel";
    const char *textureHeadings[3] = {"R", "S", "T"};
    const char *singleColorText = "Use \"Color\" for \"Ambient color\" and \"Specular color\".";
    const char *calcMassText = "Calculated component mass:";
    const char *noticeToolTip = nullptr;
    bool exportTemplate = true;
    bool finish = true;
    bool massOverride = true;
    bool databaseHelp = true;
};

// The names of the nose cone form, which the other forms of its kind vary.
inline EditorFrameNames noseConeFrameNames()
{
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

// The names of the parachute, ring, mass object and streamer forms.
inline EditorFrameNames internalPartFrameNames()
{
    EditorFrameNames names;
    names.specularPowerLabel = "compSpecularPowerLabel_2";
    names.colorHeader = "colorHdrColor";
    names.valueHeader = "colorHdrValue";
    names.levelHeader = "colorHdrLevel";
    names.textureXLabel = "compTextureXLabel";
    names.textureYLabel = "compTextureYLabel";
    names.noticeToolTip = "Mass overide is currently selected.";
    return names;
}

// The names of the forms of the parts outside the airframe (body tube, fin set, transition, ring tail,
// launch lug, tube fin).
inline EditorFrameNames externalPartFrameNames()
{
    EditorFrameNames names = internalPartFrameNames();
    names.specularPowerLabel = "compSpecularPowerLabel";
    names.noticeToolTip = nullptr;
    return names;
}

// The splitter, the calculated-mass line and the view pane with OK, Cancel and Help.
inline std::vector<FormObject> editorPaneRows(const EditorFrameNames &names)
{
    FormObject notice = formText("massOverrideNotice", "QLabel", "NOTE: Mass override is ON for this component.");
    notice.toolTip = names.noticeToolTip ? names.noticeToolTip : "";
    return {
        formWidget("theSplitter", "QSplitter"),
        formWidget("compEditTabs", "AmbrixTabWidget"),
        formWidget("viewButtonBar", "ViewControlButtonBar"),
        formWidget("mainViewStack", "QStackedWidget"),
        formWidget("mainViewStackPage1", "QWidget"),
        formWidget("WStackPage", "QWidget"),
        fieldLabel("compCalcMassLabel", names.calcMassText),
        formWidget("compCalcMassEdit", "QLineEdit"),
        formWidget("compCalcMassUnits", "QComboBox"),
        notice,
        formText("helpButton", "QPushButton", "Help...").tip("Display help."),
        formText("okButton", "QPushButton", "OK").tip("Save changes."),
        formText("cancelButton", "QPushButton", "Cancel").tip("Discard changes."),
        fieldLabel("compNameLabel", "Name:"),
        formWidget("compNameEdit", "QLineEdit"),
    };
}

// Sets the tool tip and the what's-this heading of a row.
inline void giveHelp(std::vector<FormObject> &rows, const QString &name, const char *toolTip,
                     const char *whatsThisHeading)
{
    for (FormObject &row : rows) {
        if (row.name == name) {
            row.toolTip = toolTip;
            row.whatsThisHeading = whatsThisHeading;
            return;
        }
    }
    rows.push_back(FormObject{name, "", nullptr, toolTip, 0, whatsThisHeading});
}

inline std::vector<FormObject> editorFrameRows(const EditorFrameNames &names)
{
    std::vector<FormObject> rows = editorPaneRows(names);
    std::vector<FormObject> more{
        // The frame.
        formText("whatsThisButton", "QToolButton", "")
            .tip("Begin what's this help mode.")
            .whatsThis("Begin what's this help mode"),
        // General page, common rows.
        fieldLabel("compMaterialLabel", "Material:"),
        formWidget("compMaterialCombo", "QComboBox"),
        // Database page.
        fieldLabel("compPartMfgLabel", "Manufacturer:"),
        formWidget("compPartMfgEdit", "QLineEdit"),
        fieldLabel("compPartNolabel", "Part number:"),
        formWidget("compPartNoEdit", "QLineEdit"),
        fieldLabel(names.partDescLabel, "Part description:"),
        formWidget("compPartDescEdit", "QLineEdit"),
        formText("chooseFromDatabase", "QPushButton", "Choose from database...")
            .tip(names.databaseHelp ? "Display the database selection dialog." : "")
            .whatsThis(names.databaseHelp ? "Choose from database..." : nullptr),
        formText("saveToDatabase", "QPushButton", "Save to database...")
            .tip(names.databaseHelp ? "Save this component in the database." : "")
            .whatsThis(names.databaseHelp ? "Save to database..." : nullptr),
        formText("markAsCustom", "QPushButton", "Mark as custom")
            .tip(names.databaseHelp ? "Mark this component as custom." : "")
            .whatsThis(names.databaseHelp ? "Mark as custom" : nullptr),
        // Color page.
        fieldLabel(names.colorLabel, "2D Color:"),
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
        fieldLabel(names.textureFileLabel, "File:"),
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
    rows.insert(rows.end(), more.begin(), more.end());
    if (names.finish) {
        rows.push_back(fieldLabel("compFinishCodeLabel", "Finish:"));
        rows.push_back(formWidget("compFinishCodeCombo", "QComboBox"));
    }
    if (names.massOverride) {
        rows.push_back(formText("compUseKnownCGCheck", "QCheckBox",
                                "Use the mass and CG information below. (Ignore calculated mass and CG "
                                "information.)"));
        rows.push_back(fieldLabel("compKnownMassLabel", "Mass:"));
        rows.push_back(formWidget("compKnownMassEdit", "QLineEdit"));
        rows.push_back(formWidget("compKnownMassUnits", "QComboBox"));
        rows.push_back(fieldLabel("compKnownCGLabel", "CG:"));
        rows.push_back(formWidget("compKnownCGEdit", "QLineEdit"));
        rows.push_back(formWidget("compKnownCGUnits", "QComboBox"));
    }
    for (const char *axis : {"X", "Y", "Z"}) {
        for (const char *kind : {"Position", "Scale"})
            rows.push_back(formWidget(QStringLiteral("compTexture%1%2Edit").arg(kind, axis), "QLineEdit"));
    }
    for (const char *axis : {"X", "Y"}) {
        for (const char *kind : {"Position", "Scale"})
            rows.push_back(formWidget(QStringLiteral("compTexture%1%2Slider").arg(kind, axis), "QSlider"));
    }
    if (names.exportTemplate)
        rows.push_back(formText("exportTemplateButton", "QPushButton", "Export template..."));
    return rows;
}

// The pages every full form opens and closes with.
inline QList<QPair<QString, QString>> editorPages(const QList<QPair<QString, QString>> &ownPages,
                                                  bool massOverride = true)
{
    QList<QPair<QString, QString>> pages{{"general", "General"}, {"database", "Database"}};
    pages << ownPages;
    if (massOverride)
        pages << qMakePair(QString("massOverride"), QString("Mass override"));
    pages << qMakePair(QString("color"), QString("Color")) << qMakePair(QString("texture"), QString("Texture"));
    return pages;
}

// The names of the common pages that a form without them must not carry.
inline QStringList massOverrideNames()
{
    return {"massOverride", "compUseKnownCGCheck", "compKnownMassLabel", "compKnownMassEdit",
            "compKnownMassUnits", "compKnownCGLabel", "compKnownCGEdit", "compKnownCGUnits"};
}

inline QStringList finishNames()
{
    return {"compFinishCodeLabel", "compFinishCodeCombo"};
}

inline QStringList radialPositionNames()
{
    return {"radialPosition", "radialposition", "RadialPos", "compRadialAngleLabel", "compRadialAngleEdit",
            "compRadialAngleUnits", "compRadialAngleDial", "compRadialLocLabel", "compRadialLocEdit",
            "compRadialLocUnits", "compRadialLocSlider"};
}

inline void appendRows(std::vector<FormObject> &rows, const std::vector<FormObject> &more)
{
    rows.insert(rows.end(), more.begin(), more.end());
}
