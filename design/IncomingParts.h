#pragma once

#include <QString>

class QWidget;

// Parts on their way into the design (pasted from the clipboard, read from a sub-assembly's file)
// that the design does not take: a warning box whose first line says what was not taken and whose
// rest gives the reason as the reader or the checks gave it ("Error: 1015 Elements are nested deeper
// than 4000 levels.").
void refuseIncomingParts(QWidget *parent, const QString &title, const QString &notTaken, const QString &reason);
