// The console run headless in libmgba: a cartridge image booted, frames run
// with keys held, the screen read back, and the ways a game stops watched
// for. Only this file's implementation sees libmgba; playtest drives it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

constexpr int32_t ConsoleScreenWidth = 240;
constexpr int32_t ConsoleScreenHeight = 160;

// The console's buttons, as bits of the key mask RunFrame takes (the order
// of the console's key register).
enum ConsoleKey : uint16_t {
    KeyA = 1 << 0,
    KeyB = 1 << 1,
    KeySelect = 1 << 2,
    KeyStart = 1 << 3,
    KeyRight = 1 << 4,
    KeyLeft = 1 << 5,
    KeyUp = 1 << 6,
    KeyDown = 1 << 7,
    KeyR = 1 << 8,
    KeyL = 1 << 9,
};

// Why the game stopped, at the first sign of it.
struct EmulatorFault {
    uint32_t address; // the instruction, or the address the processor went to
    std::string what;
};

class Emulator {
public:
    // The image booted from power-on without a BIOS file (libmgba's own
    // stands in), or nullptr with the reason in `error`. One at a time.
    static std::unique_ptr<Emulator> Boot(const std::vector<uint8_t>& image, std::string* error);
    ~Emulator();
    Emulator(const Emulator&) = delete;
    Emulator& operator=(const Emulator&) = delete;

    // Runs one frame with the keys of `keys` (ConsoleKey bits) held.
    void RunFrame(uint16_t keys);
    // The screen after the last frame: 240 x 160 pixels, 3 bytes each (red,
    // green, blue), row by row from the top.
    std::vector<uint8_t> ScreenRgb() const;
    // The first fault seen since boot: the processor running outside the
    // BIOS, work RAM and cartridge, or an undefined instruction; nullptr
    // while there was none.
    const EmulatorFault* Fault() const;
    // Where the processor is now.
    uint32_t ProgramCounter() const;

    struct Machine; // libmgba's core and what watches it

private:
    explicit Emulator(std::unique_ptr<Machine> machine);
    std::unique_ptr<Machine> machine_;
};
