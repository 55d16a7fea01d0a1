// The name of the temporary file that a new file is written under before it
// replaces its target.
//
// TEMPPATHBESIDE: the path of a file named ".velmora-render-" + 16 hex digits
// of NONCE + ".tmp" in the folder of TARGET, where the folder is everything
// up to and including the last of the SEPARATORS in TARGET (none: the current
// folder). The name is short and fixed in length, so it fits every folder
// that the target's own name fits, whatever the length of that name.
// NEXTNONCE: the next nonce to try when a name is taken: a 64-bit mix of the
// last one, so that two processes started from similar nonces soon differ.
//
// Implemented once, in portable C++.
#pragma once
#include <cstdint>
#include <string>

std::string TEMPPATHBESIDE(const std::string& TARGET, uint64_t NONCE, const char* SEPARATORS);
uint64_t NEXTNONCE(uint64_t NONCE);
