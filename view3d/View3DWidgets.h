#pragma once

class QWidget;

// The 3-D views of the main window. The OpenGL widget is made only here, so no other file includes
// VTK. With the environment variable ORVEX_NO_3D_VIEW set (to anything but "0"), plain widgets
// stand in their place, so the window runs where no OpenGL is available.
namespace View3DWidgets {

extern const char *const DisableVariable;

bool isEnabled();

// Makes the OpenGL format of the 3-D views the default of every OpenGL surface: a core profile of
// version 3.3 with multisampling. Called before the application object exists.
void setDefaultFormat();

// A new VTK OpenGL widget without parent.
QWidget *create();

// Puts a new 3-D widget in the place of the given widget (in its splitter or layout), with its
// object name, minimum size, size policy and status tip, deletes the given widget and returns the
// new one. Returns the given widget unchanged when the 3-D views are disabled.
QWidget *replace(QWidget *placeholder);

} // namespace View3DWidgets
