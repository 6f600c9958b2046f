#pragma once

#include <QString>

class QWidget;

// Buttons of prompts; the values are those of the message box's standard buttons.
namespace QzanPromptButton {
enum : int { NoButton = 0, Ok = 0x00000400, Yes = 0x00004000, No = 0x00010000, Cancel = 0x00400000 };
}

// The one way model and controller code tells or asks the user something. The program installs a
// prompt that shows message boxes; until then, and in headless runs, the built-in prompt logs the
// text and gives the most cautious answer, so nothing ever blocks.
class QzanPrompt
{
public:
    virtual ~QzanPrompt();

    // An information box with an Ok button; returns the button pressed.
    virtual int information(QWidget *parent, const QString &title, const QString &text) = 0;
    // A question box offering up to three buttons (NoButton for none); returns the button pressed.
    virtual int question(QWidget *parent, const QString &title, const QString &text, int button0, int button1,
                         int button2) = 0;

    // The installed prompt, or the built-in headless one.
    static QzanPrompt &current();
    // Makes prompt (not owned) the current one and returns the one it replaces; null restores the
    // built-in prompt.
    static QzanPrompt *install(QzanPrompt *prompt);
};
