#pragma once

#include "ui_MainForm.h"

#include <QMainWindow>

// The main window of orvex: the design tabs, the view dock, the menus, the tool bar and the status
// bar. The controllers find every widget and action through the form's public members, named like
// their object names. view3DWidget and split3DWidget are QVTKOpenGLNativeWidget objects (plain
// widgets while the 3-D views are disabled); cast them where VTK is used.
class MainForm : public QMainWindow, public Ui_MainForm_gui
{
    Q_OBJECT
public:
    // The name is not used.
    explicit MainForm(QWidget *parent = nullptr, const char *name = nullptr, Qt::WindowFlags flags = {});
    ~MainForm() override;
};
