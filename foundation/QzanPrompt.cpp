/*
 * Keeps one process-wide prompt pointer and the logging prompt that stands in while it is null.
 * current() reads the pointer at each call, so an install takes effect for the next caller that
 * asks. install() hands back the earlier pointer so that a caller can put it back later.
 */
#include "foundation/QzanPrompt.h"

#include <QDebug>

namespace {

// Logs every prompt; a question is answered with its last button (Cancel or No where offered).
class HeadlessPrompt : public QzanPrompt
{
public:
    int information(QWidget *, const QString &title, const QString &text) override
    {
        qInfo().noquote() << title << ":" << text;
        return QzanPromptButton::Ok;
    }

    int question(QWidget *, const QString &title, const QString &text, int button0, int button1,
                 int button2) override
    {
        qInfo().noquote() << title << ":" << text;
        // Tried from the last slot to the first, skipping empty ones: Yes, No, NoButton answers
        // No.
        for (int button : {button2, button1, button0}) {
            if (button != QzanPromptButton::NoButton)
                return button;
        }
        return QzanPromptButton::NoButton;
    }
};

HeadlessPrompt &headlessPrompt()
{
    static HeadlessPrompt prompt;
    return prompt;
}

QzanPrompt *&installedPrompt()
{
    static QzanPrompt *prompt = nullptr;
    return prompt;
}

} // namespace

QzanPrompt::~QzanPrompt() = default;

QzanPrompt &QzanPrompt::current()
{
    QzanPrompt *prompt = installedPrompt();
    return prompt ? *prompt : headlessPrompt();
}

QzanPrompt *QzanPrompt::install(QzanPrompt *prompt)
{
    QzanPrompt *previous = installedPrompt();
    installedPrompt() = prompt;
    return previous;
}
