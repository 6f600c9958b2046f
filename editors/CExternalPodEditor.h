#pragma once

#include "editors/CComponentEditorDlg.h"
#include "ui_CExternalPodEditor.h"

// The external pod editor form: "General" and "Radial position" only; CExternalPodController
// binds it (the check boxes "extpod..." and "extPodAutoCalcRadialAngleCheck").
class CExternalPodEditor : public CComponentEditorDlg, public Ui_CExternalPodEditor_gui
{
    Q_OBJECT
public:
    // The name is not used.
    explicit CExternalPodEditor(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                                Qt::WindowFlags flags = Qt::WindowFlags());
};
