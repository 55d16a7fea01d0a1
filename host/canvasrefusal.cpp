/*
 * Stores the error number in the calling thread's state before the report, which never returns.
 */
#include "canvasrefusal.h"

#include "errornumbers.h"
#include "errorstate.h"
#include "programend.h"

void REFUSECANVAS(const char* MODULE) {
    THREADERRORSTATE().ERRORNUMBER = ERRORILLEGALCALL;
    ABORTREPORT(ERRORILLEGALCALL, CANVASREFUSEDLINE, MODULE);
}
