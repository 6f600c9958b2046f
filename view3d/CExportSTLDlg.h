#pragma once

#include "ui_CExportSTLDlg.h"
#include "view3d/MeshResolution.h"

#include <QDialog>

#include <cstdint>

class CRender3DOptions;
class QLineEdit;

// "STL Export": the mesh resolutions and the file format of a part's STL file, with four presets.
// It starts from the application's STL settings and stores them back on OK.
class CExportSTLDlg : public QDialog, public Ui_STLResolutionDialog_gui
{
    Q_OBJECT
public:
    explicit CExportSTLDlg(QWidget *parent = nullptr);

    // Runs the dialog on the parent. On OK it stores the six settings in the application's options,
    // writes the internals flag and the four resolutions into options and the format into binary,
    // and returns true; on Cancel it changes nothing and returns false.
    static bool askResolution(QWidget *parent, CRender3DOptions &options, bool &binary);

    // The working copy: set from the application's options, shown, and read back from the form.
    void loadSettings();
    void showSettings();
    void readForm();
    void storeSettings() const;

    bool renderInternals = true;
    int32_t curveResolution = 100;
    int32_t filterResolution = 200;
    int32_t radialResolution = 90;
    int32_t circumferentialResolution = 200;
    bool binary = false;

public slots:
    void useLowRes();
    void useMedRes();
    void useHighRes();
    void useSTLRes();
    // Closes only when every resolution lies in its range; else names the field and stays open.
    void accept() override;

private:
    struct Field
    {
        QLineEdit *edit;
        int32_t CExportSTLDlg::*value;
        MeshResolution::Kind kind;
        const char *name;
    };
    QList<Field> fields();
    void usePreset(int curve, int filter, int radial, int circumferential);
};
