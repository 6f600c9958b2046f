#pragma once

// What the files of COrvexController share.

#include "foundation/QzanPromptService.h"

#include <QCoreApplication>
#include <QString>

class CRocketDesignController;
class QWidget;

// A text of the controller, translated in its context.
inline QString translated(const char *text)
{
    return QCoreApplication::translate("COrvexController", text);
}

// The commands that change global data wait until no component is edited: true, with the text shown,
// while one is.
bool refusedWhileEditing(CRocketDesignController *design, QWidget *window, QzanPromptService::Severity severity,
                         const char *text);
