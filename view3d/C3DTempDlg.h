#pragma once

#include "ui_C3DTempDlg.h"

#include <QDialog>

// The window in which a 3-D picture is framed before it is saved. The form's display widget is
// replaced by the 3-D widget (a plain widget where 3-D views are off).
class C3DTempDlg : public QDialog, public Ui_C3DTempDlg_gui
{
    Q_OBJECT
public:
    explicit C3DTempDlg(QWidget *parent = nullptr);
};
