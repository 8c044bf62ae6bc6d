#include "testmain.h"

#include "data/errorreport.h"
#include "platform/desktop/desktop.h"

#include <QApplication>
#include <QTest>

#include <cstring>
#include <memory>

namespace testsupport {

namespace {
struct Entry
{
    const char *name;
    TestFactory factory;
};

std::vector<Entry> &registry()
{
    static std::vector<Entry> entries;
    return entries;
}
} // namespace

int registerTest(const char *name, TestFactory factory)
{
    registry().push_back({name, std::move(factory)});
    return static_cast<int>(registry().size());
}

} // namespace testsupport

// Runs every registered class. "-class Name" limits the run to one class;
// the other arguments go to Qt Test.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvanta"));
    // As the program's screen layer does, failures the data layer hands up
    // show their box, so tests see them through the scripted desktop.
    data::setErrorReporter([](const platform::DbError &error, data::ErrorSign sign) {
        namespace desktop = platform::desktop;
        if (sign == data::ErrorSign::Information)
            desktop::message(desktop::informationErrorText(error.number(), error.description()),
                             desktop::programTitle(), platform::MsgIcon::Information);
        else
            desktop::showInformationError(error.number(), error.description());
    });

    QStringList args;
    QString only;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "-class") == 0 && i + 1 < argc) {
            only = QString::fromLocal8Bit(argv[++i]);
            continue;
        }
        args << QString::fromLocal8Bit(argv[i]);
    }

    int failures = 0;
    for (const auto &entry : testsupport::registry()) {
        if (!only.isEmpty() && only != QLatin1String(entry.name))
            continue;
        std::unique_ptr<QObject> test(entry.factory());
        failures += QTest::qExec(test.get(), args);
    }
    return failures == 0 ? 0 : 1;
}
