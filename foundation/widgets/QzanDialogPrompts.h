#pragma once

#include "foundation/QzanPromptService.h"

#include <QSize>

// The prompt service of the running program: asks the user with Qt's standard dialogs.
class QzanDialogPrompts : public QzanPromptService
{
public:
    // A message box fits the room of a screen of that size; by default of the screen it is on.
    explicit QzanDialogPrompts(const QSize &room = QSize());

    void message(QObject *parent, Severity severity, const QString &title, const QString &text) override;
    void document(QObject *parent, Severity severity, const QString &title, const QString &html) override;
    int choice(QObject *parent, const QString &title, const QString &text, const QStringList &buttons,
               int defaultIndex, int escapeIndex) override;
    Button question(QObject *parent, const QString &title, const QString &text, Buttons buttons,
                    Button defaultButton) override;
    QString openFileName(QObject *parent, const QString &title, const QString &directory,
                         const QString &filter) override;
    QString saveFileName(QObject *parent, const QString &title, const QString &path,
                         const QString &filter) override;
    QStringList openFileNames(QObject *parent, const QString &title, const QString &directory,
                              const QString &filter) override;
    QString saveFileNameAndFilter(QObject *parent, const QString &title, const QString &path, const QString &filters,
                                  QString &selectedFilter) override;
    QString existingDirectory(QObject *parent, const QString &title, const QString &directory) override;
    bool textInput(QObject *parent, const QString &title, const QString &label, QString &text) override;
    // The number inputs read their text as every number field does (NumberPromptDialog).
    bool numberInput(QObject *parent, const QString &title, const QString &label, double &value, double minimum,
                     double maximum, int decimals) override;
    bool integerInput(QObject *parent, const QString &title, const QString &label, int &value, int minimum,
                      int maximum) override;
    // Qt's own colour dialog, not the platform's.
    QColor chooseColor(QObject *parent, const QColor &initial, const QString &title) override;
    bool chooseFont(QObject *parent, QFont &font, const QString &title) override;
    // Qt's print dialog on the printer.
    bool printSetup(QObject *parent, QPrinter *printer, const QString &title) override;

private:
    QSize m_room;
};
