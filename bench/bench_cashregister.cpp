// The payment book on a big centre's company (the scale benchmark's kept
// folder, topped up with a payment per farmer every ten days and a receipt a
// month), offscreen through the real screen: what one keystroke in a search
// box costs over a year of payments.
#include "cash/frmcashregister.h"
#include "cash/registerbook.h"
#include "cashbench.h"
#include "support/queryplans.h"
#include "support/scripteddesktop.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>

// Takes the 365 days that end on the latest payment, prints how many payments they hold and the
// query plan of a filtered page, then drives the real screen through open, type and clear. The
// dates and filter are worked out once and shared by the steps after them. The timings collect
// over several fresh screens and are printed together at the end. A company that cannot be opened
// ends the run with exit code 1.
int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testsupport::ScriptedDesktop desktop;
    data::Session session;
    const QString dir =
        bench::argumentValue(app.arguments(), "--dir", QStringLiteral("/var/tmp/scale-1y"));
    if (!bench::OpenToppedUpCompany(dir, session))
        return 1;
    const platform::Database &db = session.company();

    const QDate last = QDate::fromString(
        db.scalar(QStringLiteral("SELECT max(Date) FROM Voucher WHERE TransactionType = "
                                 "'Payment'"))
            .toString()
            .left(10),
        Qt::ISODate);
    // Both ends count, so 364 days back gives 365 days: a last payment on 2025-03-31 starts the
    // year on 2024-04-01.
    const QDate first = last.addDays(-364);
    const cash::RegisterFilter year{&cash::PaymentBook, first, last, {}, {}};
    std::printf("payments of the year %s to %s: %lld\n", qPrintable(first.toString(Qt::ISODate)),
                qPrintable(last.toString(Qt::ISODate)), cash::CountRegister(db, year));
    {
        testsupport::StatementLog log(db);
        cash::RegisterPage(db, {&cash::PaymentBook, first, last, QStringLiteral("1"), {}}, 0, 20);
        std::printf("plan of a page with a code typed:\n");
        for (const QString &sql : log.statements())
            for (const QString &line : testsupport::queryPlan(db, sql))
                std::printf("  %s\n", qPrintable(line));
    }

    // Each keystroke searches again: a count and the first page.
    bench::Timings open, code, name, cleared;
    const QString codeKeys = QStringLiteral("123");
    const QString nameKeys = QStringLiteral("ram");
    // A new screen per round makes every opening start without rows or search text. Five rounds
    // give 5 openings, 15 code digits, 15 name letters and 10 clearings.
    for (int i = 0; i < 5; ++i) {
        frmPaymentRegister book(session);
        book.show();
        book.findChild<QDateEdit *>(QStringLiteral("dtpFromDate"))->setDate(first);
        book.findChild<QDateEdit *>(QStringLiteral("dtpToDate"))->setDate(last);
        open.measure([&] { book.cmdOK_Click(); });
        auto *txtSearch1 = book.findChild<QLineEdit *>(QStringLiteral("txtSearch1"));
        auto *txtSearch = book.findChild<QLineEdit *>(QStringLiteral("txtSearch"));
        // The box grows as typing would fill it: "1", "12", "123", one timing for each.
        for (int k = 1; k <= codeKeys.size(); ++k)
            code.measure([&] { txtSearch1->setText(codeKeys.left(k)); });
        // Emptied before the name is typed, so that the name search is not also narrowed by the
        // code.
        cleared.measure([&] { txtSearch1->clear(); });
        for (int k = 1; k <= nameKeys.size(); ++k)
            name.measure([&] { txtSearch->setText(nameKeys.left(k)); });
        cleared.measure([&] { txtSearch->clear(); });
    }
    std::printf("payment book over a year, a keystroke (count and page 1), median / worst:\n");
    open.print("open (no search)");
    code.print("a code digit typed");
    name.print("a name letter typed");
    cleared.print("a box cleared");
    if (!desktop.boxes().isEmpty())
        std::printf("boxes shown: %s\n",
                    qPrintable(desktop.boxTexts().join(QStringLiteral(" | "))));
    return 0;
}
