/*
 * Drives a progress window that is created on demand, written to line by line and hidden rather
 * than destroyed between uses. Until showDialog has run, the other calls that touch the window do
 * nothing. Cancel only emits abortRequested; stopping the work is left to the receiver.
 */
#include "dbtools/CDownloadProgressController.h"

#include "foundation/ShownText.h"

#include <QDebug>

CDownloadProgressController::CDownloadProgressController() = default;

CDownloadProgressController::~CDownloadProgressController()
{
    delete m_dialog;
}

void CDownloadProgressController::showDialog(QWidget *parent)
{
    if (!m_dialog) {
        m_dialog = new CDownloadProgressDlg(parent);
        // Nothing else is used while an exchange runs.
        m_dialog->setWindowModality(Qt::ApplicationModal);
        // Connected at creation, so showing the window again does not add a second abort per
        // click.
        connect(m_dialog->cancelButton, &QPushButton::clicked, this, &CDownloadProgressController::cancelClicked);
    }
    // show() returns at once, so the caller can go on with its exchange.
    m_dialog->show();
}

void CDownloadProgressController::hideDialog()
{
    if (m_dialog)
        m_dialog->hide();
}

void CDownloadProgressController::clearProgressDisplay()
{
    if (m_dialog)
        m_dialog->progressEdit->clear();
}

void CDownloadProgressController::appendProgress(const QString &text)
{
    if (!m_dialog)
        return;
    QTextEdit *edit = m_dialog->progressEdit;
    // A separate cursor at the end of the document, so text the user has selected is not
    // overwritten.
    QTextCursor end(edit->document());
    end.movePosition(QTextCursor::End);
    // The first message needs no new block; otherwise the log would start with an empty line.
    if (!edit->document()->isEmpty())
        end.insertBlock();
    end.insertText(shownText(text, TextKind::Plain, ShownLength::Line));
    // Scrolls the view to the newest line.
    edit->moveCursor(QTextCursor::End);
}

void CDownloadProgressController::processingComplete() {}

void CDownloadProgressController::cancelClicked()
{
    qDebug() << "CDownloadProgressController::cancelClicked()";
    emit abortRequested();
}
