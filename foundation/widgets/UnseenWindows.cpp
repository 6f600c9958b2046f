/*
 * Keeps a program whose windows are drawn into memory only from waiting for an answer that no one
 * can give. closeDialogsNoOneSees asks windowsAreSeen about the platform and installs an
 * application-wide event filter, which logs and rejects modal dialogs as they are shown.
 */
#include "foundation/widgets/UnseenWindows.h"

#include <QApplication>
#include <QDebug>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QProgressDialog>

namespace {

// The platforms that draw into memory only.
const char *const kUnseenPlatforms[] = {"offscreen", "minimal"};

// What the dialog says: a message box's text, or the texts of a form's labels.
QString dialogText(const QDialog &dialog)
{
    QStringList texts;
    if (const auto *box = qobject_cast<const QMessageBox *>(&dialog)) {
        texts << box->text() << box->informativeText();
    } else {
        for (const QLabel *label : dialog.findChildren<QLabel *>())
            texts << label->text();
    }
    // Drops empty texts, such as an unset informative text, so that join adds no stray spaces.
    texts.removeAll(QString());
    return texts.join(QLatin1Char(' '));
}

// Closes each modal dialog as it is shown, once its event loop runs.
class UnseenDialogCloser : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        auto *dialog = qobject_cast<QDialog *>(watched);
        if (dialog && dialog->isWindow() && dialog->isModal() && !qobject_cast<QProgressDialog *>(dialog)) {
            qWarning().noquote() << QStringLiteral("No window can be seen: \"%1\" is closed unanswered. %2")
                                        .arg(dialog->windowTitle(), dialogText(*dialog));
            // Queued because exec shows the dialog before it enters its event loop; a direct
            // reject would come too early to end that loop.
            QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
        }
        return false;
    }
};

} // namespace

bool windowsAreSeen()
{
    const QString platform = QGuiApplication::platformName();
    for (const char *unseen : kUnseenPlatforms) {
        if (platform == QLatin1String(unseen))
            return false;
    }
    return true;
}

void closeDialogsNoOneSees()
{
    // Needs the application object to exist already; as the filter's parent it also deletes it.
    if (QCoreApplication *application = QCoreApplication::instance(); application && !windowsAreSeen())
        application->installEventFilter(new UnseenDialogCloser(application));
}
