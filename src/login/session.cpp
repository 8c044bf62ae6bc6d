/*
 * Two process-wide numbers, each 0 until assigned through its reference.
 */
#include "session.h"

namespace dbModule {

qint64 &CurrentUserId()
{
    static qint64 id = 0;
    return id;
}

qint64 &CurrentLoginNo()
{
    static qint64 number = 0;
    return number;
}

} // namespace dbModule
