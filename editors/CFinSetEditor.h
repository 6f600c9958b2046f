#pragma once

#include "editors/CComponentEditorDlg.h"
#include "ui_CFinSetEditor.h"

// The trapezoidal and elliptical fin set editor form; CFinSetController binds it under the
// prefix "fin".
class CFinSetEditor : public CComponentEditorDlg, public Ui_CFinSetEditor_gui
{
    Q_OBJECT
public:
    // The name is not used.
    explicit CFinSetEditor(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                           Qt::WindowFlags flags = Qt::WindowFlags());
};
