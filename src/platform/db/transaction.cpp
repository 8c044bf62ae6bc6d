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
    m_done = true;
    m_db.commit();
}

} // namespace platform
