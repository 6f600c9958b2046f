/*
 * Stands in for the dialogs a program would open, so that a test can decide their results in
 * advance. The prompts that need a result go through take(), which records the call, runs a
 * pending step and hands out the next queued answer; the caller then turns it into its own return
 * type. An invalid QVariant stands for a cancel throughout, whether it was queued or the queue was
 * empty. Messages are only recorded and use up no answer.
 */
#include "ScriptedPrompts.h"

#include <QPrinter>

// install() hands back the service that was current before, and the destructor puts it back.
// Objects whose lifetimes overlap must therefore end in reverse order, or a destroyed one becomes
// current again.
ScriptedPrompts::ScriptedPrompts()
    : m_previous(QzanPromptService::install(this))
{
}

ScriptedPrompts::~ScriptedPrompts()
{
    QzanPromptService::install(m_previous);
}

QVariant ScriptedPrompts::take(const QString &kind, QObject *parent, const QString &title, const QString &text,
                               const QVariant &initial)
{
    // Recorded before the step runs, so the step already finds this call in calls().
    m_calls.append(Call{kind, parent, title, text, initial});
    if (m_whileAsking) {
        // Moved out and cleared before it runs: a prompt opened by the step itself then does not
        // run it again, and the step may set a successor.
        const std::function<void()> step = std::move(m_whileAsking);
        m_whileAsking = nullptr;
        step();
    }
    // Read after the step, so an answer the step queues can still serve this prompt, while a
    // prompt nested in the step takes its answer first.
    return m_answers.isEmpty() ? QVariant() : m_answers.takeFirst();
}

void ScriptedPrompts::message(QObject *parent, Severity severity, const QString &title, const QString &text)
{
    // The severity travels in the initial value as an int, where messageTexts() looks for it.
    m_calls.append(Call{QStringLiteral("message"), parent, title, text, int(severity)});
}

void ScriptedPrompts::document(QObject *parent, Severity severity, const QString &title, const QString &html)
{
    m_calls.append(Call{QStringLiteral("message"), parent, title, html, int(severity), true});
}

QStringList ScriptedPrompts::texts(const QString &kind) const
{
    QStringList texts;
    for (const Call &call : m_calls)
        if (call.kind == kind)
            texts << call.text;
    return texts;
}

QStringList ScriptedPrompts::messageTexts(Severity severity) const
{
    QStringList texts;
    // The kind is tested first because other kinds keep unrelated values in initial, such as a
    // question's default button.
    for (const Call &call : m_calls)
        if (call.kind == QLatin1String("message") && call.initial.toInt() == severity)
            texts << call.text;
    return texts;
}

QStringList ScriptedPrompts::titles() const
{
    QStringList titles;
    for (const Call &call : m_calls)
        titles << call.title;
    return titles;
}

QzanPromptService::Button ScriptedPrompts::question(QObject *parent, const QString &title, const QString &text,
                                                    Buttons, Button defaultButton)
{
    const QVariant answer = take(QStringLiteral("question"), parent, title, text, int(defaultButton));
    // The offered buttons are not consulted: a cancel gives Cancel even where the question has no
    // such button.
    return answer.isValid() ? static_cast<Button>(answer.toInt()) : Cancel;
}

int ScriptedPrompts::choice(QObject *parent, const QString &title, const QString &text, const QStringList &buttons,
                            int, int escapeIndex)
{
    const QVariant answer = take(QStringLiteral("choice"), parent, title, text, buttons);
    return answer.isValid() ? answer.toInt() : escapeIndex;
}

QString ScriptedPrompts::openFileName(QObject *parent, const QString &title, const QString &directory,
                                      const QString &filter)
{
    // An invalid answer converts to an empty string, which is how a cancel reaches the caller.
    return take(QStringLiteral("openFileName"), parent, title, directory, filter).toString();
}

QStringList ScriptedPrompts::openFileNames(QObject *parent, const QString &title, const QString &directory,
                                           const QString &filter)
{
    return take(QStringLiteral("openFileNames"), parent, title, directory, filter).toStringList();
}

QString ScriptedPrompts::existingDirectory(QObject *parent, const QString &title, const QString &directory)
{
    return take(QStringLiteral("existingDirectory"), parent, title, directory, QVariant()).toString();
}

QString ScriptedPrompts::saveFileName(QObject *parent, const QString &title, const QString &path,
                                      const QString &filter)
{
    return take(QStringLiteral("saveFileName"), parent, title, path, filter).toString();
}

QString ScriptedPrompts::saveFileNameAndFilter(QObject *parent, const QString &title, const QString &path,
                                              const QString &filters, QString &selectedFilter)
{
    const QVariant answer = take(QStringLiteral("saveFileName"), parent, title, path, filters);
    // A plain string becomes a list of one, a cancel an empty list.
    const QStringList parts = answer.toStringList();
    // With the filters "A (*.a);;B (*.b)" and only a name as the answer, the first filter, "A
    // (*.a)", is reported. A cancel sets it too, although the returned name is empty.
    selectedFilter = parts.size() > 1 ? parts.at(1) : filters.section(QStringLiteral(";;"), 0, 0);
    return parts.value(0);
}

bool ScriptedPrompts::textInput(QObject *parent, const QString &title, const QString &label, QString &text)
{
    const QVariant answer = take(QStringLiteral("textInput"), parent, title, label, text);
    // An empty string that was queued is still a valid answer and is accepted; only a cancel
    // leaves the text as it was.
    if (answer.isValid())
        text = answer.toString();
    return answer.isValid();
}

bool ScriptedPrompts::numberInput(QObject *parent, const QString &title, const QString &label, double &value,
                                  double, double, int)
{
    // The limits and decimals are not applied: with a range of 0 to 10, a queued 25 reaches the
    // caller as 25.
    const QVariant answer = take(QStringLiteral("numberInput"), parent, title, label, value);
    if (answer.isValid())
        value = answer.toDouble();
    return answer.isValid();
}

bool ScriptedPrompts::integerInput(QObject *parent, const QString &title, const QString &label, int &value, int,
                                   int)
{
    const QVariant answer = take(QStringLiteral("integerInput"), parent, title, label, value);
    if (answer.isValid())
        value = answer.toInt();
    return answer.isValid();
}

QColor ScriptedPrompts::chooseColor(QObject *parent, const QColor &initial, const QString &title)
{
    const QVariant answer = take(QStringLiteral("chooseColor"), parent, title, QString(), initial);
    // A cancel gives an invalid QColor, not the initial colour.
    return answer.isValid() ? answer.value<QColor>() : QColor();
}

bool ScriptedPrompts::chooseFont(QObject *parent, QFont &font, const QString &title)
{
    const QVariant answer = take(QStringLiteral("chooseFont"), parent, title, QString(), font);
    if (answer.isValid())
        font = answer.value<QFont>();
    return answer.isValid();
}

bool ScriptedPrompts::printSetup(QObject *parent, QPrinter *printer, const QString &title)
{
    const QVariant answer = take(QStringLiteral("printSetup"), parent, title, QString(), QVariant());
    // The answer is already used up here, even if there is no printer to set.
    if (!answer.isValid() || !printer)
        return false;
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(answer.toString());
    return true;
}
