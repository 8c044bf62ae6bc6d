#pragma once

#include "database.h"

namespace platform {

// Rolls back unless commit() is reached. A transaction opened while another
// is running on the same connection joins it: only the outermost commits,
// and an inner one that is left without commit makes the whole roll back.
// A commit that fails has rolled back and throws DbError; nothing of the
// transaction is in the file then, and the connection is ready for the next.
class WriteTransaction
{
public:
    explicit WriteTransaction(Database db);
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction &) = delete;
    WriteTransaction &operator=(const WriteTransaction &) = delete;

    void commit();

private:
    Database m_db;
    bool m_done = false;
};

} // namespace platform
