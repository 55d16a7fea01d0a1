#include "hackinfo.h"

#include <type_traits>

// Static storage: every byte zero before main, and nothing to run at the
// end, so a thread still presenting never meets a destroyed record.
HACKINFORECORD HACKINFO;

static_assert(std::is_trivially_destructible_v<HACKINFORECORD>);
