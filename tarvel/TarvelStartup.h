#pragma once

#include <QStringList>

class MainScreen;
class QApplication;
class TarvelController;

// The start-up of the motor data editor between creating the application object and running its
// event loop: names, settings, the main window with its remembered geometry, the controller's
// connections, and the motor file named by the second argument. Returns the main window, which the
// caller deletes after the event loop.
MainScreen *startTarvel(TarvelController &controller, QApplication &application, const QStringList &arguments);
