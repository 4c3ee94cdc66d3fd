// The demo cartridge's own program (tools/demo/cartridge), built for the
// console's ARM7TDMI and placed at the start of the demo images: its entry
// branch, room for the header and the engine's settings, then its code.
#pragma once

#include <cstddef>
#include <cstdint>

extern const uint8_t DemoProgram[];
extern const size_t DemoProgramSize;
