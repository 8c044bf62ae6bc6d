#include "testmain.h"

#include "platform/desktop/qtdesktop.h"
#include "ui/trap.h"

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
    // The program's desktop, as main() installs it; tests put their scripted
    // one in front of it.
    static platform::QtDesktop desktop;
    platform::desktop::setDefaultBackend(&desktop);
    // Failures the data layer hands up show their box as in the program, so
    // tests see them through the scripted desktop.
    ui::InstallErrorBoxes();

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
