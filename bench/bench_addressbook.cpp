// The address book over a company of 5,000 farmers: opening the screen, and
// each keystroke of a search (a count and one page), offscreen; also every
// row at once. Prints the time of each in milliseconds.
#include "masters/frmaddressbook.h"
#include "platform/db/transaction.h"
#include "support/programfolder.h"
#include "support/scripteddesktop.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Indexed by i % 12 in fill(), so a name added or removed here needs the same change there.
const char *const Names[] = {"Ramesh", "Suresh", "Rakesh", "Mahesh", "Sita",   "Gita",
                             "Mohan",  "Sohan",  "Radha",  "Kamla",  "Rajesh", "Anil"};

// Replaces the accounts of the company with farmers numbered 1 to the given count. A count of 0
// leaves the table empty.
void fill(const platform::Database &db, int farmers)
{
    // The delete and the inserts share one transaction, so the rows are not committed one by one.
    platform::WriteTransaction tx(db);
    db.execute(QStringLiteral("DELETE FROM Account"));
    platform::Statement insert = db.prepare(QStringLiteral(
        "INSERT INTO Account (AccountID, PartyCode, AccountName, Mobile, OPBal) VALUES (?, ?, ?, "
        "?, ?)"));
    for (int i = 1; i <= farmers; ++i) {
        // The values follow from i alone, so runs of the same size search the same data. Farmer 1
        // is "Suresh 1", mobile 9810000007, with balance 1 * 125.5 - 300 = -174.5; the balances
        // run from -300 to 453, so both signs occur.
        insert.execute({i, i, QStringLiteral("%1 %2").arg(QLatin1String(Names[i % 12])).arg(i),
                        QStringLiteral("98%1").arg(10000000 + i * 7), (i % 7) * 125.5 - 300});
    }
    tx.commit();
}

double msSince(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

// Takes a copy, so sorting leaves the caller's timings in order. An even count gives the upper of
// the two middle values.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    // Has to be set before QApplication is built, which picks its platform plugin then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int farmers = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 5000;

    testsupport::ProgramFolder folder;
    if (!folder.openCompany())
        return 1;
    folder.session().signIn({1, QStringLiteral("admin"), QStringLiteral("SUPER USER")}, 1);
    testsupport::ScriptedDesktop desktop;
    fill(folder.session().company(), farmers);

    std::vector<double> opens;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        auto *screen = new frmAddressBook(folder.session());
        screen->show();
        // Handles the events that show() left waiting, so they count towards the opening.
        QApplication::processEvents();
        opens.push_back(msSince(timer));
        delete screen;
    }

    frmAddressBook screen(folder.session());
    screen.show();
    QApplication::processEvents();
    auto *code = screen.findChild<QLineEdit *>(QStringLiteral("txtSearch"));
    auto *name = screen.findChild<QLineEdit *>(QStringLiteral("txtSearch1"));
    auto *mobile = screen.findChild<QLineEdit *>(QStringLiteral("txtSearch2"));
    auto *results = screen.findChild<QLabel *>(QStringLiteral("T_Results"));

    struct Typing
    {
        QLineEdit *box;
        const char *text;
    };
    // The mobile text is the start of the numbers of farmers 143 to 285, from 10000000 + 1001 up
    // to 10000000 + 1995.
    const Typing typed[] = {{name, "rak"}, {code, "12"}, {mobile, "9810001"}};
    std::vector<double> keys;
    std::vector<double> clears;
    for (const Typing &t : typed) {
        const QString text = QLatin1String(t.text);
        // Types the text a letter at a time: "rak" gives the searches r, ra and rak, each with its
        // own timing.
        for (qsizetype n = 1; n <= text.size(); ++n) {
            QElapsedTimer timer;
            timer.start();
            t.box->setText(text.left(n)); // each keystroke searches again
            keys.push_back(msSince(timer));
        }
        std::printf("  %-10s '%s': %s farmers\n", qPrintable(t.box->objectName()), t.text,
                    qPrintable(results->text()));
        QElapsedTimer timer;
        timer.start();
        // Empties the box before the next one is typed in, so that the next search starts without
        // this text.
        t.box->clear();
        clears.push_back(msSince(timer));
    }

    QElapsedTimer timer;
    timer.start();
    screen.findChild<QCheckBox *>(QStringLiteral("chkEnableFastSearch"))->click();
    const double allRows = msSince(timer);

    std::printf("address book, %d farmers (median of the runs, ms)\n", farmers);
    std::printf("  open the screen (first page):      %8.2f\n", median(opens));
    std::printf("  one keystroke of a search:         %8.2f (worst %.2f)\n", median(keys),
                *std::max_element(keys.begin(), keys.end()));
    std::printf("  clearing a box (all farmers again): %7.2f\n", median(clears));
    std::printf("  every row at once:                  %7.2f\n", allRows);
    return 0;
}
