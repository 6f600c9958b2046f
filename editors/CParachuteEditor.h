#pragma once

#include "editors/CComponentEditorDlg.h"
#include "ui_CParachuteEditor.h"

// The parachute editor form; CParachuteController binds it under the prefix "chute".
class CParachuteEditor : public CComponentEditorDlg, public Ui_CParachuteEditor_gui
{
    Q_OBJECT
public:
    // The name is not used.
    explicit CParachuteEditor(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                              Qt::WindowFlags flags = Qt::WindowFlags());
};
