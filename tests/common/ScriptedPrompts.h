#pragma once

#include "foundation/QzanPromptService.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

// A prompt service with scripted answers, current for its lifetime. Every call is recorded; each
// call but a message takes the next queued answer, or is cancelled when none is queued.
class ScriptedPrompts : public QzanPromptService
{
public:
    struct Call
    {
        QString kind; // "message", "question", "choice", "openFileName", "openFileNames", "saveFileName",
                      // "existingDirectory", "textInput", "numberInput", "integerInput", "chooseColor", "chooseFont",
                      // "printSetup"
        QObject *parent;
        QString title;
        QString text;    // message text, input label, directory or path
        QVariant initial; // the given value, colour or font
        bool document = false; // a message the program composed as a rich-text document
    };

    ScriptedPrompts();
    ~ScriptedPrompts() override;

    ScriptedPrompts(const ScriptedPrompts &) = delete;
    ScriptedPrompts &operator=(const ScriptedPrompts &) = delete;

    // Queues the next answer: a Button for a question, a QString for a file or folder name or text (for a save
    // dialog with filters also a QStringList of the name and the chosen filter), a double or int for
    // a number, a QColor or a QFont; for a print dialog the path of the PDF file the printer then writes.
    void answer(const QVariant &value) { m_answers.append(value); }
    // Queues a cancel.
    void cancel() { m_answers.append(QVariant()); }
    // Runs the step once, at the next call that takes an answer, before the answer is given: what
    // another window or program does while that question is open.
    void whileAsking(const std::function<void()> &step) { m_whileAsking = step; }

    const QList<Call> &calls() const { return m_calls; }
    // The texts of the calls of one kind, and the titles of all calls, in order.
    QStringList texts(const QString &kind) const;
    QStringList titles() const;
    // The texts of the messages of one severity, in order.
    QStringList messageTexts(Severity severity) const;
    int pendingAnswers() const { return m_answers.size(); }

    void message(QObject *parent, Severity severity, const QString &title, const QString &text) override;
    // Recorded as a message with the document mark.
    void document(QObject *parent, Severity severity, const QString &title, const QString &html) override;
    Button question(QObject *parent, const QString &title, const QString &text, Buttons buttons,
                    Button defaultButton) override;
    // Takes an int answer, the index of the button; a cancel chooses escapeIndex. Kind "choice",
    // the button texts as the initial value.
    int choice(QObject *parent, const QString &title, const QString &text, const QStringList &buttons,
               int defaultIndex, int escapeIndex) override;
    QString openFileName(QObject *parent, const QString &title, const QString &directory,
                         const QString &filter) override;
    QString saveFileName(QObject *parent, const QString &title, const QString &path,
                         const QString &filter) override;
    // Takes a QStringList answer.
    QStringList openFileNames(QObject *parent, const QString &title, const QString &directory,
                              const QString &filter) override;
    QString saveFileNameAndFilter(QObject *parent, const QString &title, const QString &path, const QString &filters,
                                  QString &selectedFilter) override;
    QString existingDirectory(QObject *parent, const QString &title, const QString &directory) override;
    bool textInput(QObject *parent, const QString &title, const QString &label, QString &text) override;
    bool numberInput(QObject *parent, const QString &title, const QString &label, double &value, double minimum,
                     double maximum, int decimals) override;
    bool integerInput(QObject *parent, const QString &title, const QString &label, int &value, int minimum,
                      int maximum) override;
    QColor chooseColor(QObject *parent, const QColor &initial, const QString &title) override;
    bool chooseFont(QObject *parent, QFont &font, const QString &title) override;
    // Takes a QString answer: the printer is set to write a PDF file of that path.
    bool printSetup(QObject *parent, QPrinter *printer, const QString &title) override;

private:
    QVariant take(const QString &kind, QObject *parent, const QString &title, const QString &text,
                  const QVariant &initial);

    QList<QVariant> m_answers;
    QList<Call> m_calls;
    std::function<void()> m_whileAsking;
    QzanPromptService *m_previous;
};
