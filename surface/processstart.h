// Process start.
//
// Before static construction (and so before the host's SAVERINFO record is
// constructed) the services set floating-point arithmetic to round to
// nearest with exceptions masked and take the user's default locale for
// character classification. STARTPROCESS is then the first call of main:
// it stores the argument list and installs the fault handlers, and makes an
// exception that nothing catches (out of memory) end like SIGABRT: the abort
// report with error 14 and nothing else on standard error.
//
// Implemented once, in portable C++.
#pragma once

void STARTPROCESS(int ARGC, char** ARGV);
