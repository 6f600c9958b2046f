#pragma once

#include "editors/CComponentEditorDlg.h"
#include "ui_CTubeFinEditor.h"

// The tube fin set editor form; CTubeFinSetController binds it under the prefix "tubefin".
class CTubeFinEditor : public CComponentEditorDlg, public Ui_CTubeFinEditor_gui
{
    Q_OBJECT
public:
    // The name is not used.
    explicit CTubeFinEditor(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                            Qt::WindowFlags flags = Qt::WindowFlags());
};
