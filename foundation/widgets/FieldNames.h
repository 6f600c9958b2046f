#pragma once

class QWidget;

// The names of a window's input fields as the user reads them, which refusals (nameOfField) and
// screen readers give.

// Whether the widget is an input field: an edit, a combo box, a spin box, a slider or dial, or a text
// edit that takes text; not one inside another input (a spin box's edit) nor a cell of a table.
bool isInputField(const QWidget *widget);

// Names each input field of the window that has neither an accessible name nor a buddy label by the
// label beside it: the nearest label to its left in its row of a grid, its label in a form, or the
// label before it in its box, looked for in the layouts around it and around its containers. The
// field becomes the label's buddy; one beside a label that already names another field (a unit box,
// a slider) takes the label's name with its role as its accessible name.
void nameFieldsByTheirLabels(QWidget *window);

// For the life of the application, every window's fields are named as the window is shown
// (nameFieldsByTheirLabels). Each program calls it right after making its application object.
void nameFieldsOfEveryWindow();
