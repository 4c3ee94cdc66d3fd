/* The demo cartridge: everything in ROM from 0x08000000, the entry first.
   The program keeps no writable data of its own outside the stack, so there
   is no .data to copy and no .bss to clear; the assertions hold it to that. */
ENTRY(_entry)

MEMORY
{
    rom  (rx)  : ORIGIN = 0x08000000, LENGTH = 32M
    iwram (rw) : ORIGIN = 0x03000000, LENGTH = 32K
}

SECTIONS
{
    .text : {
        KEEP(*(.entry))
        *(.text .text.*)
        *(.rodata .rodata.*)
    } > rom
    .data : { *(.data .data.*) } > iwram AT > rom
    .bss : { *(.bss .bss.* COMMON) } > iwram
    /DISCARD/ : { *(.comment) *(.ARM.attributes) *(.ARM.exidx*) *(.note*) }
}

ASSERT(SIZEOF(.data) == 0, "the demo cartridge keeps no initialised data")
ASSERT(SIZEOF(.bss) == 0, "the demo cartridge keeps no zeroed data")
