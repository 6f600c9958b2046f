#pragma once

#include "ui_CExport2DImageDlg.h"

#include <QDialog>

// "Export 2D image": the form only; the image export controller fills, binds and runs it.
class CExport2DImageDlg : public QDialog, public Ui_CExport2DImageDlg_gui
{
    Q_OBJECT
public:
    // The name and the modal flag are not used.
    CExport2DImageDlg(QWidget *parent, const char *name = nullptr, bool modal = true, Qt::WindowFlags flags = {});
};
