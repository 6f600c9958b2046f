#pragma once

#include <QObject>

// What a program's application object sets up (the C library's numbers, the names of the fields of
// every window shown, the editors of the numbers in views' cells, the dialogs no one sees, the
// windows' room on their screen, the buttons' underlined letters), seen from inside it: a probe that runs in a child
// process of the test executable, which makes the program's application object in place of its own
// (ORVEX_TEST_APPLICATION), under a German language setting.
class ApplicationObjectProbe : public QObject
{
    Q_OBJECT
private slots:
    // The C library writes numbers in C, and keeps the rest of the language setting.
    void theCLibraryWritesNumbersInC();
    // A window shown names its fields by the labels beside them.
    void aShownWindowNamesItsFields();
    // A table's cell holding a number takes "1.5" typed into it as 1.5 (Qt's spin box reads 15 there).
    void aTableCellTakesNumbersAsWritten();
    // Where no window can be seen (the probe runs offscreen), a modal question is written to the log
    // and closed unanswered, so that the program goes on.
    void aQuestionNoOneSeesIsLoggedAndClosed();
    // A window larger than its screen, placed past its edge, opens on it whole.
    void aShownWindowFitsItsScreen();
    // A button's underlined letter presses it, also where its form gave it a shortcut of its own.
    void anUnderlinedLetterPressesItsButton();
};

namespace orvextest {

// Runs the probe under the application object registered with the name; fails the current test unless
// it passed there. Where the language's data is missing the test is skipped, or fails under CI.
void verifyApplicationObject(const char *application, const char *file = __builtin_FILE(),
                             int line = __builtin_LINE());

} // namespace orvextest
