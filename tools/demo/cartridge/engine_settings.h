/* What the demo cartridge's text engine is told by the image builder: the
   words it reads at a fixed place just after the cartridge header. Plain C,
   shared by the ARM program that reads them and the C++ builder that writes
   them, so that the script's facts (where the table is, the end unit, the
   font's colours) are kept where the builder keeps them, not in the program. */
#ifndef KESTOVAR_ENGINE_SETTINGS_H
#define KESTOVAR_ENGINE_SETTINGS_H

#include <stdint.h>

/* Byte offset of the settings in the image; the program's start code follows them. */
#define ENGINE_SETTINGS_OFFSET 0xC0
#define ENGINE_SETTINGS_BYTES 0x40
/* "KVEN" little-endian: settings the builder wrote, not zero bytes. */
#define ENGINE_SETTINGS_MAGIC 0x4E45564Bu

struct EngineSettings {
    uint32_t magic;
    uint32_t tableAddress;      /* cartridge address of the pointer table the engine shows */
    uint32_t messageCount;      /* words in that table */
    uint32_t glyphSheetAddress; /* cartridge address of glyph 0's top tile */
    uint16_t endUnit;           /* the unit that ends a message */
    uint16_t characterCodes;    /* units below it are characters, all others control units */
    uint16_t background;        /* BGR555, a colour the font's palette does not use */
    uint16_t palette[16];       /* BGR555 by colour index; 0 and 15 are never drawn */
    uint16_t reserved;
};

#endif
