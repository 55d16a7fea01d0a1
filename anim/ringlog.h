// The ring LOGPOS of logged particle states.
//   LOGPARTICLE        on every 800th step: SEED(I) as it stands at the start
//                      of the step goes into LOGPOS(NEXTONE), its heading
//                      turned a quarter turn to a side chosen by one draw
//   RESEEDWHENDRY      when THISONE >= NEXTONE after step 800: eleven fresh
//                      particles into consecutive slots, wrapping after 3999
// Both advance NEXTONE by (NEXTONE + 1) MOD 4000. Main thread only.
#pragma once
#include "runcycle.h"

void LOGPARTICLE(RUNSTATE& STATE);
void RESEEDWHENDRY(RUNSTATE& STATE);
