// What each core gives the shared part of the point listing
// (strokepoints.cpp): the listing procedure of each of its forms.
//
// Contract: POINTLISTER(WHICH) is the procedure of listing WHICH, or null
// when this build or this processor cannot run it. The procedure lists as
// LISTSTROKEPOINTS does; WHOLE true tells it that every point lies on the
// canvas, so that it tests none and leaves CS alone.
#pragma once
#include <cstdint>

using POINTLISTERPROC = int32_t (*)(double CA, double SA, double PX, double PY, int32_t COUNT, uint32_t** AT,
                                    double* CS, bool WHOLE);

POINTLISTERPROC POINTLISTER(int32_t WHICH);
