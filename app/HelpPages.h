#pragma once

#include <QString>

class QWidget;

// The installed help page of the name: "<install root>Doc/html-orvex/<name>.htm", else the one
// under "doc-PROFESSIONAL".
QString helpPagePath(const QString &pageName);

// Opens the help page with the desktop's handler; a page missing from both folders, or one that no
// program on this machine can show, is named to the user. False when the page was not opened.
bool openHelpPage(const QString &pageName, QWidget *messageParent);
