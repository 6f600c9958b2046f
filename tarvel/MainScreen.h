#pragma once

#include "ui_MainScreen.h"

#include <QMainWindow>

// The main window of the motor data editor: a passive form whose widgets and actions the
// controller reaches as public members. It accepts dropped files and reports the first local one.
class MainScreen : public QMainWindow, public Ui::MainScreen_gui
{
    Q_OBJECT
public:
    // The name is not used: the window's object name is the form's.
    explicit MainScreen(QWidget *parent = nullptr, const char *name = nullptr,
                        Qt::WindowFlags flags = Qt::WindowFlags());

    // At most this many dropped addresses are looked at.
    static constexpr int kMaxDroppedUrls = 32;

signals:
    // The absolute path of the first local file of a drop.
    void fileDropped(const QString &path);

public slots:
    virtual void languageChange();

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};
