/*
 * Compiles SQL on the engine connection that Qt's driver holds, binds QVariants to it and runs it,
 * either for a change count or for a full RecordSet. Both runs start in bindAll, which refuses a
 * lost transaction, resets the statement and binds anew, so one Statement can be run repeatedly
 * with different values. Both also reset it when stepping ends, by success or by error. Failures
 * become DbError from the connection's error state, which has to be read before another engine
 * call replaces it.
 */
#include "connection_p.h"

#include <QDateTime>
#include <QVariant>

namespace platform {

namespace {

// Reads the connection's latest error, not one kept by the statement, so it is called right after
// the failing call.
DbError engineError(sqlite3 *db, const QString &sql)
{
    return DbError::fromSqlite(sqlite3_extended_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)),
                               QLatin1String("running ") + statementLabel(sql),
                               QString::fromUtf8(sqlite3_db_filename(db, "main")),
                               sqlite3_system_errno(db));
}

DbError engineError(const StatementHandle &handle)
{
    return engineError(handle.db, QString::fromUtf8(sqlite3_sql(handle.stmt)));
}

// After a full disk or a failed write the engine may roll back the whole
// transaction on its own. A statement run after that would commit by itself,
// outside the transaction the caller believes it is in, and stay in the file
// even when the caller then rolls back; so it is refused instead.
void requireLiveTransaction(const StatementHandle &handle)
{
    // A depth above 0 says a transaction was begun, while autocommit being on says the engine has
    // none open; only the two together mean it was lost. At depth 0 autocommit is the normal state
    // and the statement passes.
    if (handle.connection && handle.connection->depth > 0 && sqlite3_get_autocommit(handle.db))
        throw DbError(dberr::Generic,
                      QLatin1String("running ") +
                          statementLabel(QString::fromUtf8(sqlite3_sql(handle.stmt))) +
                          QLatin1String(": the transaction was already rolled back after an "
                                        "earlier error."));
}

// Null the way the rest of the layer binds it: a null QString, QByteArray,
// date or time is Null too.
bool isNullValue(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return true;
    // In Qt 6 QVariant::isNull() does not ask the value inside, so a variant holding a null
    // QString gets past the test above and has to be unpacked here. An empty but not null text
    // stays a text.
    switch (v.typeId()) {
    case QMetaType::QString:
        return v.toString().isNull();
    case QMetaType::QByteArray:
        return v.toByteArray().isNull();
    case QMetaType::QDate:
        return v.toDate().isNull();
    case QMetaType::QTime:
        return v.toTime().isNull();
    case QMetaType::QDateTime:
        return v.toDateTime().isNull();
    default:
        return false;
    }
}

int bindText(sqlite3_stmt *stmt, int index, const QString &text)
{
    // The length is in bytes, not characters: "abc" is 3 UTF-16 units and passes 6.
    // SQLITE_TRANSIENT makes the engine take its own copy, needed because callers pass temporaries
    // that are gone before the statement is stepped.
    return sqlite3_bind_text16(stmt, index, text.utf16(), int(text.size() * sizeof(char16_t)),
                               SQLITE_TRANSIENT);
}

int bindOne(sqlite3_stmt *stmt, int index, const QVariant &v)
{
    if (isNullValue(v))
        return sqlite3_bind_null(stmt, index);
    switch (v.typeId()) {
    // Booleans share the integer path, so true is stored as 1 and reads back as a number.
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return sqlite3_bind_int64(stmt, index, v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(stmt, index, v.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray bytes = v.toByteArray();
        return sqlite3_bind_blob(stmt, index, bytes.constData(), int(bytes.size()),
                                 SQLITE_TRANSIENT);
    }
    // The engine has no date type: dates and times are stored as text and come back from
    // columnValue as QString, which dateOf can parse again when it begins with an ISO date.
    case QMetaType::QDate:
        return bindText(stmt, index, v.toDate().toString(Qt::ISODate));
    case QMetaType::QTime:
        return bindText(stmt, index, v.toTime().toString(QStringLiteral("hh:mm:ss.zzz")));
    case QMetaType::QDateTime:
        return bindText(stmt, index, v.toDateTime().toString(Qt::ISODateWithMs));
    default:
        return bindText(stmt, index, v.toString());
    }
}

// A column as Qt SQL gives it: Null is a null text.
QVariant columnValue(sqlite3_stmt *stmt, int column)
{
    // The type is asked for first, since fetching a column in another form may convert it and
    // leave its type undefined. Text and blobs are copied into Qt's own objects, because the
    // engine's buffers last only until the next step or reset.
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, column));
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, column)),
                          sqlite3_column_bytes(stmt, column));
    case SQLITE_TEXT:
        return QString::fromUtf16(
            static_cast<const char16_t *>(sqlite3_column_text16(stmt, column)),
            sqlite3_column_bytes16(stmt, column) / int(sizeof(char16_t)));
    default:
        // A null variant typed as QString, so isNull() is true and toString() gives an empty text.
        return QVariant(QMetaType::fromType<QString>());
    }
}

// Readies the statement for a run with these values.
sqlite3_stmt *bindAll(const StatementHandle &handle, const QVariantList &values)
{
    sqlite3_stmt *stmt = handle.stmt;
    if (!stmt)
        throw DbError(dberr::NotOpen, QStringLiteral("The database is not open."));
    requireLiveTransaction(handle);
    // The engine refuses to bind to a statement that is midway through a run, so the reset comes
    // first. It keeps the old bindings, though; clearing them makes a parameter left without a
    // value Null instead of last run's value.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    for (int i = 0; i < values.size(); ++i) {
        // Parameters count from 1. More values than the statement has parameters fail here with a
        // range error.
        if (bindOne(stmt, i + 1, values.at(i)) != SQLITE_OK)
            throw engineError(handle);
    }
    return stmt;
}

} // namespace

sqlite3 *engineHandle(const QSqlDatabase &db)
{
    const QVariant handle = db.driver()->handle();
    // The type name is checked before the cast below, which reads the variant's raw storage as a
    // sqlite3 pointer and would misread any other type. The pointer returned still belongs to the
    // Qt driver.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw DbError(dberr::NotOpen, QStringLiteral("The database is not open."));
    sqlite3 *raw = *static_cast<sqlite3 *const *>(handle.constData());
    if (!raw)
        throw DbError(dberr::NotOpen, QStringLiteral("The database is not open."));
    return raw;
}

QString statementLabel(const QString &sql)
{
    constexpr int words = 6;
    // Line breaks and runs of blanks collapse first, so a label is one line: "SELECT a, b FROM t
    // WHERE id = 1" becomes "SELECT a, b FROM t WHERE ...".
    const QStringList parts = sql.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QString label = parts.mid(0, words).join(QLatin1Char(' '));
    if (parts.size() > words)
        label += QLatin1String(" ...");
    return label;
}

Statement::Statement(const Database &db, const QString &sql)
    : m_handle(std::make_shared<StatementHandle>())
{
    sqlite3 *raw = engineHandle(db.handle());
    // The null last argument drops the position where compiling stopped: only the first statement
    // in the text is compiled.
    if (sqlite3_prepare16_v2(raw, sql.utf16(), int(sql.size() * sizeof(char16_t)), &m_handle->stmt,
                             nullptr) != SQLITE_OK) {
        // Built from raw because the handle has no db yet, and before finalize, so that the error
        // is still that of the compile.
        const DbError error = engineError(raw, sql);
        m_handle->finalize();
        throw error;
    }
    m_handle->db = raw;
    m_handle->connection = db.d.get();
    auto &live = db.d->statements;
    // The list holds weak references, so it keeps no statement alive. Expired ones are swept out
    // once it has 32 entries; if all 32 are still in use, it simply grows.
    if (live.size() >= 32) {
        std::erase_if(live, [](const std::weak_ptr<StatementHandle> &w) { return w.expired(); });
    }
    live.push_back(m_handle);
}

qint64 Statement::execute(const QVariantList &values)
{
    sqlite3_stmt *stmt = bindAll(*m_handle, values);
    int rc;
    // Rows are stepped over and dropped; the statement has to reach its end for its work to be
    // complete.
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        const DbError error = engineError(*m_handle);
        sqlite3_reset(stmt);
        throw error;
    }
    // This is the connection's count for its latest INSERT, UPDATE or DELETE; a SELECT or CREATE
    // leaves the earlier count standing.
    const qint64 changed = sqlite3_changes64(m_handle->db);
    sqlite3_reset(stmt);
    return changed;
}

RecordSet Statement::query(const QVariantList &values)
{
    sqlite3_stmt *stmt = bindAll(*m_handle, values);
    const int count = sqlite3_column_count(stmt);
    QStringList fields;
    fields.reserve(count);
    for (int i = 0; i < count; ++i)
        fields << QString::fromUtf16(static_cast<const char16_t *>(sqlite3_column_name16(stmt, i)));
    QList<QVariantList> rows;
    int rc;
    // Rows gather in memory until the engine reports the end. An error midway throws and discards
    // those already read, so a caller never gets a partial set.
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        QVariantList row;
        row.reserve(count);
        for (int i = 0; i < count; ++i)
            row << columnValue(stmt, i);
        rows << std::move(row);
    }
    if (rc != SQLITE_DONE) {
        const DbError error = engineError(*m_handle);
        sqlite3_reset(stmt);
        throw error;
    }
    // Ends the read at once; a statement left unreset could keep its hold on the file while the
    // Statement lives.
    sqlite3_reset(stmt);
    return RecordSet(std::move(fields), std::move(rows));
}

} // namespace platform
