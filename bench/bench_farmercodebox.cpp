// The farmer code box over a company of 1,000 farmers (or the number given):
// the refill of the search list for each text a clerk types on the way to a
// farmer, including texts that match few or no farmers, where the list reads
// the most rows. Prints the median time of each in milliseconds, offscreen.
#include "platform/db/transaction.h"
#include "support/programfolder.h"
#include "support/scripteddesktop.h"
#include "ui/farmercodebox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QLineEdit>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const char *const Names[] = {"Ramesh", "Suresh", "Rakesh", "Mahesh", "Sita",   "Gita",
                             "Mohan",  "Sohan",  "Radha",  "Kamla",  "Rajesh", "Anil"};

void fill(const platform::Database &db, int farmers)
{
    platform::WriteTransaction tx(db);
    db.execute(QStringLiteral("DELETE FROM Account"));
    platform::Statement insert = db.prepare(QStringLiteral(
        "INSERT INTO Account (AccountID, PartyCode, AccountName, Mobile) VALUES (?, ?, ?, ?)"));
    for (int i = 1; i <= farmers; ++i)
        insert.execute({i, i, QStringLiteral("%1 %2").arg(QLatin1String(Names[i % 12])).arg(i),
                        QStringLiteral("98%1").arg(10000000 + i * 7)});
    tx.commit();
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int farmers = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000;

    testsupport::ProgramFolder folder;
    if (!folder.openCompany())
        return 1;
    testsupport::ScriptedDesktop desktop;
    fill(folder.session().company(), farmers);

    QWidget window;
    auto *box = new QLineEdit(&window);
    auto *frame = new QFrame(&window);
    auto *list = new QTreeWidget(frame);
    ui::FarmerCodeBox codeBox(folder.session().company(), box, frame, list, [] { return 0; });
    window.show();

    std::printf("farmer code box, %d farmers: refill of the list per text (median of 50)\n",
                farmers);
    for (const char *typed : {"", "r", "ra", "ram", "5", "55", "555", "zz", "[!a-z]*9"}) {
        box->setText(QLatin1String(typed));
        std::vector<double> times;
        for (int run = 0; run < 50; ++run) {
            QElapsedTimer timer;
            timer.start();
            codeBox.showSearchList();
            times.push_back(timer.nsecsElapsed() / 1e6);
        }
        std::sort(times.begin(), times.end());
        std::printf("  %-10s %3d rows  %7.3f ms\n", typed, list->topLevelItemCount(),
                    times[times.size() / 2]);
    }
    return 0;
}
