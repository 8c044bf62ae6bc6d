#pragma once

#include <QtGlobal>

// Who is logged in, set by a successful login.
namespace dbModule {

qint64 &CurrentUserId();
// The number of the Login row just written; nothing reads it.
qint64 &CurrentLoginNo();

} // namespace dbModule
