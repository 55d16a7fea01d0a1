/*
 * Defines each thread's error record; constinit guarantees that it needs no start-up code.
 */
#include "errorstate.h"

constinit thread_local ERRORSTATE THREADSTATE = {0, nullptr, nullptr};
