@ The demo cartridge's start-up code: the entry branch, room for the
@ cartridge header and the engine's settings (both written by the image
@ builder), then stacks for the modes the program runs in, and main.
    .section .entry, "ax"
    .arm
    .global _entry
_entry:
    b       _start
    @ 0x04-0xBF: logo area (left zero) and header, filled by the builder.
    .space  0xBC
    .global engine_settings
engine_settings:
    .space  0x40

    .global _start
_start:
    @ IRQ mode's stack, then System mode's; no interrupt is enabled, so the
    @ IRQ stack is only there for a handler added later.
    mov     r0, #0x12
    msr     cpsr_c, r0
    ldr     sp, =0x03007FA0
    mov     r0, #0x1F
    msr     cpsr_c, r0
    ldr     sp, =0x03007F00
    @ main is Thumb code, which runs faster from the cartridge's 16-bit bus.
    ldr     r0, =main
    mov     lr, pc
    bx      r0
    @ main never returns; should it, stay here rather than run into data.
1:  b       1b
    .pool
