#pragma once

class QScreen;
class QScrollArea;
class QSize;
class QWidget;

// Windows that fit the screen they open on, down to a 1024 x 768 screen.

// Puts the form into a scroll area that takes its place in its parent's layout, so that a long form
// fits a small screen while the rest of the window (its buttons) stays in sight; the form scrolls up
// and down, the area as wide as it and a scroll bar. Returns the area.
QScrollArea *scrollInPlace(QWidget *form);

// The room the screen has for a window, its frame and title bar set aside unless it has none (a
// frameless window, or any window where no one sees it).
QSize windowRoom(const QScreen &screen, bool framed);

// Bounds the window's size, and a minimum size set on it, to the room its screen has for windows, and
// moves it so that it lies there whole, frame and all. A minimum its layout needs is kept: a form too
// large for the screen scrolls in place (scrollInPlace) rather than being squeezed.
void fitToScreen(QWidget *window);
// For the life of the application, every window (a main window, a dialog, a tool window) is fitted
// to its screen as it is shown. Each program calls it right after making its application object.
void fitEveryWindowToItsScreen();
