#pragma once

#include <QColor>
#include <QFlags>
#include <QFont>
#include <QString>
#include <QStringList>

class QObject;
class QPrinter;

// Every message box, question, file, input, colour and font dialog that program code opens goes
// through the current prompt service, so that a headless run never blocks and tests script the
// answers. The program installs the dialog implementation; until then the current service is one
// that answers at once with the given defaults.
class QzanPromptService
{
public:
    enum Severity { Information, Warning, Critical };

    enum Button {
        NoButton = 0x00,
        Ok = 0x01,
        Cancel = 0x02,
        Yes = 0x04,
        No = 0x08,
        Save = 0x10,
        Discard = 0x20,
    };
    Q_DECLARE_FLAGS(Buttons, Button)

    virtual ~QzanPromptService();

    // The parent of every call is the widget the dialog belongs to, or null. The text of a message,
    // question or choice is shown as plain text, whatever it holds.
    virtual void message(QObject *parent, Severity severity, const QString &title, const QString &text) = 0;
    // A message the program composed as a rich-text document, every name and text from a file or a
    // server in it escaped. By default the message of that text.
    virtual void document(QObject *parent, Severity severity, const QString &title, const QString &html);
    // The button chosen; Cancel (or defaultButton when Cancel is not offered) when the box is closed.
    virtual Button question(QObject *parent, const QString &title, const QString &text, Buttons buttons,
                            Button defaultButton) = 0;
    // The chosen path, or an empty text when cancelled.
    virtual QString openFileName(QObject *parent, const QString &title, const QString &directory,
                                 const QString &filter) = 0;
    virtual QString saveFileName(QObject *parent, const QString &title, const QString &path,
                                 const QString &filter) = 0;
    // The chosen paths, in the order given, or none when cancelled. By default one path of
    // openFileName.
    virtual QStringList openFileNames(QObject *parent, const QString &title, const QString &directory,
                                      const QString &filter);
    // As saveFileName; selectedFilter becomes the one of the ";;"-separated filters the user chose.
    // By default that is the first one.
    virtual QString saveFileNameAndFilter(QObject *parent, const QString &title, const QString &path,
                                          const QString &filters, QString &selectedFilter);
    // A question with buttons of the given texts: the index of the button chosen, escapeIndex when
    // the box is closed. By default defaultIndex.
    virtual int choice(QObject *parent, const QString &title, const QString &text, const QStringList &buttons,
                       int defaultIndex, int escapeIndex);
    // The chosen folder, or an empty text when cancelled; by default no folder is chosen.
    virtual QString existingDirectory(QObject *parent, const QString &title, const QString &directory);
    // True when accepted; the value then holds the answer, otherwise it is unchanged.
    virtual bool textInput(QObject *parent, const QString &title, const QString &label, QString &text) = 0;
    virtual bool numberInput(QObject *parent, const QString &title, const QString &label, double &value,
                             double minimum, double maximum, int decimals) = 0;
    virtual bool integerInput(QObject *parent, const QString &title, const QString &label, int &value,
                              int minimum, int maximum) = 0;
    // The chosen colour, or an invalid colour when cancelled.
    virtual QColor chooseColor(QObject *parent, const QColor &initial, const QString &title) = 0;
    virtual bool chooseFont(QObject *parent, QFont &font, const QString &title) = 0;
    // Lets the user choose the printer and its settings for the caller's printer; true when accepted
    // (the printer then holds the choices), false when cancelled. By default nothing is chosen.
    virtual bool printSetup(QObject *parent, QPrinter *printer, const QString &title);

    // The service in use: the installed one, or the default one.
    static QzanPromptService *current();
    // Makes service current (null: the default one) and returns the one it replaces.
    // The caller keeps ownership.
    static QzanPromptService *install(QzanPromptService *service);
};

Q_DECLARE_OPERATORS_FOR_FLAGS(QzanPromptService::Buttons)

// Answers without asking anyone: messages are dropped, a question gets its default button,
// inputs, colours and fonts are accepted as given, and no file is chosen.
class QzanDefaultPrompts : public QzanPromptService
{
public:
    void message(QObject *parent, Severity severity, const QString &title, const QString &text) override;
    Button question(QObject *parent, const QString &title, const QString &text, Buttons buttons,
                    Button defaultButton) override;
    QString openFileName(QObject *parent, const QString &title, const QString &directory,
                         const QString &filter) override;
    QString saveFileName(QObject *parent, const QString &title, const QString &path,
                         const QString &filter) override;
    bool textInput(QObject *parent, const QString &title, const QString &label, QString &text) override;
    bool numberInput(QObject *parent, const QString &title, const QString &label, double &value, double minimum,
                     double maximum, int decimals) override;
    bool integerInput(QObject *parent, const QString &title, const QString &label, int &value, int minimum,
                      int maximum) override;
    QColor chooseColor(QObject *parent, const QColor &initial, const QString &title) override;
    bool chooseFont(QObject *parent, QFont &font, const QString &title) override;
};
