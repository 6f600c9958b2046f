/*
 * Holds the pointer to the prompt service in use and supplies answers that need no user. The
 * base-class bodies serve the calls a service may leave out: some forward to a simpler call that
 * it must implement, the others return a fixed answer. QzanDefaultPrompts implements the remaining
 * calls and is what current() yields while nothing is installed.
 */
#include "foundation/QzanPromptService.h"

namespace {

QzanPromptService *&installedPrompts()
{
    static QzanPromptService *service = nullptr;
    return service;
}

} // namespace

QzanPromptService::~QzanPromptService() = default;

QStringList QzanPromptService::openFileNames(QObject *parent, const QString &title, const QString &directory,
                                             const QString &filter)
{
    // Goes through the virtual openFileName, so a service that overrides only that one also
    // answers here. Its empty text for a cancel becomes an empty list, not a list with one empty
    // path.
    const QString path = openFileName(parent, title, directory, filter);
    return path.isEmpty() ? QStringList() : QStringList{path};
}

void QzanPromptService::document(QObject *parent, Severity severity, const QString &title, const QString &html)
{
    message(parent, severity, title, html);
}

int QzanPromptService::choice(QObject *, const QString &, const QString &, const QStringList &, int defaultIndex,
                              int)
{
    // The default button counts as pressed, not the box as closed, so escapeIndex plays no part.
    return defaultIndex;
}

QzanPromptService *QzanPromptService::current()
{
    static QzanDefaultPrompts defaults;
    return installedPrompts() ? installedPrompts() : &defaults;
}

QzanPromptService *QzanPromptService::install(QzanPromptService *service)
{
    QzanPromptService *previous = installedPrompts();
    installedPrompts() = service;
    return previous;
}

QString QzanPromptService::saveFileNameAndFilter(QObject *parent, const QString &title, const QString &path,
                                                const QString &filters, QString &selectedFilter)
{
    // Set before the name is asked for, so it changes even when the user cancels: "A (*.a);;B
    // (*.b)" gives "A (*.a)".
    selectedFilter = filters.section(QStringLiteral(";;"), 0, 0);
    return saveFileName(parent, title, path, filters);
}

QString QzanPromptService::existingDirectory(QObject *, const QString &, const QString &)
{
    return QString();
}

bool QzanPromptService::printSetup(QObject *, QPrinter *, const QString &)
{
    return false;
}

void QzanDefaultPrompts::message(QObject *, Severity, const QString &, const QString &) {}

QzanPromptService::Button QzanDefaultPrompts::question(QObject *, const QString &, const QString &, Buttons,
                                                       Button defaultButton)
{
    return defaultButton;
}

QString QzanDefaultPrompts::openFileName(QObject *, const QString &, const QString &, const QString &)
{
    // The same answer as a cancelled dialog, so callers take their cancel path.
    return QString();
}

QString QzanDefaultPrompts::saveFileName(QObject *, const QString &, const QString &, const QString &)
{
    return QString();
}

bool QzanDefaultPrompts::textInput(QObject *, const QString &, const QString &, QString &)
{
    // Accepted with the caller's text untouched, so what was passed in is the answer.
    return true;
}

bool QzanDefaultPrompts::numberInput(QObject *, const QString &, const QString &, double &, double, double, int)
{
    return true;
}

bool QzanDefaultPrompts::integerInput(QObject *, const QString &, const QString &, int &, int, int)
{
    return true;
}

QColor QzanDefaultPrompts::chooseColor(QObject *, const QColor &initial, const QString &)
{
    return initial;
}

bool QzanDefaultPrompts::chooseFont(QObject *, QFont &, const QString &)
{
    return true;
}
