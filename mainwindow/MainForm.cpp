#include "mainwindow/MainForm.h"

#include "appwidgets/OrvexImages.h"
#include "view3d/View3DWidgets.h"

#include <QShortcut>

MainForm::MainForm(QWidget *parent, const char *, Qt::WindowFlags flags)
    : QMainWindow(parent, flags)
{
    initOrvexImages();
    setupUi(this);
    view3DWidget = View3DWidgets::replace(view3DWidget);
    split3DWidget = View3DWidgets::replace(split3DWidget);
    statusBar();
    // F10 reaches the menus from the keyboard, as Alt and a title's letter does.
    connect(new QShortcut(Qt::Key_F10, this), &QShortcut::activated, this,
            [this] { menubar->setActiveAction(fileMenu->menuAction()); });
}

MainForm::~MainForm() = default;
