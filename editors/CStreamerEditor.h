#pragma once

#include "editors/CComponentEditorDlg.h"
#include "ui_CStreamerEditor.h"

// The streamer editor form; CStreamerController binds it under the prefix "str".
class CStreamerEditor : public CComponentEditorDlg, public Ui_CStreamerEditor_gui
{
    Q_OBJECT
public:
    // The name is not used.
    explicit CStreamerEditor(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                             Qt::WindowFlags flags = Qt::WindowFlags());
};
