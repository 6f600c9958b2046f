#pragma once

#include "mainwindow/MainForm.h"

// The window the main controller drives: the main form, whose close button asks the controller to
// exit and which opens a design file dropped on it. The window never closes by itself: the
// controller's exit command decides.
class OrvexMainWindow : public MainForm
{
    Q_OBJECT
public:
    // Passed on to the form unchanged.
    explicit OrvexMainWindow(QWidget *parent = nullptr, const char *name = nullptr, Qt::WindowFlags flags = {});
    ~OrvexMainWindow() override;

    // Most URLs of one drop that are looked at.
    static constexpr int MaxDroppedUrls = 32;

signals:
    // The user closed the window; the controller's exit command follows.
    void closeRequested();
    // The local path of the first file of a drop.
    void fileDropped(const QString &fileName);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};
