// Placeholder: the animation's run cycle. Declares the names the program
// entry uses; the animation fills in the rest.
#pragma once
#include <atomic>
#include <cstdint>
