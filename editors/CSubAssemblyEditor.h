#pragma once

#include "editors/CComponentEditorDlg.h"
#include "ui_CSubAssemblyEditor.h"

// The sub-assembly editor form: one page; CSubAssemblyController binds it under the prefix "sa".
class CSubAssemblyEditor : public CComponentEditorDlg, public Ui_CSubAssemblyEditor_gui
{
    Q_OBJECT
public:
    // The name is not used.
    explicit CSubAssemblyEditor(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                                Qt::WindowFlags flags = Qt::WindowFlags());
};
