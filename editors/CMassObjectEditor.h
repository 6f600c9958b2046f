#pragma once

#include "editors/CComponentEditorDlg.h"
#include "ui_CMassObjectEditor.h"

// The mass object editor form; CMassObjectController binds it under the prefix "mass".
class CMassObjectEditor : public CComponentEditorDlg, public Ui_CMassObjectEditor_gui
{
    Q_OBJECT
public:
    // The name is not used.
    explicit CMassObjectEditor(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                               Qt::WindowFlags flags = Qt::WindowFlags());
};
