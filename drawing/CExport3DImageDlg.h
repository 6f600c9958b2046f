#pragma once

#include "ui_CExport3DImageDlg.h"

#include <QDialog>

// "Export 3D image": the form only; the image export controller fills, binds and runs it.
class CExport3DImageDlg : public QDialog, public Ui_CExport3DImageDlg_gui
{
    Q_OBJECT
public:
    // The name and the modal flag are not used.
    CExport3DImageDlg(QWidget *parent, const char *name = nullptr, bool modal = true, Qt::WindowFlags flags = {});
};
