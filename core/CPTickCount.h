// The system tick count: sixtieths of a second since the process started.
#pragma once

#include <cstdint>

uint32_t CPTickCount();
