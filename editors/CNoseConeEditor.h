#pragma once

#include "editors/CComponentEditorDlg.h"
#include "ui_CNoseConeEditor.h"

// The nose cone editor form; CNoseConeController binds it under the prefix "nose".
class CNoseConeEditor : public CComponentEditorDlg, public Ui_CNoseConeEditor_gui
{
    Q_OBJECT
public:
    // The name is not used.
    explicit CNoseConeEditor(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                             Qt::WindowFlags flags = Qt::WindowFlags());
};
