#pragma once

#include <QApplication>

class COrvexController;

// The application object of orvex: holds the main controller for its whole life, through which the
// windows and dialogs find it, and opens the design files the operating system hands to the program.
class COrvexApplication : public QApplication
{
    Q_OBJECT
public:
    // argc must outlive the application; the controller is not owned.
    COrvexApplication(int &argc, char **argv, COrvexController *controller);
    ~COrvexApplication() override;

    COrvexController *controller() const { return m_controller; }
    // The controller of the running application; null when the application is no COrvexApplication.
    static COrvexController *runningController();

protected:
    // A file-open event opens the file as a dropped design; every other event goes to QApplication.
    bool event(QEvent *event) override;

private:
    COrvexController *m_controller;
};
