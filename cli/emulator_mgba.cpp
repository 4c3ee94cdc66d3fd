#include "cli/emulator_mgba.h"

#include <cstdarg>

#include <dlfcn.h>

extern "C" {
#include <mgba/core/core.h>
#include <mgba/core/log.h>
#include <mgba/internal/arm/arm.h>
#include <mgba-util/vfs.h>
}

namespace {

// libmgba and what it links (a video encoder, GL, a scripting language: a
// hundred and more libraries) are loaded only when a command boots the
// console: linked to the program, they cost every command 35 ms to start.
struct Library {
    decltype(&mLogSetDefaultLogger) setDefaultLogger = nullptr;
    decltype(&mCoreCreate) createCore = nullptr;
    decltype(&mCoreInitConfig) initConfig = nullptr;
    decltype(&mCoreConfigDeinit) deinitConfig = nullptr;
    decltype(&VFileFromConstMemory) fileFromMemory = nullptr;
};

template <class Function>
bool Find(void* library, const char* name, Function* function)
{
    *function = reinterpret_cast<Function>(dlsym(library, name));
    return *function != nullptr;
}

// The library's calls, or nullptr after `error` says why it cannot be loaded.
const Library* LoadLibrary(std::string* error)
{
    static Library calls;
    static std::string problem;
    static const bool loaded = [] {
        void* library = dlopen(KESTOVAR_MGBA_SONAME, RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            const char* why = dlerror();
            problem = std::string("libmgba cannot be loaded: ") + (why != nullptr ? why : KESTOVAR_MGBA_SONAME);
            return false;
        }
        if (Find(library, "mLogSetDefaultLogger", &calls.setDefaultLogger) &&
            Find(library, "mCoreCreate", &calls.createCore) && Find(library, "mCoreInitConfig", &calls.initConfig) &&
            Find(library, "mCoreConfigDeinit", &calls.deinitConfig) &&
            Find(library, "VFileFromConstMemory", &calls.fileFromMemory))
            return true;
        problem = std::string("libmgba lacks a call it needs (") + KESTOVAR_MGBA_SONAME + ")";
        return false;
    }();
    if (!loaded) {
        *error = problem;
        return nullptr;
    }
    return &calls;
}

// libmgba's messages (missing BIOS, save types guessed) are not the user's
// business; what matters is caught through the processor's hooks.
void IgnoreLog(mLogger*, int, mLogLevel, const char*, va_list) {}
mLogger QuietLogger = {IgnoreLog, nullptr};

// Where code may run: the BIOS (interrupts and system calls go through it),
// the two work RAMs and the cartridge's image in any of its wait-state mirrors.
bool MayRunAt(uint32_t address, size_t imageSize)
{
    switch (address >> 24) {
    case 0x00:
        return address < 0x4000;
    case 0x02:
    case 0x03:
        return true;
    case 0x08: case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D:
        return (address & 0x01FFFFFF) < imageSize;
    default:
        return false;
    }
}

}  // namespace

struct Emulator::Machine {
    mCore* core = nullptr;
    std::vector<uint8_t> image; // libmgba reads the cartridge from here while it runs
    std::vector<uint32_t> screen = std::vector<uint32_t>(ConsoleScreenWidth * ConsoleScreenHeight);
    void (*setActiveRegion)(ARMCore*, uint32_t) = nullptr;
    void (*hitIllegal)(ARMCore*, uint32_t) = nullptr;
    bool faulted = false;
    EmulatorFault fault;

    ARMCore* Cpu() const { return static_cast<ARMCore*>(core->cpu); }

    void Record(uint32_t address, const std::string& what)
    {
        if (!faulted) {
            faulted = true;
            fault = {address, what};
        }
    }
};

namespace {

// The processor's hooks have no context of their own; one machine runs at a time.
Emulator::Machine* Watched = nullptr;

void WatchRegion(ARMCore* cpu, uint32_t address)
{
    if (!MayRunAt(address, Watched->image.size()))
        Watched->Record(address, "the processor ran outside the cartridge, work RAM and BIOS");
    Watched->setActiveRegion(cpu, address);
}

void WatchIllegal(ARMCore* cpu, uint32_t opcode)
{
    const uint32_t pc = static_cast<uint32_t>(cpu->gprs[15]) - (cpu->executionMode == MODE_THUMB ? 4 : 8);
    char what[64];
    std::snprintf(what, sizeof what, "undefined instruction 0x%0*X", cpu->executionMode == MODE_THUMB ? 4 : 8,
                  opcode);
    Watched->Record(pc, what);
    Watched->hitIllegal(cpu, opcode);
}

}  // namespace

std::unique_ptr<Emulator> Emulator::Boot(const std::vector<uint8_t>& image, std::string* error)
{
    if (Watched != nullptr) {
        *error = "another emulator is running";
        return nullptr;
    }
    const Library* mgba = LoadLibrary(error);
    if (mgba == nullptr)
        return nullptr;
    mgba->setDefaultLogger(&QuietLogger);
    auto machine = std::make_unique<Machine>();
    machine->image = image;
    machine->core = mgba->createCore(mPLATFORM_GBA);
    if (machine->core == nullptr || !machine->core->init(machine->core)) {
        *error = "libmgba cannot create a console";
        return nullptr;
    }
    mCore* core = machine->core;
    mgba->initConfig(core, nullptr);
    core->setVideoBuffer(core, reinterpret_cast<color_t*>(machine->screen.data()), ConsoleScreenWidth);
    VFile* rom = mgba->fileFromMemory(machine->image.data(), machine->image.size());
    if (rom == nullptr || !core->loadROM(core, rom)) {
        if (rom != nullptr)
            rom->close(rom);
        core->deinit(core);
        *error = "libmgba does not take the image as a cartridge";
        return nullptr;
    }
    core->reset(core);
    ARMCore* cpu = machine->Cpu();
    machine->setActiveRegion = cpu->memory.setActiveRegion;
    machine->hitIllegal = cpu->irqh.hitIllegal;
    cpu->memory.setActiveRegion = WatchRegion;
    cpu->irqh.hitIllegal = WatchIllegal;
    Watched = machine.get();
    return std::unique_ptr<Emulator>(new Emulator(std::move(machine)));
}

Emulator::Emulator(std::unique_ptr<Machine> machine) : machine_(std::move(machine)) {}

Emulator::~Emulator()
{
    Watched = nullptr;
    mCore* core = machine_->core;
    core->unloadROM(core);
    std::string loaded;
    LoadLibrary(&loaded)->deinitConfig(&core->config);
    core->deinit(core);
}

void Emulator::RunFrame(uint16_t keys)
{
    machine_->core->setKeys(machine_->core, keys);
    machine_->core->runFrame(machine_->core);
}

std::vector<uint8_t> Emulator::ScreenRgb() const
{
    std::vector<uint8_t> rgb;
    rgb.reserve(machine_->screen.size() * 3);
    for (uint32_t pixel : machine_->screen) {
        // libmgba's 32-bit colour: red in the low byte, then green, then blue.
        rgb.push_back(static_cast<uint8_t>(pixel));
        rgb.push_back(static_cast<uint8_t>(pixel >> 8));
        rgb.push_back(static_cast<uint8_t>(pixel >> 16));
    }
    return rgb;
}

const EmulatorFault* Emulator::Fault() const
{
    return machine_->faulted ? &machine_->fault : nullptr;
}

uint32_t Emulator::ProgramCounter() const
{
    // Between instructions libmgba's PC is one instruction past the next to
    // run (it reads two past while one executes, as the processor's does).
    const ARMCore* cpu = machine_->Cpu();
    return static_cast<uint32_t>(cpu->gprs[15]) - (cpu->executionMode == MODE_THUMB ? 2 : 4);
}
