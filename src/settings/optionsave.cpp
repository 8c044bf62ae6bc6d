/*
 * Checks and stores settings values, and reads or switches the language pack's active language.
 * RefusedInterval looks only at the map it is given, and SaveSettings does not call it, so the
 * check belongs before the save. A pack that does not open counts as no pack.
 */
#include "optionsave.h"

#include "data/dbmodule.h"
#include "data/options.h"
#include "data/session.h"
#include "platform/db/recordset.h"
#include "platform/db/transaction.h"

#include <QStringList>

namespace settings {

QString RefusedInterval(const QVariantMap &values)
{
    for (const data::OptionColumn &column : data::optionColumns()) {
        const auto it = values.constFind(column.name);
        // A column absent from the map passes. Text that is no number converts to 0 and is
        // refused, as -5 is, while 0.5 passes.
        if (column.positive && it != values.cend() && !(it->toDouble() > 0))
            return column.name;
    }
    return {};
}

void SaveSettings(data::Session &session, const QVariantMap &values, qint64 languageId)
{
    // A file without its settings row is not given one here.
    session.options().requireRow();
    session.saveOptions(values);
    if (!dbModule::OpenLanguagePack())
        return;
    const platform::Database &pack = dbModule::LanguageDatabase();
    {
        // The inner block ends the transaction object before the pack is closed; clearing and
        // setting the flag commit together.
        platform::WriteTransaction tx(pack);
        pack.execute(QStringLiteral("Update Language Set Show = 'N'"));
        pack.execute(QStringLiteral("Update Language Set Show = 'Y' Where LanguageID = ?"),
                     {languageId});
        tx.commit();
    }
    dbModule::CloseLanguagePack();
}

std::optional<PackLanguages> ReadPackLanguages()
{
    if (!dbModule::OpenLanguagePack())
        return std::nullopt;
    const platform::Database &pack = dbModule::LanguageDatabase();
    PackLanguages found;
    const platform::RecordSet rows = pack.query(
        QStringLiteral("Select LanguageID, LanguageName From Language Order By LanguageID"));
    for (const QVariantList &row : rows.rows())
        if (!row.at(1).isNull())
            found.languages.append({row.at(0), row.at(1).toString()});
    found.active = pack.scalar(QStringLiteral("Select LanguageID From Language Where Show = 'Y'"));
    return found;
}

} // namespace settings
