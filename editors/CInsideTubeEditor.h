#pragma once

#include "editors/CComponentEditorDlg.h"
#include "ui_CInsideTubeEditor.h"

// The inside tube editor form; CInsideTubeController binds the tube's values under the prefix "body".
class CInsideTubeEditor : public CComponentEditorDlg, public Ui_CInsideTubeEditor_gui
{
    Q_OBJECT
public:
    // The name is not used.
    explicit CInsideTubeEditor(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                               Qt::WindowFlags flags = Qt::WindowFlags());
};
