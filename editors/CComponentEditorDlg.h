#pragma once

#include <QDialog>

// Base of every component editor dialog. The dialog never closes itself: OK, Cancel, Escape and the
// window's close button only ask its controller, which closes it with done() once it has decided.
// (close() would ask again, as the close button does.)
class CComponentEditorDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CComponentEditorDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

signals:
    void acceptRequested();
    void rejectRequested();

public slots:
    // Emits acceptRequested(); the dialog stays open and keeps its result.
    void accept() override;
    // Emits rejectRequested(); the dialog stays open and keeps its result.
    void reject() override;
};
