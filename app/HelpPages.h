#pragma once

#include <QString>

// Opens the installed help page of the name ("<install root>Doc/html-orvex/<name>.htm", else under
// "doc-PROFESSIONAL") with the desktop's handler; a page missing from both folders is not
// opened. A page that is not opened is only logged; false then.
bool openHelpPage(const QString &pageName);
