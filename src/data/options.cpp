/*
 * Describes the columns of the Options table in one catalogue and reads and writes the table's
 * first row through it. The add functions fill the catalogue once; it gives each column its kind,
 * control, type, start value and meaning of Null. Options::read copies the row into a map keyed by
 * the catalogue's spelling, from which the accessors answer, some with the raw value and some
 * through meaningOf. writeOptions goes the other way and accepts only names in the catalogue.
 * Reading and writing both take the row with the lowest rowid, so they must go on choosing it
 * alike.
 */
#include "options.h"

#include "session.h"

#include "platform/core/numbers.h"
#include "platform/db/recordset.h"
#include "platform/db/transaction.h"

#include <optional>

namespace data {

namespace {

using K = OptionKind;
using C = OptionControl;
using T = schema::ColumnType;

// Builds the listed names from the numbers alone, so gaps stay gaps: {7, 10} gives "Set 7" and
// "Set 10".
QStringList sets(std::initializer_list<int> numbers)
{
    QStringList names;
    for (int n : numbers)
        names << QStringLiteral("Set %1").arg(n);
    return names;
}

QStringList ports()
{
    QStringList names;
    for (int n = 1; n <= 12; ++n)
        names << QString::number(n);
    return names;
}

// What a row states beyond its kind, where the kind's own rule does not
// hold for it.
struct Beyond
{
    // An unset member leaves the kind's rule in force, and for start an invalid QVariant counts as
    // unset. Designated initializers must follow the order of these members, so {.start = ...,
    // .control = ...} compiles and the reverse does not.
    QVariant start{};
    std::optional<C> control{};
    std::optional<T> type{};
    bool positive = false;
};

// The control a kind is edited in, unless its row names another.
C controlOf(K kind)
{
    // With no default branch, a compiler that checks enum switches can point here when a kind is
    // added. Until it is listed, a new kind gets C::None.
    switch (kind) {
    case K::Flag:
        return C::Flag;
    case K::TypedFlag:
        return C::Letter;
    case K::Switch:
        return C::Switch;
    case K::Number:
        return C::Number;
    case K::TypedText:
        return C::Text;
    case K::Name:
        return C::List;
    case K::Unused:
        break;
    }
    return C::None;
}

// What the control stores over a Null: its meaning where it has one, else
// the value of an untouched control.
QVariant startOf(const OptionColumn &column, C control)
{
    // The meaning comes first, so that storing a value over a Null does not change what readers
    // see: a Null OT7 reads as "1" and also starts as "1".
    if (column.nullMeaning.isValid())
        return column.nullMeaning;
    switch (control) {
    case C::Flag:
        return QStringLiteral("N");
    case C::Switch:
    case C::Number:
    case C::ZeroEmpty:
        return 0.0;
    case C::Text:
    case C::Letter:
    case C::List:
        // An empty text that is not a null QString, so the start value is a text and not another
        // Null.
        return QString(QLatin1String(""));
    default:
        // The remaining controls have no untouched value of their own. Their rows must give a
        // meaning or a start, or the column's start stays invalid.
        return {};
    }
}

// The catalogue as it is written: each column added with its kind, its
// listed values, its meaning of Null, whether the settings screen hides it,
// and what it has beyond its kind.
class ColumnList
{
public:
    // Works out what the row leaves open, in an order that matters: the control is settled before
    // the start value, which depends on it. ON6, a Number with the ZeroEmpty control, gets type
    // Double and start 0.0; a Name without a meaning gets type Text and an empty start.
    void add(const char *name, K kind, QStringList values = {}, QVariant meaning = {},
             bool hidden = false, Beyond beyond = {})
    {
        OptionColumn column{QLatin1String(name), kind, std::move(values), std::move(meaning),
                            hidden};
        const bool number = kind == K::Number || kind == K::Switch;
        column.type = beyond.type.value_or(number ? T::Double : T::Text);
        column.control = beyond.control.value_or(controlOf(kind));
        // A column edited on another screen starts as its kind's control
        // would store it.
        const C stores = column.control == C::None ? controlOf(kind) : column.control;
        // ON11 shows the case above: it is a Switch whose control is None, so it starts at 0.0
        // like any Switch. An Unused column has no control under either rule and keeps an invalid
        // start.
        column.start = beyond.start.isValid() ? beyond.start : startOf(column, stores);
        column.positive = beyond.positive;
        // Moves the column into the list, so it must stay the last step; the members above are
        // read and set before it.
        m_columns.append(std::move(column));
    }

    QList<OptionColumn> columns() const { return m_columns; }

private:
    QList<OptionColumn> m_columns;
};

// Rate method and formula sets
void addRateColumns(ColumnList &c)
{
    const QStringList wise{QStringLiteral("Set Wise"), QStringLiteral("List Wise")};
    c.add("GetMilkRates", K::Name,
          {QStringLiteral("Set Wise"), QStringLiteral("List Wise"), QStringLiteral("Seperate"),
           QStringLiteral("Combined")});
    c.add("OT11", K::Name, wise);
    c.add("OT12", K::Name, wise);
    c.add("BuffaloMilkPurchaseSet", K::Name,
          sets({1, 2, 3, 4, 5, 6, 7, 10, 12, 14, 15, 16, 21, 22, 23, 24, 25, 26, 27}));
    c.add("CowMilkPurchaseSet", K::Name,
          sets({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16, 21, 22, 23, 24, 25, 26, 27}));
    // The empty braces stand for no meaning of Null, and the true after them hides the column from
    // the settings screen. The sale sets below are hidden in the same way.
    c.add("VLCMilkPurchaseSet", K::Name, sets({1, 2, 3}), {}, true);
    c.add("BuffaloMilkSaleSet", K::Name, sets({1, 2, 3, 4, 5, 6, 7}), {}, true);
    c.add("CowMilkSaleSet", K::Name, sets({1, 2, 3, 4, 5, 6}), {}, true);
    c.add("VLCMilkSaleSet", K::Name, sets({1, 2, 3}), {}, true);
    // The only list in this group with a meaning: a Null here reads as "FAT/SNF", which is what
    // milkReading returns.
    c.add("OT15", K::Name, {QStringLiteral("FAT/SNF"), QStringLiteral("FAT/CLR")},
          QStringLiteral("FAT/SNF"));
    c.add("OT6", K::Flag);
    c.add("OT14", K::Flag);
    for (const char *name : {"ON1", "ON2"})
        c.add(name, K::Number);
    // The names mislead: these four hold rates as text. The accessors read buffalo fat from
    // BillFooter4, buffalo SNF from MaintainBillingDetails, cow fat from BillFooter2 and cow SNF
    // from BillFooter3.
    for (const char *name : {"BillFooter4", "MaintainBillingDetails", "BillFooter2", "BillFooter3"})
        c.add(name, K::TypedText);
    for (const char *name : {"DefaultSNFAddition", "DefaultSNFAdditionCow"})
        c.add(name, K::Number);
    c.add("DefaultSNFAdditionVLC", K::Number, {}, {}, true);
}

// Entry behaviour of the milk screens
void addEntryColumns(ColumnList &c)
{
    // ON6, ON7 and ON9 differ from other numbers in their control only; they too are stored as
    // Double and start at 0.0.
    c.add("ON6", K::Number, {}, {}, false, {.control = C::ZeroEmpty});
    c.add("ON7", K::Number, {}, {}, false, {.control = C::ZeroEmpty});
    c.add("ON8", K::Switch);
    c.add("ON9", K::Number, {}, {}, false, {.control = C::ZeroEmpty});
    c.add("ON10", K::Switch);
    // The pass book's direct print, apart from ON10: set on the pass book.
    c.add("ON11", K::Switch, {}, {}, false, {.control = C::None});
    c.add("OT1", K::Flag);
    c.add("PartyLastPrice", K::Flag);
    c.add("OT22", K::TypedText);
    c.add("OT23", K::TypedText);
    c.add("ON3", K::Number);
    c.add("ON4", K::Number);
    for (const char *name : {"OT16", "OT18", "OT17"})
        c.add(name, K::Flag);
}

// Rate chart axes: never 0, so the chart screen never meets a 0 step.
void addChartAxes(ColumnList &c)
{
    // One row for each axis: its three column names and the range it starts with. The spellings
    // are not uniform, BSNFMin beside BSnfMax, which is harmless to optionColumn as it ignores
    // case.
    const struct
    {
        const char *min, *max, *interval;
        double from, to;
    } axes[] = {{"BFatMin", "BFatMax", "BFatInterval", 5.0, 10.0},
                {"BSNFMin", "BSnfMax", "BSnfInterval", 8.0, 10.0},
                {"CFatMin", "CFatMax", "CFatInterval", 3.0, 6.0},
                {"CSNFMin", "CSNFMax", "CSNFInterval", 7.5, 9.5}};
    for (const auto &axis : axes) {
        // The start given here takes the place of the 0.0 a Number would otherwise start with.
        c.add(axis.min, K::Number, {}, {}, false, {.start = axis.from});
        c.add(axis.max, K::Number, {}, {}, false, {.start = axis.to});
        // With a step of 0.1 the buffalo fat axis from 5.0 to 10.0 has 50 steps. The positive mark
        // goes on the interval only; the two ends do not carry it.
        c.add(axis.interval, K::Number, {}, {}, false, {.start = 0.1, .positive = true});
    }
}

// Devices
void addDeviceColumns(ColumnList &c)
{
    // Used both as a listed value and as the meaning of Null, so the model that stands for Null is
    // always one the list offers.
    const QString eko = QStringLiteral("Eko Milk Machine");
    c.add("OT5", K::Flag);
    c.add("OT24", K::Name,
          {eko, QStringLiteral("GTech Machine"), QStringLiteral("Lacto Machine"),
           QStringLiteral("Lacto New"), QStringLiteral("GTech New"),
           QStringLiteral("Eko Milk Ultra")},
          eko);
    c.add("OT7", K::Name, ports(), QStringLiteral("1"));
    c.add("OT20", K::Flag);
    // The list is the same as for OT7, but Null means "2" here and "1" there, so the two devices
    // do not start on the same port.
    c.add("OT21", K::Name, ports(), QStringLiteral("2"));
    // The divisors a scale reading may be divided by.
    c.add("ON5", K::Number,
          {QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("100"), QStringLiteral("1000"),
           QStringLiteral("10000"), QStringLiteral("100000")},
          1000.0, false, {.control = C::Divisor});
}

// Printing and messaging; language and speech
void addPrintingColumns(ColumnList &c)
{
    for (const char *name : {"OT2", "OT25", "AskForBillPrinting", "OT3", "OT4", "OT19"})
        c.add(name, K::Flag);
    // A TypedFlag is read by meaningOf as its text and not as a bool. The accessor
    // printsCompanyName goes past that and tests for "Y".
    c.add("PrintCompanyName", K::TypedFlag, {}, {}, true);
    // Language and speech; the languages offered while the program folder
    // has no language pack.
    c.add("OT10", K::Name,
          {QStringLiteral("English"), QStringLiteral("Punjabi"), QStringLiteral("Hindi")}, {},
          false, {.start = QStringLiteral("English"), .control = C::Language});
    c.add("OT8", K::Flag, {}, {}, true);
    c.add("OT9", K::Name,
          {QStringLiteral("----Select Helper-----"), QStringLiteral("Wizzomar"),
           QStringLiteral("Beautiful Girl"), QStringLiteral("Puppy"), QStringLiteral("King Don")},
          {}, true);
}

// Stock and accounting
void addStockColumns(ColumnList &c)
{
    // Shared by ClosingStockValuation and BillFooter1; despite its name the latter holds one of
    // these two words.
    const QStringList valuation{QStringLiteral("Automatic"), QStringLiteral("Manual")};
    c.add("ClosingStockValuation", K::Name, valuation, {}, true, {.control = C::PairList});
    c.add("BillFooter1", K::Name, valuation, {}, true, {.control = C::PairList});
    c.add("ItemValuationPrice", K::Name,
          {QStringLiteral("SelfVal"), QStringLiteral("SalePrice"), QStringLiteral("PurchasePrice"),
           QStringLiteral("MRP"), QStringLiteral("Average"), QStringLiteral("MinimumSale"),
           QStringLiteral("FIFO")},
          {}, true);
    c.add("DateSelectionMethod", K::Name,
          {QStringLiteral("Use System Date"), QStringLiteral("Select Max Date"),
           QStringLiteral("Last Voucher Date")},
          QStringLiteral("Select Max Date"), true);
    c.add("PrintWhat", K::Name, {QStringLiteral("Name Wise"), QStringLiteral("Code Wise")}, {},
          true, {.control = C::PairList});
    c.add("AllowRestrictedEntries", K::TypedFlag, {}, {}, true);
    // Unused columns stay in the catalogue so that reading a row keeps their values and
    // writeOptions accepts their names. They have no control and no start value.
    c.add("OT13", K::Unused);
    for (const char *name : {"OM1", "OM2", "OM3", "OM4", "OM5", "OM6", "OM7"})
        c.add(name, K::Unused, {}, {}, false, {.type = T::Memo});
}

QList<OptionColumn> makeColumns()
{
    // The order of these calls is the order of the catalogue. optionColumn returns the first
    // match, so a name added twice would hide its second row.
    ColumnList c;
    addRateColumns(c);
    addEntryColumns(c);
    addChartAxes(c);
    addDeviceColumns(c);
    addPrintingColumns(c);
    addStockColumns(c);
    return c.columns();
}

// What a stored value means to the readers: Null takes the column's
// meaning; besides, an empty analyzer model, a divisor of 0 and an unlisted
// date selection mean the same as Null, as the settings screen shows them.
QVariant meaningOf(const OptionColumn &column, const QVariant &value)
{
    // The three columns with rules of their own are tested first, then the general rule for Null,
    // then the kind. Moving the kind's rule up would turn a Null ON5 into 0 instead of 1000.
    const bool empty = value.isNull() || !value.isValid();
    // Text that is not a number also converts to 0, so it too gives the divisor 1000.
    if (column.name == QLatin1String("ON5") && (empty || value.toDouble() == 0))
        return column.nullMeaning;
    if (column.name == QLatin1String("OT24") && (empty || value.toString().isEmpty()))
        return column.nullMeaning;
    // The comparison is exact, so a listed method written in other capitals counts as unlisted and
    // gives "Select Max Date".
    if (column.name == QLatin1String("DateSelectionMethod") &&
        (empty || !column.values.contains(value.toString())))
        return column.nullMeaning;
    if (empty && column.nullMeaning.isValid())
        return column.nullMeaning;
    switch (column.kind) {
    case K::Flag:
    case K::TypedFlag:
        // A Flag is true for "Y" alone: "y", "N" and Null are false. A TypedFlag hands back what
        // was typed, and an empty text for Null.
        return column.kind == K::Flag ? QVariant(value.toString() == QLatin1String("Y"))
                                      : QVariant(empty ? QString() : value.toString());
    case K::Switch:
        // Any number but 0 is on, so 1 and -1 both count.
        return !empty && value.toDouble() != 0;
    case K::Number:
        return empty ? 0.0 : value.toDouble();
    default:
        return empty ? QString() : value.toString();
    }
}

} // namespace

const QList<OptionColumn> &optionColumns()
{
    // Built at the first call and never changed afterwards, so the pointers optionColumn returns
    // stay valid until the program ends.
    static const QList<OptionColumn> columns = makeColumns();
    return columns;
}

const OptionColumn *optionColumn(QStringView name)
{
    // Ignores case, as SQLite does with column names, and gives nullptr for an unknown name, which
    // callers must test.
    for (const OptionColumn &c : optionColumns()) {
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    }
    return nullptr;
}

Options Options::fromRow(const QVariantMap &row)
{
    Options o;
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
        // Stores the value under the catalogue's spelling, not the file's. The accessors look up
        // exact names such as "OT16" and would miss a column the file spells "ot16". Columns the
        // catalogue does not know are dropped.
        if (const OptionColumn *c = optionColumn(it.key()))
            o.m_stored.insert(c->name, it.value());
    }
    // Set even for an empty map, as a caller with a map is taken to have a row. read corrects it
    // afterwards.
    o.m_found = true;
    return o;
}

Options Options::read(const platform::Database &db)
{
    const platform::RecordSet rs =
        openRecordset(db, QStringLiteral("SELECT * FROM Options ORDER BY rowid LIMIT 1"));
    QVariantMap row;
    // Without this test first() would be called on an empty list. An empty table leaves the map
    // empty, and every option then reads as Null.
    if (!rs.isEmpty()) {
        for (int i = 0; i < rs.fields().size(); ++i)
            row.insert(rs.fields().at(i), rs.rows().first().at(i));
    }
    Options o = fromRow(row);
    // Must follow fromRow, which has just set it to true. requireRow relies on it to tell a
    // missing row from a row of Nulls.
    o.m_found = !rs.isEmpty();
    return o;
}

const Options &Options::requireRow() const
{
    // For callers that cannot work with an absent row. It returns the object itself so that an
    // accessor can be chained; the reference lives no longer than the object it was called on.
    if (!m_found)
        throw platform::DbError(3021, QStringLiteral("No current record."));
    return *this;
}

QVariant Options::stored(QStringView column) const
{
    // An unknown column and a stored Null both come back as a null QVariant, so the result does
    // not tell them apart.
    const OptionColumn *c = optionColumn(column);
    return c ? m_stored.value(c->name) : QVariant();
}

QVariant Options::meaning(QStringView column) const
{
    const OptionColumn *c = optionColumn(column);
    // Takes a missing value through meaningOf as well, so a column the file lacks reads like a
    // Null one: OT24 gives "Eko Milk Machine".
    return c ? meaningOf(*c, m_stored.value(c->name)) : QVariant();
}

bool Options::flag(const char *column) const
{
    // Looks up the exact name, without the case-blind search stored uses, so column must be
    // spelled as in the catalogue.
    const QVariant value = m_stored.value(QLatin1String(column));
    return !value.isNull() && value.toString() == QLatin1String("Y");
}

QString Options::text(const char *column) const
{
    return platform::textOf(m_stored.value(QLatin1String(column)));
}

bool Options::postsAtEntry() const
{
    const QVariant value = m_stored.value(QStringLiteral("OT16"));
    // Not the opposite of flag("OT16"): Null and "N" give true, while any other text gives false,
    // so a stored "n" makes both false.
    return value.isNull() || value.toString() == QLatin1String("N");
}

// clang-format off
bool Options::collectsWithoutDevices() const { return flag("OT18"); }
bool Options::reusesPreviousRates() const { return flag("PartyLastPrice"); }
QString Options::purchaseDefaultSnf() const { return text("OT22"); }
QString Options::saleDefaultSnf() const { return text("OT23"); }
bool Options::speaksFarmerName() const { return flag("OT8"); }
QString Options::speechHelper() const { return text("OT9"); }
QString Options::mainLanguage() const { return text("OT10"); }
// Goes through meaning, unlike the plain texts around it, so that a Null gives the default
// reading.
QString Options::milkReading() const { return meaning(u"OT15").toString(); }
// Returned as stored, so the caller can tell a rate never set, which is Null, from a rate of 0.
// The two milk rates below do the same.
QVariant Options::commissionRate() const { return m_stored.value(QStringLiteral("ON3")); }
QString Options::buffaloFatRateText() const { return text("BillFooter4"); }
QString Options::buffaloSnfRateText() const { return text("MaintainBillingDetails"); }
QString Options::cowFatRateText() const { return text("BillFooter2"); }
QString Options::cowSnfRateText() const { return text("BillFooter3"); }
QVariant Options::buffaloMilkRate() const { return m_stored.value(QStringLiteral("ON1")); }
QVariant Options::cowMilkRate() const { return m_stored.value(QStringLiteral("ON2")); }
bool Options::analyzerInUse() const { return flag("OT5"); }
QString Options::analyzerModel() const { return meaning(u"OT24").toString(); }
QString Options::analyzerPort() const { return text("OT7"); }
bool Options::scaleInUse() const { return flag("OT20"); }
QString Options::scalePort() const { return text("OT21"); }
// Never 0, as meaningOf turns 0 and Null into 1000, so a caller may divide by it: a reading of
// 12500 becomes 12.5.
double Options::weightDivisor() const { return meaning(u"ON5").toDouble(); }
bool Options::printsSlip() const { return flag("OT2"); }
bool Options::sharesSlip() const { return flag("OT25"); }
bool Options::asksBeforeSlip() const { return flag("AskForBillPrinting"); }
// Reads the same column as asksBeforeSlip but accepts "y" too, so with a small letter stored the
// bill asks and the slip does not.
bool Options::asksBeforeBill() const { return text("AskForBillPrinting").toUpper() == QLatin1String("Y"); }
bool Options::slipFromDesign() const { return flag("OT3"); }
bool Options::slipToPrinter() const { return flag("OT4"); }
bool Options::printsDesignDirect() const { return flag("OT19"); }
bool Options::detailedRegisters() const { return flag("OT17"); }
bool Options::printsCompanyName() const { return flag("PrintCompanyName"); }
// True for 1 alone, the value passBookDirectPrint writes; a 1.0 read from the file equals it.
// Other numbers are false here, though the Switch rule in meaningOf would call them on.
bool Options::printsPassBookDirect() const { return m_stored.value(QStringLiteral("ON11")) == QVariant(1); }
QString Options::closingStockValuation() const { return text("ClosingStockValuation"); }
// clang-format on

QVariantMap Options::passBookDirectPrint(bool direct)
{
    // Only builds the map; nothing is stored until it is handed to writeOptions, which then
    // changes this one column.
    return {{QStringLiteral("ON11"), direct ? 1 : 0}};
}

void writeOptions(const platform::Database &db, const QVariantMap &values)
{
    // The two lists grow in step, one "?" for each bound value. The row's id is bound after them,
    // as its "?" stands last in the statement.
    QStringList assignments;
    QVariantList bound;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const OptionColumn *c = optionColumn(it.key());
        // All names are checked before the transaction starts, so one wrong name among many leaves
        // the table as it was.
        if (!c)
            throw platform::DbError(
                platform::dberr::MissingColumn,
                QStringLiteral("saving the settings: no column %1 in Options").arg(it.key()));
        // Puts the catalogue's name into the SQL and not the caller's key, which served only to
        // find it.
        assignments << platform::Database::quoted(c->name) + QStringLiteral(" = ?");
        bound << it.value();
    }
    // An UPDATE with no assignments would be a syntax error. Returning here also means that an
    // empty map does not create a row.
    if (assignments.isEmpty())
        return;
    // Opened before the row is looked up, so the search, a possible insert and the update form one
    // unit.
    platform::WriteTransaction tx{db};
    // On an empty table value(0) gives an empty row and then an invalid QVariant, where at(0)
    // would fail. The null test below depends on this.
    const QVariant first = openRecordset(db, QStringLiteral("SELECT rowid FROM Options ORDER BY "
                                                            "rowid LIMIT 1"))
                               .rows()
                               .value(0)
                               .value(0);
    if (first.isNull()) {
        // Creates a row of defaults first, so that one UPDATE serves both cases. last_insert_rowid
        // answers for the latest insert on this connection, so no other insert may come between
        // the two lines.
        db.execute(QStringLiteral("INSERT INTO Options DEFAULT VALUES"));
        bound << db.scalar(QStringLiteral("SELECT last_insert_rowid()"));
    } else {
        bound << first;
    }
    // For OT1 = "Y" and ON10 = 1 the map's key order puts ON10 first: SET ON10 = ?, OT1 = ? WHERE
    // rowid = ?, bound to 1, "Y" and the id. Columns not named in the map keep their values.
    db.execute(QStringLiteral("UPDATE Options SET ") + assignments.join(QStringLiteral(", ")) +
                   QStringLiteral(" WHERE rowid = ?"),
               bound);
    tx.commit();
}

} // namespace data
