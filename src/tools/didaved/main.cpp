// didaved: lists the company data files below a folder and rebuilds the
// chosen one in place. It opens no company for work and needs no login.
#include "didavedwindow.h"

#include "tools/toolstart/toolstart.h"

int main(int argc, char *argv[])
{
    return toolstart::RunTool(argc, argv, QStringLiteral("Didaved"), [](const QString &folder) {
        auto window = std::make_unique<didaved::DidavedWindow>(folder);
        window->move(0, 0);
        return window;
    });
}
