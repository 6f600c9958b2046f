#pragma once

#include "editors/CComponentEditorDlg.h"
#include "ui_CBodyTubeEditor.h"

// The body tube editor form; CBodyTubeController binds it under the prefix "body".
class CBodyTubeEditor : public CComponentEditorDlg, public Ui_CBodyTubeEditor_gui
{
    Q_OBJECT
public:
    // The name is not used.
    explicit CBodyTubeEditor(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                             Qt::WindowFlags flags = Qt::WindowFlags());
};
