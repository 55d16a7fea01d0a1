// The controls of velmora-settings' dialog, for its resource, its code and
// the test probe that drives it.
#pragma once

#define IDC_FAST 101
#define IDC_PACED 102
#define IDC_SPEED 110
#define IDC_DELAY 111
#define IDC_LINGER 112
#define IDC_PREVIEW 120
#define IDC_SAVERPAGE 121
