#pragma once

#include "editors/CComponentEditorDlg.h"
#include "ui_CRingEditor.h"

// The form of the five ring kinds; CRingController binds it under the prefix "ring".
class CRingEditor : public CComponentEditorDlg, public Ui_CRingEditor_gui
{
    Q_OBJECT
public:
    // The name is not used.
    explicit CRingEditor(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                         Qt::WindowFlags flags = Qt::WindowFlags());
};
