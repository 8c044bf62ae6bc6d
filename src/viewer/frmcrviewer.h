#pragma once

#include "ui/screen.h"
