#pragma once

#include <QApplication>

class TarvelController;

// The application object of the motor data editor. Keeps the controller, which main owns, and hands
// files that the system asks to open to it.
class TarvelApp : public QApplication
{
    Q_OBJECT
public:
    TarvelApp(int &argc, char **argv, TarvelController *controller);

    bool event(QEvent *event) override;

private:
    TarvelController *m_controller;
};
