#include "frmcrviewer.h"
