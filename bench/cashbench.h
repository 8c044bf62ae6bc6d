#pragma once

// What the cash benches share: the scale benchmark's kept company topped up
// with payments and receipts, and the times of a step over its runs.
#include "data/schema.h"
#include "data/session.h"
#include "keptcompany.h"
#include "scale/cashtopup.h"
#include "timings.h"

#include <cstdio>

namespace bench {

// The kept company, brought up to the program's definition (indexes added
// since the fill) and statistics as the program's start does, signed in as
// the super user and topped up with cash.
inline bool OpenToppedUpCompany(const QString &dir, data::Session &session)
{
    if (!OpenKeptCompany(dir, session) || !UpdateKeptCompany(session))
        return false;
    session.signIn({1, QStringLiteral("admin"), QStringLiteral("SUPER USER")}, 1);
    return scale::ensureCashToppedUp(dir, session.company());
}

} // namespace bench
