#pragma once

#include "editors/CComponentEditorDlg.h"
#include "ui_CLaunchLugEditor.h"

// The launch lug editor form; CLaunchLugController binds it under the prefix "lug".
class CLaunchLugEditor : public CComponentEditorDlg, public Ui_CLaunchLugEditor_gui
{
    Q_OBJECT
public:
    // The name is not used.
    explicit CLaunchLugEditor(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                              Qt::WindowFlags flags = Qt::WindowFlags());
};
