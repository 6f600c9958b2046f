#pragma once

#include "ui_QzanLightEditDlg.h"
#include "ui_QzanLightKitEditDlg.h"
#include "ui_QzanLightManagerDlg.h"

#include <QDialog>

// The windows of the lighting manager. Each takes the parent and the window flags; the name is not
// applied (the form names the dialog), and the controllers run them modally.

class QzanLightManagerDlg : public QDialog, public Ui_QzanLightManagerDlg_gui
{
    Q_OBJECT
public:
    explicit QzanLightManagerDlg(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                                 Qt::WindowFlags flags = {});
};

class QzanLightEditDlg : public QDialog, public Ui_QzanLightEditDlg_gui
{
    Q_OBJECT
public:
    explicit QzanLightEditDlg(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                              Qt::WindowFlags flags = {});
};

class QzanLightKitEditDlg : public QDialog, public Ui_QzanLightKitEditDlg_gui
{
    Q_OBJECT
public:
    explicit QzanLightKitEditDlg(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                                 Qt::WindowFlags flags = {});
};
