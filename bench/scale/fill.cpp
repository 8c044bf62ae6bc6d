// The kept company of the scale benchmark, filled as the program's screens
// would have filled it: the farmers as the farmer master writes them, each
// pour as the milk collection screen saves it.

#include "scale.h"

#include "company/companycreation.h"
#include "data/dbmodule.h"
#include "data/schema.h"
#include "data/session.h"
#include "platform/db/transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSettings>
#include <QTextStream>

#include <cmath>

using platform::Database;

namespace scale {

namespace {

// Lies in the settings' folder. ensureFilled writes it at the end of a fill and reads it to decide
// on reuse, and companyFolder finds the company through it.
const QString kMarker = QStringLiteral("scale-bench.ini");

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

// pour() keeps the subtotal to two places, and the weights, tests, rates and part amounts to
// three.
double round2(double v)
{
    return std::round(v * 100) / 100;
}
double round3(double v)
{
    return std::round(v * 1000) / 1000;
}

// The program folder as a new installation has it, with the template the
// build made.
void makeProgramFolder(const QString &dir)
{
    // The DB folder has to exist before the files are made in it, and the program folder has to be
    // set before ProgramPath is asked for their paths.
    QDir().mkpath(QDir(dir).filePath(QStringLiteral("DB")));
    dbModule::SetProgramFolder(dir);
    schema::createFile(dbModule::ProgramPath(QLatin1String(dbModule::CompanyListFileName)),
                       schema::DataFile::CompanyList);
    schema::createFile(dbModule::ProgramPath(QLatin1String(dbModule::SmsFileName)),
                       schema::DataFile::Sms);
    const QString bk = dbModule::ProgramPath(QStringLiteral("DB/Kalvex12_Backup.bk"));
    // QFile::copy does not overwrite, so a template already there would make the copy fail.
    QFile::remove(bk);
    if (!QFile::copy(QStringLiteral(ORVANTA_PROGRAM_DIR "/DB/Kalvex12_Backup.bk"), bk))
        throw platform::DbError(75, QStringLiteral("no company template in the build"));
}

// The session is closed before returning, and ensureFilled then opens the company file on a
// connection of its own. The folder returned is what the marker later records.
QString createCompany()
{
    data::Session session;
    company::NewCompany request;
    company::CompanyDetails &d = request.details;
    d.CompanyName = QStringLiteral("Scale Dairy");
    d.DealsIn = QStringLiteral("Milk");
    d.Address = QStringLiteral("Main Road");
    d.City = QStringLiteral("Rampur");
    d.Mobile = QStringLiteral("9876500000");
    d.countryEntry = QStringLiteral("India     {91}");
    const company::FinancialYear year = company::FinancialYearHolding(QDate::currentDate());
    d.StartDate = year.start;
    d.EndDate = year.end;
    request.userName = QStringLiteral("owner");
    request.password = QStringLiteral("scale-bench");
    const company::Created created =
        company::CreateCompany(session, request, QStringLiteral("Data"));
    session.close();
    return created.folder;
}

// Daily copies at login go to the backup folder too, as a centre sets it.
void enableBackupPath(const QString &dir)
{
    // The folder is made before its path is stored. The update has no WHERE, so it applies to each
    // row of Path.
    const QString backupPath = QDir(dir).filePath(QStringLiteral("backup-path"));
    QDir().mkpath(backupPath);
    Database list =
        Database::open(dbModule::ProgramPath(QLatin1String(dbModule::CompanyListFileName)));
    list.execute(QStringLiteral("UPDATE Path SET BackupPath = ?, OT1 = 'Y'"), {backupPath});
    list.close();
}

// The rate settings a centre pricing by formula runs with: the farmer's last
// price is taken on choosing him, with the settings' rate when he has none.
void setRateSettings(const Database &db)
{
    // An UPDATE without WHERE changes the rows that are there and adds none, so it relies on the
    // new company already having its Options row.
    db.execute(QStringLiteral(
        "UPDATE Options SET GetMilkRates = 'Set Wise', BuffaloMilkPurchaseSet = 'Set 1', "
        "CowMilkPurchaseSet = 'Set 1', PartyLastPrice = 'Y', OT14 = 'Y', ON1 = 48, ON2 = 36, "
        "OT16 = 'N'"));
}

// The order of the values in execute() must follow the question marks, not the full column list,
// as many columns are filled with constants in the SQL text.
QList<Farmer> addFarmers(const Database &db, int count)
{
    platform::Statement insert(
        db, QStringLiteral(
                "INSERT INTO Account (AccountID, PartyCode, AccountName, PrintName, OPBal, Mobile, "
                "OM1, ON1, OT1, ON2, OT2, ON3, ON4, ON5, OT5, OT11, OT12, OT13, OT14, OT15, OT16, "
                "Address, City, Batti) VALUES (?, ?, ?, ?, ?, ?, '', 0, '', 0, '', 0, 0, ?, ?, '', "
                "'', '', '', '', '', ?, ?, 0)"));
    // New ids follow the accounts the company was created with. On an empty table MAX gives null,
    // which converts to 0, and the first id is 1.
    const qint64 firstId =
        db.scalar(QStringLiteral("SELECT MAX(AccountID) FROM Account")).toLongLong() + 1;
    // A fixed seed gives the same farmers on each fill of the same size, so results from two
    // folders can be compared. Adding or moving a draw changes the values of the farmers after it.
    QRandomGenerator random(7);
    QList<Farmer> list;
    for (int n = 0; n < count; ++n) {
        Farmer f;
        f.accountId = firstId + n;
        f.partyCode = n + 1;
        f.name = QStringLiteral("Farmer %1").arg(n + 1);
        f.printName = QStringLiteral("Kisan %1").arg(n + 1);
        f.mobile = QString::number(9800000000LL + n);
        // One farmer in four has a cow: n = 3, 7, 11 and so on.
        f.milkType = n % 4 == 3 ? QStringLiteral("Cow") : QStringLiteral("Buffalo");
        // Every tenth farmer, from the first on, opens with a balance between 0 and -4999; the
        // others open at zero and draw no random number for it.
        const double opening = n % 10 == 0 ? -double(random.bounded(5000)) : 0.0;
        insert.execute({f.accountId, f.partyCode, f.name, f.printName, opening, f.mobile,
                        20 + random.bounded(50),
                        n % 3 ? QStringLiteral("Male") : QStringLiteral("Female"),
                        QStringLiteral("Ward %1").arg(n % 12 + 1), QStringLiteral("Rampur")});
        list << f;
    }
    return list;
}

// A pour priced the way the formula sets price one: a rate per litre from
// the fat, the kilograms and part amounts beside it.
MilkEntry pour(const Farmer &f, QRandomGenerator &random)
{
    // A buffalo pour of 6.5 litres at 6.8 fat has a rate of 7.4 * 6.8 = 50.32 and a subtotal of
    // 327.08. The caller still has to set the voucher id, number, date, shift and transport.
    MilkEntry e;
    e.accountId = f.accountId;
    e.partyCode = f.partyCode;
    e.name = f.name;
    e.printName = f.printName;
    e.mobile = f.mobile;
    e.milkType = f.milkType;
    const bool buffalo = f.milkType == QLatin1String("Buffalo");
    // The quantity runs from 1.5 to 11.4 litres, and the fat from 5.5 to 8.4 for buffalo or 3.2 to
    // 6.1 for cow. Either type takes three draws per pour.
    e.qty = round3(1.5 + random.bounded(100) / 10.0);
    e.fat = round3((buffalo ? 5.5 : 3.2) + random.bounded(30) / 10.0);
    e.clr = buffalo ? 0 : 26 + random.bounded(5);
    // A cow's SNF is worked out from CLR and fat: 28 and 4.1 give 7 + 0.82 + 0.36 = 8.18. The 0.36
    // is the same figure stored as the SNF addition, so change the two together.
    e.snf =
        buffalo ? round3(8.5 + random.bounded(10) / 10.0) : round3(e.clr / 4 + 0.2 * e.fat + 0.36);
    e.snfAddition = buffalo ? 0 : 0.36;
    e.milkRate = round3((buffalo ? 7.4 : 9.6) * e.fat);
    e.fatKg = round3(e.qty * e.fat / 100);
    e.snfKg = round3(e.qty * e.snf / 100);
    // The milk rate is split 60 to 40 between fat and SNF, measured at 6.5 fat and 8.5 SNF. At
    // just those tests the two part amounts add up to quantity times rate, apart from rounding; at
    // other tests they do not.
    e.fatRate = round3(e.milkRate * 60 / 6.5 / 100 * 100);
    e.snfRate = round3(e.milkRate * 40 / 8.5 / 100 * 100);
    e.fatAmt = round3(e.fatKg * e.fatRate);
    e.snfAmt = round3(e.snfKg * e.snfRate);
    // Taken from quantity and rate, not from the sum of the part amounts. This is the amount that
    // gets posted to the farmer's account.
    e.subtotal = round2(e.qty * e.milkRate);
    return e;
}

void fillEntries(Database db, const QList<Farmer> &farmers, int days)
{
    EntryWriter writer(db);
    QRandomGenerator random(11);
    // Holds the last id used and is raised before each entry, so the first entry gets the highest
    // existing id plus one.
    qint64 id = db.scalar(QStringLiteral("SELECT MAX(VoucherID) FROM Voucher")).toLongLong();
    // The days run up to yesterday, which leaves today without filled entries.
    const QDate first = QDate::currentDate().addDays(-days);
    // Gives about twenty progress lines: 365 days report every 18. The lower bound of 1 keeps the
    // modulo below from dividing by zero when there are fewer than 20 days.
    const int step = qMax(1, days / 20);
    db.begin();
    for (int day = 0; day < days; ++day) {
        const QString date = first.addDays(day).toString(Qt::ISODate);
        for (const QString &shift : {QStringLiteral("Morning"), QStringLiteral("Evening")}) {
            // Voucher numbers start again at 1 in each shift. A farmer who misses the shift is
            // skipped before the number is raised, so there are no gaps.
            qint64 number = 0;
            for (const Farmer &f : farmers) {
                if (random.bounded(10) == 0) // about one in ten misses a shift
                    continue;
                MilkEntry e = pour(f, random);
                e.voucherId = ++id;
                e.vchNo = ++number;
                e.date = date;
                e.shift = shift;
                e.transport = shift == QLatin1String("Morning") ? QStringLiteral("06:40:00 AM")
                                                                : QStringLiteral("06:10:00 PM");
                writer.write(e);
            }
        }
        // Ten days share a transaction, which spares a commit per entry and still bounds how much
        // is pending. A new one is opened at once, so the commit after the loop has one to close
        // even when the last day has just been committed.
        if (day % 10 == 9) {
            db.commit();
            db.begin();
        }
        if (day % step == step - 1)
            err() << "  filled " << day + 1 << " of " << days << " days\n" << Qt::flush;
    }
    db.commit();
}

} // namespace

// One entry is three rows tied by the voucher id: the header in Voucher, the milk line in
// Transaction1 and the credit to the farmer in Tran. Values that are the same for each entry stand
// in the SQL text, and write() supplies the rest in the order of the question marks.
EntryWriter::EntryWriter(const Database &db)
    : m_voucher(db, QStringLiteral(
                        "INSERT INTO Voucher (VoucherID, TransactionType, VchNo, Date, "
                        "PurchaseTypeID, AccountID, AccountName, PartyCode, PrintName, Mobile, "
                        "TransactionAccountID, TransactionAccountName, LongNarration, Transport, "
                        "GRRRNo, VehicleNo, Station, PaymentTerms, Freight, PurchaseBillNo, "
                        "PurchaseBillDate, DescriptionOfItems, TotalQty, Shift, milktype, OT16) "
                        "VALUES (?, 'Milk Purchase', ?, ?, 0, ?, ?, ?, ?, ?, 0, '', '', ?, '', "
                        "'', '', '', '', '', '', '', '', ?, ?, 'Y')")),
      m_line(db, QStringLiteral(
                     "INSERT INTO Transaction1 (VoucherID, Date, VchNo, TransactionType, "
                     "AccountID, PartyCode, AccountName, Shift, milktype, Qty, FatPercentage, "
                     "CLRPercentage, SNFPercentage, SNFAddition, FatKG, SNFKg, FatRate, SNFRate, "
                     "FATAmt, SNFAmt, MilkRate, Subtotal, Milk6Percentage, OT1, OT16) VALUES (?, "
                     "?, ?, 'Milk Purchase', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                     "0, '', 'Y')")),
      m_posting(db, QStringLiteral("INSERT INTO Tran (VoucherID, Date, TranType, AccountID, "
                                   "AccountName, Amount, DC) VALUES (?, ?, 'Milk Purchase', ?, ?, "
                                   "?, 'C')"))
{
}

// Opens no transaction itself. The caller holds one around it, as fillEntries and EntryRun::run
// do, because a failure between the inserts would otherwise leave a header without its line or
// posting.
void EntryWriter::write(const MilkEntry &e)
{
    m_voucher.execute({e.voucherId, e.vchNo, e.date, e.accountId, e.name, e.partyCode, e.printName,
                       e.mobile, e.transport, e.shift, e.milkType});
    m_line.execute({e.voucherId,   e.date,     e.vchNo,   e.accountId, e.partyCode, e.name,
                    e.shift,       e.milkType, e.qty,     e.fat,       e.clr,       e.snf,
                    e.snfAddition, e.fatKg,    e.snfKg,   e.fatRate,   e.snfRate,   e.fatAmt,
                    e.snfAmt,      e.milkRate, e.subtotal});
    m_posting.execute({e.voucherId, e.date, e.accountId, e.name, e.subtotal});
}

// Gives an empty string until a fill has been recorded in the marker.
QString companyFolder(const Settings &settings)
{
    return QSettings(QDir(settings.dir).filePath(kMarker), QSettings::IniFormat)
        .value(QStringLiteral("companyFolder"))
        .toString();
}

QString companyFile(const Settings &settings)
{
    return QDir(companyFolder(settings)).filePath(QLatin1String(dbModule::CompanyFileName));
}

// Accounts without a party code are left out. A farmer who has no line yet gets an empty milk
// type, as the subquery gives null for him.
QList<Farmer> farmers(const Database &db)
{
    QList<Farmer> list;
    // Every farmer's latest line tells the type he pours.
    const platform::RecordSet rs = db.query(QStringLiteral(
        "SELECT a.AccountID, a.PartyCode, a.AccountName, a.PrintName, a.Mobile, "
        "(SELECT milktype FROM Transaction1 t WHERE t.AccountID = a.AccountID ORDER BY Date DESC "
        "LIMIT 1) FROM Account a WHERE a.PartyCode IS NOT NULL ORDER BY a.PartyCode"));
    // The positions follow the column order of the SELECT above, so change both together.
    for (const QVariantList &row : rs.rows()) {
        Farmer f;
        f.accountId = row.at(0).toLongLong();
        f.partyCode = row.at(1).toLongLong();
        f.name = row.at(2).toString();
        f.printName = row.at(3).toString();
        f.mobile = row.at(4).toString();
        f.milkType = row.at(5).toString();
        list << f;
    }
    return list;
}

// Ends in one of three ways: a complete fill of the same size is reused, a folder holding anything
// else is refused with a message, and an empty or new folder is filled. An existing company is not
// extended or overwritten.
bool ensureFilled(const Settings &settings)
{
    const QDir dir(settings.dir);
    QSettings marker(dir.filePath(kMarker), QSettings::IniFormat);
    if (marker.value(QStringLiteral("complete")).toBool()) {
        // The company file is checked as well as the sizes, since the marker can outlive the
        // folder it names.
        if (marker.value(QStringLiteral("farmers")).toInt() == settings.farmers &&
            marker.value(QStringLiteral("days")).toInt() == settings.days &&
            QFileInfo::exists(companyFile(settings))) {
            // Reuse skips makeProgramFolder, so the program folder has to be set here.
            dbModule::SetProgramFolder(settings.dir);
            err() << "reusing the filled company in " << settings.dir << " (filled "
                  << marker.value(QStringLiteral("filledOn")).toString() << ")\n";
            return true;
        }
        err() << settings.dir << " holds a company filled for "
              << marker.value(QStringLiteral("farmers")).toInt() << " farmers and "
              << marker.value(QStringLiteral("days")).toInt() << " days: give another --dir\n";
        return false;
    }
    // A fill that was broken off lands here too: its files are there but the marker was not
    // completed, and the fill cannot be resumed.
    if (dir.exists() && !dir.isEmpty()) {
        err() << settings.dir << " is not empty and holds no complete fill: give an empty or "
              << "new folder\n";
        return false;
    }
    err() << "filling " << settings.dir << ": " << settings.farmers << " farmers, " << settings.days
          << " days\n"
          << Qt::flush;
    QElapsedTimer timer;
    timer.start();
    makeProgramFolder(settings.dir);
    const QString folder = createCompany();
    enableBackupPath(settings.dir);
    {
        Database db =
            Database::open(QDir(folder).filePath(QLatin1String(dbModule::CompanyFileName)));
        // The fill is the benchmark's own writing, not the program's: it
        // may trade safety against a crash for speed.
        db.execute(QStringLiteral("PRAGMA synchronous = OFF"));
        db.execute(QStringLiteral("PRAGMA cache_size = -1000000"));
        setRateSettings(db);
        // The farmers are committed on their own, because fillEntries begins its own transaction.
        db.begin();
        const QList<Farmer> list = addFarmers(db, settings.farmers);
        db.commit();
        fillEntries(db, list, settings.days);
        db.close();
    }
    // The marker is written after the data is committed and the file closed. An error thrown
    // earlier leaves it without the complete flag, and the next call then refuses the folder
    // instead of timing a partial fill.
    marker.setValue(QStringLiteral("farmers"), settings.farmers);
    marker.setValue(QStringLiteral("days"), settings.days);
    marker.setValue(QStringLiteral("companyFolder"), folder);
    marker.setValue(QStringLiteral("filledOn"), QDate::currentDate().toString(Qt::ISODate));
    marker.setValue(QStringLiteral("complete"), true);
    marker.sync();
    err() << "filled in " << QString::number(ms(timer) / 1000, 'f', 1) << " s\n" << Qt::flush;
    return true;
}

} // namespace scale
