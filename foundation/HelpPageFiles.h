#pragma once

#include <QString>
#include <QStringList>

class QObject;

// The help page among the candidate files, in order of preference: the first that exists, else the
// last candidate.
QString installedHelpPage(const QStringList &candidates);

// Opens the installed help page with the desktop's handler. A page that is not installed, or that no
// program on this machine shows, is named in a box with the title; both are logged. False when the
// page was not opened.
bool openHelpPageFile(const QStringList &candidates, QObject *messageParent, const QString &title);
