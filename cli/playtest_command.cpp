// playtest: a cartridge image run in an emulator, headless, with keys
// pressed at given frames and the screen saved at others.
#include "cli/cli_io.h"
#include "rom/cartridge_header.h"
#include "platform/file_access.h"
#include "platform/file_replace.h"

#ifndef KESTOVAR_NO_EMULATOR
#include "cli/emulator_mgba.h"
#include "png/png_codec.h"
#endif

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// A press is held this many frames: long enough for a game that reads its
// keys once a frame, or every other, to see it.
constexpr uint32_t KeyHoldFrames = 6;
// Without --shots: the screen at this frame, and this many frames after each press.
constexpr uint32_t DefaultShotFrame = 60;
// An hour of the console's frames: more is no playtest but a mistake.
constexpr uint32_t MaxFrames = 60 * 60 * 60;

// Each button is one bit of its own, so that KeysDuring can combine several held at once with a
// bitwise or.
struct KeyName {
    const char* name;
    uint16_t bit; // the console's key register bit
};
// The message in ParseKeys spells out these names in the same order and is not built from the
// table, so a change here has to be made there too.
const KeyName KeyNames[] = {
    {"A", 1 << 0},     {"B", 1 << 1},     {"SELECT", 1 << 2}, {"START", 1 << 3}, {"RIGHT", 1 << 4},
    {"LEFT", 1 << 5},  {"UP", 1 << 6},    {"DOWN", 1 << 7},   {"R", 1 << 8},     {"L", 1 << 9},
};

// `frame` counts from 1, as typed. `key` holds a single button's bit; ParseKeys lets no press
// through with it at 0.
struct Press {
    uint32_t frame;
    uint16_t key;
};

// The items of a list given as one argument: split at spaces and commas.
std::vector<std::string> ListItems(const std::string& list)
{
    std::vector<std::string> items;
    std::string item;
    // The space added at the end closes the last item, which would otherwise be lost. Empty items
    // are dropped, so "60:A,  120:B" gives two items however many separators stand between them.
    for (char c : list + " ") {
        if (c == ' ' || c == ',' || c == '\t') {
            if (!item.empty())
                items.push_back(item);
            item.clear();
        } else {
            item += c;
        }
    }
    return items;
}

bool ParseFrame(const std::string& text, uint32_t* frame)
{
    // Nine digits are at most 999999999, which fits an unsigned long even where that has 32 bits,
    // so strtoul cannot overflow before the range is checked. The range is 1 to 60 * 60 * 60 =
    // 216000. Signs and blanks, which strtoul would take, are refused as non-digits; leading zeros
    // are allowed, so "060" is 60.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const unsigned long value = std::strtoul(text.c_str(), nullptr, 10);
    if (value == 0 || value > MaxFrames)
        return false;
    *frame = static_cast<uint32_t>(value);
    return true;
}

std::string FrameProblem(const std::string& option, const std::string& item)
{
    return option + " " + item + ": a frame is a number from 1 to " + std::to_string(MaxFrames);
}

// Presses are kept in the order given, not sorted by frame. An empty list is accepted and means no
// presses, unlike in ParseShots. After a false return `presses` may already hold the items before
// the bad one.
bool ParseKeys(const std::string& list, std::vector<Press>* presses, std::string* error)
{
    for (const std::string& item : ListItems(list)) {
        const size_t colon = item.find(':');
        // A key of 0 marks a button not found yet, which works because no entry of KeyNames has
        // the value 0. "60:" has an empty name, matches nothing and is refused by the same test.
        Press press = {0, 0};
        if (colon == std::string::npos || !ParseFrame(item.substr(0, colon), &press.frame)) {
            *error = colon == std::string::npos ? "--keys " + item + ": give FRAME:BUTTON, e.g. 60:A"
                                                : FrameProblem("--keys", item);
            return false;
        }
        // The name is raised to upper case before the search, so "60:start" works as well as
        // "60:START".
        std::string name = item.substr(colon + 1);
        for (char& c : name)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        for (const KeyName& key : KeyNames)
            if (name == key.name)
                press.key = key.bit;
        if (press.key == 0) {
            *error = "--keys " + item + ": the buttons are A B SELECT START RIGHT LEFT UP DOWN R L";
            return false;
        }
        presses->push_back(press);
    }
    return true;
}

bool ParseShots(const std::string& list, std::set<uint32_t>* shots, std::string* error)
{
    for (const std::string& item : ListItems(list)) {
        uint32_t frame = 0;
        if (!ParseFrame(item, &frame)) {
            *error = FrameProblem("--shots", item);
            return false;
        }
        shots->insert(frame);
    }
    // At least one frame has to come out of this, as RunPlaytest takes the last element of the set
    // without looking whether there is one. The set also sorts the frames and drops repeated ones.
    if (shots->empty()) {
        *error = "--shots: no frame given";
        return false;
    }
    return true;
}

std::string ShotName(const std::string& folder, uint32_t frame)
{
    char name[32];
    // Six digits hold the highest frame allowed, 216000, so the names are all of one length and
    // sort in frame order. Folder "out" or "out/" with frame 60 gives "out/frame-000060.png"
    // either way.
    std::snprintf(name, sizeof name, "frame-%06u.png", frame);
    const bool separated = !folder.empty() && (folder.back() == '/' || folder.back() == '\\');
    return folder + (separated ? "" : "/") + name;
}

#ifdef KESTOVAR_NO_EMULATOR
// Stands in for the real Play in a build without the emulator. RunPlaytest is the same in both, so
// arguments, paths and the image are still checked before this message appears.
int Play(const std::vector<uint8_t>&, const std::string&, const std::vector<Press>&, const std::set<uint32_t>&,
         uint32_t, const std::string&)
{
    ReportProblem("playtest: not in this build: it needs the emulator library libmgba");
    return ExitFailure;
}
#else
// The keys held while frame `frame` (1 for the first) runs: a press at frame
// F is held from the frame after F, so that the shot at F shows the screen
// before it.
uint16_t KeysDuring(const std::vector<Press>& presses, uint32_t frame)
{
    // A press at frame 60 counts for frames 61 to 66, which is KeyHoldFrames in all. Presses that
    // overlap are held together; the same button pressed again within that time just stays down
    // longer, without a release between.
    uint16_t keys = 0;
    for (const Press& press : presses)
        if (frame > press.frame && frame <= press.frame + KeyHoldFrames)
            keys |= press.key;
    return keys;
}

std::string Hex(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

// Runs `image` for `frames` frames with `presses`, writing the shots into `folder`.
int Play(const std::vector<uint8_t>& image, const std::string& imagePath, const std::vector<Press>& presses,
         const std::set<uint32_t>& shots, uint32_t frames, const std::string& folder)
{
    std::string error;
    std::unique_ptr<Emulator> emulator = Emulator::Boot(image, &error);
    if (!emulator) {
        ReportProblemAt(imagePath, 0, error);
        return ExitFailure;
    }
    // The screen when the first key is pressed; a game that never changes
    // it again did not take a single key.
    uint32_t earliestPress = presses.empty() ? 0 : presses.front().frame;
    // The presses may stand in any order, so the smallest frame has to be searched for; the first
    // one is only the starting value.
    for (const Press& press : presses)
        earliestPress = std::min(earliestPress, press.frame);
    std::vector<uint8_t> screenAtPress;
    // Without presses there is nothing to compare, so the flag starts as true and both the
    // comparison and the failure after the loop are skipped.
    bool screenChanged = presses.empty();
    for (uint32_t frame = 1; frame <= frames; ++frame) {
        // Within a frame the order matters: the keys are set for the frame that runs, and a fault
        // is looked for before the screen is used, so a frame in which the game stopped is not
        // saved. Shots of earlier frames are already on disk and stay there.
        emulator->RunFrame(KeysDuring(presses, frame));
        if (const EmulatorFault* fault = emulator->Fault()) {
            ReportProblem("playtest: frame " + std::to_string(frame) + ": the game stopped at " + Hex(fault->address) +
                          ": " + fault->what);
            return ExitFailure;
        }
        // At the frame of the first press the screen is only stored; its key is held from the next
        // frame on, so this is the picture before any key. Later frames are compared with it until
        // one differs, after which no further screens are fetched for this.
        if (!screenChanged && frame >= earliestPress) {
            std::vector<uint8_t> screen = emulator->ScreenRgb();
            if (frame == earliestPress)
                screenAtPress = std::move(screen);
            else
                screenChanged = screen != screenAtPress;
        }
        if (shots.count(frame) != 0) {
            const RgbPicture picture = {ConsoleScreenWidth, ConsoleScreenHeight, emulator->ScreenRgb()};
            std::vector<uint8_t> png;
            const std::string path = ShotName(folder, frame);
            if (!EncodeRgbPng(picture, &png, &error)) {
                ReportProblem("playtest: " + path + ": " + error);
                return ExitFailure;
            }
            // A new file of its own in DIR: a link of that name is replaced, never written through.
            Replacement shot;
            // `shot` only points to the bytes in `png`, which therefore has to live until
            // ReplaceFile has returned.
            shot.data = png.data();
            shot.size = png.size();
            shot.replaceLink = true;
            const FileResult written = ReplaceFile(path.c_str(), shot);
            if (!written.ok) {
                ReportFileProblem(path, written);
                return ExitFailure;
            }
            // The name is printed only once its file is written, so the list on stdout never holds
            // a shot that failed.
            std::printf("%s\n", path.c_str());
        }
    }
    if (!screenChanged) {
        ReportProblem("playtest: frame " + std::to_string(frames) + ": the game stopped at " +
                      Hex(emulator->ProgramCounter()) + ": the screen did not change from the first key press (frame " +
                      std::to_string(earliestPress) + ") to the end");
        return ExitFailure;
    }
    return ExitSuccess;
}
#endif

// Works from the cheapest check to the dearest: the options, the folder, the names of all the
// shots, the image and its header, and only then the emulator. Mistakes in the options end as
// usage errors before any file is looked at.
int RunPlaytest(const CommandContext& context)
{
    const std::string folder = context.options.positionals[0];
    std::vector<Press> presses;
    std::set<uint32_t> shots;
    std::string error;
    if (context.options.Has("--keys") && !ParseKeys(context.options.Get("--keys"), &presses, &error))
        return UsageError(context, error);
    if (context.options.Has("--shots")) {
        if (!ParseShots(context.options.Get("--shots"), &shots, &error))
            return UsageError(context, error);
    } else {
        // Presses "60:A 120:A" give shots at 60, 120 and 180: the fixed one, then 60 frames after
        // each press. A press so late that its shot would pass MaxFrames, such as one at 215990,
        // gets none. The sum cannot overflow, as ParseFrame has already limited the frame.
        shots.insert(DefaultShotFrame);
        for (const Press& press : presses)
            if (press.frame + DefaultShotFrame <= MaxFrames)
                shots.insert(press.frame + DefaultShotFrame);
    }
    // The set is in increasing order, so its last element is the last shot. Neither branch above
    // leaves it empty, which this line depends on.
    uint32_t frames = *shots.rbegin();
    if (context.options.Has("--frames")) {
        const std::string given = context.options.Get("--frames");
        if (!ParseFrame(given, &frames))
            return UsageError(context, FrameProblem("--frames", given));
        // A shorter run is refused because Play would end before that shot and return without
        // having written it. A longer one is allowed and simply runs on.
        if (frames < *shots.rbegin())
            return UsageError(context, "--frames " + given + ": the shot at frame " + std::to_string(*shots.rbegin()) +
                                           " comes after the run's end");
    }
    // The folder is never created. When its kind could not be found out, the reason is reported in
    // place of "no such folder".
    const PathInfo where = LookAtPath(folder.c_str());
    if (where.kind != PathKind::Folder) {
        ReportProblemAt(folder, 0, where.kind == PathKind::Unknown ? where.reason : "no such folder");
        return ExitFailure;
    }
    // All the names are checked before the first frame runs, so a clash with an input does not
    // come to light halfway, with some shots already replaced.
    for (uint32_t shot : shots)
        if (!OutputIsNoInput(context, ShotName(folder, shot)))
            return ExitFailure;

    const std::string imagePath = context.options.Has("--reference") ? context.referencePath : context.workingPath;
    std::vector<uint8_t> image;
    if (!ReadInputBytes(imagePath, InputKind::Image, &image))
        return ExitFailure;
    const std::string headerProblem = HeaderProblem(image.data(), image.size());
    if (!headerProblem.empty()) {
        ReportProblemAt(imagePath, 0, headerProblem);
        return ExitFailure;
    }
    return Play(image, imagePath, presses, shots, frames, folder);
}

}  // namespace

// The help gives the 6 frames of a press, the default shot at 60 and the button names as plain
// text. They do not follow KeyHoldFrames, DefaultShotFrame or KeyNames by themselves and have to
// be changed along with them.
const Command PlaytestCommand = {
    "playtest",
    "runs an image in an emulator and saves what the screen shows",
    "DIR",
    "Boots the working image (or, with --reference, the reference) from power-on in\n"
    "libmgba, headless, runs N frames and writes a 240 x 160 PNG of the screen at\n"
    "each frame of --shots as DIR/frame-000060.png (DIR a folder already there),\n"
    "printing each file's name. Any cartridge image with a valid header plays.\n"
    "A press at frame F is held for the 6 frames after it: the shot at F shows the\n"
    "screen before it. Fails (exit 1, naming the frame and the address) when the\n"
    "game stops: the processor runs outside the cartridge, work RAM and BIOS, or\n"
    "meets an undefined instruction, or keys were pressed and the screen did not\n"
    "change from the first press to the end. The shots before are kept.\n"
    "Not in the Windows build (libmgba is Linux's).\n",
    {{"--reference", OptionKind::Flag, nullptr, "play the reference image instead of the working one"},
     {"--keys", OptionKind::Value, "LIST",
      "presses FRAME:BUTTON, e.g. \"60:A 120:A 180:START\" (spaces or\n"
      "commas); buttons A B SELECT START RIGHT LEFT UP DOWN R L"},
     {"--shots", OptionKind::Value, "LIST",
      "the frames to save, e.g. \"60 120\" (default: 60, and 60 frames\n"
      "after each press)"},
     {"--frames", OptionKind::Value, "N", "the frames to run (default: the last shot's)"}},
    1,
    1,
    RunPlaytest,
};
