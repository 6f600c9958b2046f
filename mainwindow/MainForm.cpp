#include "mainwindow/MainForm.h"

#include "appwidgets/OrvexImages.h"
#include "view3d/View3DWidgets.h"

MainForm::MainForm(QWidget *parent, const char *, Qt::WindowFlags flags)
    : QMainWindow(parent, flags)
{
    initOrvexImages();
    setupUi(this);
    view3DWidget = View3DWidgets::replace(view3DWidget);
    split3DWidget = View3DWidgets::replace(split3DWidget);
    statusBar();
}

MainForm::~MainForm() = default;
