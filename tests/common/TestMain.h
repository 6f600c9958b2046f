#pragma once

#include <QObject>
#include <QString>

class QApplication;

// Registers a Qt Test class so that the folder's single test executable runs it.
// Each test source ends with ORVEX_TEST(ClassName).
namespace orvextest {

using TestFactory = QObject *(*)();

int registerTest(const char *name, TestFactory factory);
// A class the executable runs only when --class names it: a probe that a test runs in a child process
// to read its result (e.g. a test of a test helper that must fail).
int registerProbe(const char *name, TestFactory factory);

// A program's application object, which the executable makes in place of its own QApplication when it
// is started with --application and the name: a probe then sees what that object sets up.
using ApplicationFactory = QApplication *(*)(int &argc, char **argv);
int registerApplication(const char *name, ApplicationFactory factory);

// A function the executable runs once before its first test (e.g. to fill the part factory).
int registerSetUp(void (*setUp)());

// A folder inside the per-run temporary home; created on first use.
QString scratchDir(const QString &name);

// The leak sanitizer's suppressions of the tests: leaks of system libraries and Qt's platform
// plugins that are not ours to fix, one "leak:" line each.
const char *leakSuppressions();

} // namespace orvextest

#define ORVEX_TEST(Class)                                                                  \
    static const int orvexTestRegistration_##Class =                                       \
        orvextest::registerTest(#Class, []() -> QObject * { return new Class; });

#define ORVEX_TEST_PROBE(Class)                                                            \
    static const int orvexTestProbe_##Class =                                              \
        orvextest::registerProbe(#Class, []() -> QObject * { return new Class; });

// Registers a program's application class, made with (argc, argv, no controller), for --application.
#define ORVEX_TEST_APPLICATION(Class)                                                      \
    static const int orvexTestApplication_##Class = orvextest::registerApplication(        \
        #Class, [](int &argc, char **argv) -> QApplication * { return new Class(argc, argv, nullptr); });

// Runs the function once at the start of the folder's test executable.
#define ORVEX_TEST_SETUP(function)                                                         \
    static const int orvexTestSetUp_##function = orvextest::registerSetUp(&function);
