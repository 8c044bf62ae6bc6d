// nullsweep: fills the empty fields of one table of the company data file in
// its own folder; it is run from a copy placed in the company's folder.
#include "nullsweepwindow.h"

#include "tools/toolstart/toolstart.h"

int main(int argc, char *argv[])
{
    return toolstart::RunTool(argc, argv, QStringLiteral("Nullsweep"), [](const QString &folder) {
        return std::make_unique<nullsweep::NullsweepWindow>(folder);
    });
}
