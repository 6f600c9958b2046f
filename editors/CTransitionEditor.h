#pragma once

#include "editors/CComponentEditorDlg.h"
#include "ui_CTransitionEditor.h"

// The transition editor form with its two shoulders; CTransitionController binds it under the
// prefix "trans" (the shape under "nose").
class CTransitionEditor : public CComponentEditorDlg, public Ui_CTransitionEditor_gui
{
    Q_OBJECT
public:
    // The name is not used.
    explicit CTransitionEditor(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                               Qt::WindowFlags flags = Qt::WindowFlags());
};
