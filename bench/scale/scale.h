#pragma once

#include "platform/db/database.h"

#include <QDate>
#include <QElapsedTimer>
#include <QList>
#include <QString>

#include <optional>

// The scale benchmark: a big centre's company, filled once in a kept folder,
// and the figures that decide whether the program stays quick on it.
namespace scale {

struct Settings
{
    QString dir; // the kept program folder
    int farmers = 1000;
    int days = 365;
    int entries = 200; // milk entries timed per case
    bool he3 = true;
    bool screens = true;
};

// One line of the printed table.
struct Figure
{
    QString name;
    QString value;
    QString target;
    QString met; // "yes", "no" or "-" (no target)
};

// One milk purchase as the milk screen stores it: a Voucher row, its
// Transaction1 line and, posted at once, its Tran credit.
struct MilkEntry
{
    qint64 voucherId = 0;
    QString date; // ISO
    qint64 vchNo = 0;
    qint64 accountId = 0;
    qint64 partyCode = 0;
    QString name, printName, mobile;
    QString shift, milkType;
    double qty = 0, fat = 0, clr = 0, snf = 0, snfAddition = 0, fatKg = 0, snfKg = 0;
    double fatRate = 0, snfRate = 0, fatAmt = 0, snfAmt = 0, milkRate = 0, subtotal = 0;
    QString transport; // "hh:mm:ss AM/PM"
};

// The prepared inserts of one save, made once per connection.
class EntryWriter
{
public:
    explicit EntryWriter(const platform::Database &db);
    void write(const MilkEntry &entry);

private:
    platform::Statement m_voucher;
    platform::Statement m_line;
    platform::Statement m_posting;
};

// A farmer of the filled company.
struct Farmer
{
    qint64 accountId = 0;
    qint64 partyCode = 0;
    QString name, printName, mobile;
    QString milkType; // the one type he pours
};

QString companyFolder(const Settings &settings);
QString companyFile(const Settings &settings);
QList<Farmer> farmers(const platform::Database &db);

// Fills the kept folder when it is not filled for these farmers and days
// yet: a program folder, a company made by the program's own creation code,
// the farmers and the milk entries. Returns false (with a message on
// stderr) when the folder holds something else.
bool ensureFilled(const Settings &settings);

// Milliseconds since a timer started, as a double.
inline double ms(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// The child runs: the start to the company list, and the open and login.
int runStartChild(const Settings &settings, qint64 startedAtMs);
int runOpenChild(const Settings &settings);

} // namespace scale
