#pragma once

#include "data/dbmodule.h"
#include "support/programfolder.h"

#include <memory>

// A fresh program folder whose company file is open as the company
// database; nullptr when it cannot be opened.
inline std::unique_ptr<testsupport::ProgramFolder> openFreshCompany()
{
    auto folder = std::make_unique<testsupport::ProgramFolder>();
    if (!folder->openCompany())
        return nullptr;
    return folder;
}
