#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// The smallest screen the programs are made for, 1024 x 768 pixels: an X server of that size (Xvfb)
// of the test's own, on which a probe class of the test executable runs in a child process.
namespace orvextest {

constexpr QSize kSmallScreen(1024, 768);

// Runs the probe class (ORVEX_TEST_PROBE) on an X server of its own with one 1024 x 768 screen and
// fails the current test unless every function of it passed there. Without Xvfb the test is skipped,
// or fails under CI.
void verifyOnASmallScreen(const char *probe, const char *file = __builtin_FILE(), int line = __builtin_LINE());

// Whether the screen the probe runs on is the small screen.
bool onTheSmallScreen();

// Checks the shown window as a user meets it on the screen: its frame lies within the screen's room,
// its size leaves no part of its form squeezed below the least size its layout needs, and every
// button outside a scrolling area lies inside it. Leaves a screenshot "<name>.png" in the
// "small-screen" folder beside the test program.
void verifyWindowFitsItsScreen(QWidget &window, const QString &name, const char *file = __builtin_FILE(),
                               int line = __builtin_LINE());

// Runs the command and checks each window it opens as it is shown (verifyWindowFitsItsScreen, named
// "<name>" and "<name>-2", "-3" after it), then closes it; the first windows instead get their button
// of the name in nextButtons clicked, which opens the next. Waits, events running, until as many
// windows as expected came (a fail-safe ends a hang) and returns their titles in order.
QStringList windowsOfCommand(const std::function<void()> &command, const QString &name, const QStringList &nextButtons,
                             int expected);

} // namespace orvextest
