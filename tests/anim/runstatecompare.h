// Exact comparison of two RUNSTATE records: every variable and every field
// of every particle record, floats compared bit for bit.
#pragma once
#include <string>

#include "runcycle.h"

// Empty when the two agree; otherwise names the first difference.
std::string RUNSTATEDIFFERENCE(const RUNSTATE& ONE, const RUNSTATE& OTHER);
