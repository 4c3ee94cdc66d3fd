/* The demo cartridge's text engine: shows the messages of one pointer table
   in mode 3, one at a time, the next on each press of A. Every message is
   read through its pointer and drawn from the glyph sheet in the cartridge,
   so a moved message or a redrawn glyph shows as the game would show it. */
#include "engine_settings.h"

#include <stdint.h>

#define REG_DISPCNT (*(volatile uint16_t*)0x04000000)
#define REG_VCOUNT (*(volatile uint16_t*)0x04000006)
#define REG_KEYINPUT (*(volatile uint16_t*)0x04000130)
#define REG_WAITCNT (*(volatile uint16_t*)0x04000204)
#define VRAM ((volatile uint16_t*)0x06000000)

#define DISPLAY_MODE3 0x0003
#define DISPLAY_BG2 0x0400
/* Cartridge waits of 3,1 cycles and the prefetch buffer: what games set. */
#define FAST_CARTRIDGE 0x4317
#define KEY_A 0x0001

#define SCREEN_WIDTH 240
#define SCREEN_HEIGHT 160
#define CELL_WIDTH 8
#define CELL_HEIGHT 16
#define ROW_CELLS (SCREEN_WIDTH / CELL_WIDTH)
#define SCREEN_ROWS (SCREEN_HEIGHT / CELL_HEIGHT)

#define CARTRIDGE_START 0x08000000u
#define CARTRIDGE_BYTES 0x02000000u
/* The sheet's layout: 32 tiles of 32 bytes to a 1,024-byte tile row, each
   glyph its top tile in one row and its bottom tile in the next. */
#define TILE_BYTES 32
#define TILE_ROW_BYTES 1024
#define GLYPHS_PER_ROW 32
#define SHEET_GLYPHS 256
/* A message longer than this (a pointer broken into noise) is cut off. */
#define MAX_MESSAGE_UNITS 4096

extern const struct EngineSettings engine_settings;

static int InCartridge(uint32_t address, uint32_t bytes)
{
    return address >= CARTRIDGE_START && address - CARTRIDGE_START <= CARTRIDGE_BYTES - bytes;
}

static void WaitForVBlank(void)
{
    while (REG_VCOUNT >= SCREEN_HEIGHT) {
    }
    while (REG_VCOUNT < SCREEN_HEIGHT) {
    }
}

static void ClearScreen(uint16_t colour)
{
    volatile uint32_t* pixels = (volatile uint32_t*)VRAM;
    const uint32_t pair = colour | (uint32_t)colour << 16;
    for (int i = 0; i < SCREEN_WIDTH * SCREEN_HEIGHT / 2; ++i)
        pixels[i] = pair;
}

/* Glyph `code` with its top-left pixel at cell (row, column); colour
   indices 0 and 15 leave the background. A pixel row of a tile is one
   word, its left pixel in the low nibble. */
static void DrawGlyph(const struct EngineSettings* settings, int row, int column, uint32_t code)
{
    const uint32_t* top = (const uint32_t*)(settings->glyphSheetAddress + (code % GLYPHS_PER_ROW) * TILE_BYTES +
                                            (code / GLYPHS_PER_ROW) * 2 * TILE_ROW_BYTES);
    volatile uint16_t* pixel = VRAM + row * CELL_HEIGHT * SCREEN_WIDTH + column * CELL_WIDTH;
    for (int y = 0; y < CELL_HEIGHT; ++y, pixel += SCREEN_WIDTH) {
        uint32_t indices = top[(y / 8) * (TILE_ROW_BYTES / 4) + y % 8];
        for (int x = 0; x < CELL_WIDTH; ++x, indices >>= 4) {
            const unsigned index = indices & 0x0F;
            if (index != 0 && index != 15)
                pixel[x] = settings->palette[index];
        }
    }
}

/* The message the table's word `number` names: each run of character units
   a line from the first cell of a new row, a 31st code going on at the next
   row, control units drawing nothing, through the end unit. A word that
   names no place in the cartridge shows an empty screen. */
static void ShowMessage(const struct EngineSettings* settings, uint32_t number)
{
    ClearScreen(settings->background);
    const uint32_t word = ((const uint32_t*)settings->tableAddress)[number];
    if ((word & 1) != 0 || !InCartridge(word, 2))
        return;
    const uint16_t* unit = (const uint16_t*)word;
    uint32_t units = (CARTRIDGE_START + CARTRIDGE_BYTES - word) / 2;
    if (units > MAX_MESSAGE_UNITS)
        units = MAX_MESSAGE_UNITS;
    int row = -1, column = 0, inLine = 0;
    for (uint32_t i = 0; i < units && unit[i] != settings->endUnit; ++i) {
        const uint16_t code = unit[i];
        if (code >= settings->characterCodes) {
            inLine = 0;
            continue;
        }
        if (!inLine || column == ROW_CELLS) {
            ++row;
            column = 0;
            inLine = 1;
        }
        if (row >= SCREEN_ROWS)
            return;
        if (code < SHEET_GLYPHS)
            DrawGlyph(settings, row, column, code);
        ++column;
    }
}

int main(void)
{
    const struct EngineSettings* settings = &engine_settings;
    REG_WAITCNT = FAST_CARTRIDGE;
    REG_DISPCNT = DISPLAY_MODE3 | DISPLAY_BG2;
    const int usable = settings->magic == ENGINE_SETTINGS_MAGIC && settings->messageCount > 0 &&
                       InCartridge(settings->tableAddress, settings->messageCount * 4) &&
                       InCartridge(settings->glyphSheetAddress, SHEET_GLYPHS / GLYPHS_PER_ROW * 2 * TILE_ROW_BYTES);
    if (!usable) {
        ClearScreen(0);
        for (;;)
            WaitForVBlank();
    }
    uint32_t shown = 0;
    ShowMessage(settings, shown);
    uint16_t held = 0;
    for (;;) {
        WaitForVBlank();
        const uint16_t pressed = (uint16_t)~REG_KEYINPUT;
        if ((pressed & KEY_A) != 0 && (held & KEY_A) == 0) {
            shown = shown + 1 == settings->messageCount ? 0 : shown + 1;
            ShowMessage(settings, shown);
        }
        held = pressed;
    }
}
