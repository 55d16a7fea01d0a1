/*
 * Hands a procedure and its argument to a new detached thread through a heap record, which belongs
 * to that thread once pthread_create succeeds.
 */
#include "thread.h"

#include <new>

#include <pthread.h>

#include "faults.h"

namespace {

constexpr uint32_t DEFAULTSTACKSIZE = 1024u * 1024u;

struct THREADSTART {
    THREADPROCEDURE PROCEDURE;
    void* ARGUMENT;
};

void* RUNTHREAD(void* RECORD) {
    auto* START = static_cast<THREADSTART*>(RECORD);
    PREPARETHREADFORFAULTS();
    START->PROCEDURE(START->ARGUMENT);
    delete START;
    RELEASETHREADFAULTS();
    return nullptr;
}

}  // namespace

void* STARTTHREAD(THREADPROCEDURE PROCEDURE, void* ARGUMENT, uint32_t STACKSIZE) {
    // On the heap because this call may return before the new thread has read the record.
    auto* START = new (std::nothrow) THREADSTART{PROCEDURE, ARGUMENT};
    if (START == nullptr) return nullptr;

    pthread_attr_t ATTRIBUTES;
    if (pthread_attr_init(&ATTRIBUTES) != 0) {
        delete START;
        return nullptr;
    }
    pthread_t THREAD{};
    // The chain stops at the first failure, so a STACKSIZE that pthread_attr_setstacksize rejects
    // gives 0 and pthread_create is not reached.
    const int32_t MADE =
        pthread_attr_setstacksize(&ATTRIBUTES, STACKSIZE != 0 ? STACKSIZE : DEFAULTSTACKSIZE) == 0 &&
                pthread_attr_setdetachstate(&ATTRIBUTES, PTHREAD_CREATE_DETACHED) == 0 &&
                pthread_create(&THREAD, &ATTRIBUTES, RUNTHREAD, START) == 0
            ? -1
            : 0;
    pthread_attr_destroy(&ATTRIBUTES);
    if (MADE == 0) {
        // No thread took the record, so it is freed here; after a success RUNTHREAD deletes it.
        delete START;
        return nullptr;
    }
    // The thread's identifier serves as its handle; it is never 0 on glibc
    // or winpthreads, and nothing ever waits on it.
    static_assert(sizeof(pthread_t) <= sizeof(void*));
    return reinterpret_cast<void*>(static_cast<uintptr_t>(THREAD));
}
