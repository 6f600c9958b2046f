#pragma once

class QScrollArea;
class QWidget;

// Windows that fit the screen they open on, down to a 1024 x 768 screen.

// Puts the form into a scroll area that takes its place in its parent's layout, so that a long form
// fits a small screen while the rest of the window (its buttons) stays in sight. Returns the area.
QScrollArea *scrollInPlace(QWidget *form);

// Bounds the window's minimum size and its size to the room its screen has for windows.
void fitToScreen(QWidget *window);
// The same each time the window is shown, on the screen it is shown on.
void fitToScreenWhenShown(QWidget *window);
