#pragma once

#include "editors/CComponentEditorDlg.h"
#include "ui_CRingTailEditor.h"

// The ring tail editor form; CRingTailController binds it under the prefix "ringtail" (the
// thickness label is "ringtailTicknessLabel").
class CRingTailEditor : public CComponentEditorDlg, public Ui_CRingTailEditor_gui
{
    Q_OBJECT
public:
    // The name is not used.
    explicit CRingTailEditor(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                             Qt::WindowFlags flags = Qt::WindowFlags());
};
