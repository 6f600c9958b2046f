#pragma once

// Qt's offscreen and minimal platforms draw windows into memory only: there no one sees a window, and
// a modal dialog would wait for ever for an answer no one can give.

// Whether the program's windows are shown where someone can see them: false on the offscreen and
// minimal platforms.
bool windowsAreSeen();

// For the life of the application, where windows are not seen, each modal dialog shown (a message, a
// question, a file dialog, a form) is written to the log with its title and text and closed as its
// close box closes it, so that the program goes on with that answer; a progress window goes on.
// Where windows are seen it does nothing. Each program calls it right after making its application
// object.
void closeDialogsNoOneSees();
