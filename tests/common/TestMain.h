#pragma once

#include <QObject>
#include <QString>

// Registers a Qt Test class so that the folder's single test executable runs it.
// Each test source ends with ORVEX_TEST(ClassName).
namespace orvextest {

using TestFactory = QObject *(*)();

int registerTest(const char *name, TestFactory factory);

// A folder inside the per-run temporary home; created on first use.
QString scratchDir(const QString &name);

} // namespace orvextest

#define ORVEX_TEST(Class)                                                                  \
    static const int orvexTestRegistration_##Class =                                       \
        orvextest::registerTest(#Class, []() -> QObject * { return new Class; });
