#pragma once

#include <QIcon>
#include <QList>

namespace shell {

// The sixty pictures the ribbon's buttons show (position 1 is element 0),
// taken from the desktop's icon theme by name, else from the freely
// licensed theme the program installs beside Qt, else Qt's own icons.
QList<QIcon> ImageList1();
QIcon ProgramIcon();

} // namespace shell
