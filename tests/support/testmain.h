#pragma once

#include <QObject>

#include <functional>
#include <vector>

// One test program per folder holds several Qt Test classes. Each class
// registers itself with ORVANTA_TEST(Class); the shared main runs them all
// and fails when any of them fails.
namespace testsupport {

using TestFactory = std::function<QObject *()>;
int registerTest(const char *name, TestFactory factory);

} // namespace testsupport

#define ORVANTA_TEST(Class)                                                                        \
    static const int Class##_registered =                                                          \
        ::testsupport::registerTest(#Class, [] { return static_cast<QObject *>(new Class); });
