#pragma once

#include "editors/CComponentEditorDlg.h"
#include "ui_CCustomFinSetEditor.h"

// The free-form fin set editor form with its outline page; CCustomFinSetController binds it
// under the prefix "fin".
class CCustomFinSetEditor : public CComponentEditorDlg, public Ui_CCustomFinSetEditor_gui
{
    Q_OBJECT
public:
    // The name is not used.
    explicit CCustomFinSetEditor(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                                 Qt::WindowFlags flags = Qt::WindowFlags());
};
