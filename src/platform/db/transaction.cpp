#include "transaction.h"

namespace platform {

WriteTransaction::WriteTransaction(Database db) : m_db(std::move(db))
{
    m_db.begin();
}

WriteTransaction::~WriteTransaction()
{
    if (m_done)
        return;
    try {
        m_db.rollback();
    } catch (...) {
        // A rollback that fails leaves the engine to roll back on close.
    }
}

void WriteTransaction::commit()
{
    try {
        m_db.commit();
    } catch (const DbError &) {
        // Database::commit has already ended this level, rolling back when it
        // was the outermost; a rollback from here could only end a newer
        // transaction the caller starts before this guard goes away.
        m_done = true;
        throw;
    }
    m_done = true;
}

} // namespace platform
