#pragma once

#include "dbtools/CDownloadProgressDlg.h"

#include <QPointer>
#include <QString>
#include <QWidget>

// Shows what an online motor search or download is doing, one line per message, and asks for an
// abort when Cancel is pressed.
class CDownloadProgressController : public QWidget
{
    Q_OBJECT
public:
    CDownloadProgressController();
    ~CDownloadProgressController() override;

    // Creates the window with the parent on the first call; every call shows it.
    virtual void showDialog(QWidget *parent);
    virtual void hideDialog();

    // The window, null before the first showDialog.
    CDownloadProgressDlg *dialog() const { return m_dialog; }

signals:
    void abortRequested();

public slots:
    virtual void clearProgressDisplay();
    // Adds the text as a line of its own, as plain text.
    virtual void appendProgress(const QString &text);
    virtual void processingComplete();
    virtual void cancelClicked();

private:
    QPointer<CDownloadProgressDlg> m_dialog; // deleted here unless its parent went first
};
