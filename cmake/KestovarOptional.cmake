# The parts a build of kestovar-cli alone can do without: each an option ON,
# OFF or AUTO (the default: on when what it needs is found). Without them the
# program or command concerned says what it needs.

# kestovar_optional_part(OPTION FOUND NEEDS): sets KESTOVAR_HAS_<NAME> of the
# option KESTOVAR_<NAME> from FOUND (whether NEEDS, the words for what it
# needs, is there); ON with NEEDS missing stops the configure.
function(kestovar_optional_part option found needs)
    set(${option} AUTO CACHE STRING "ON, OFF or AUTO (on when ${needs} is found)")
    set_property(CACHE ${option} PROPERTY STRINGS AUTO ON OFF)
    if(${option} STREQUAL "AUTO")
        set(enabled ${found})
    elseif(${option})
        if(NOT found)
            message(FATAL_ERROR "${option} is on, but ${needs} is missing (scripts/install-deps.sh)")
        endif()
        set(enabled TRUE)
    else()
        set(enabled FALSE)
    endif()
    if(enabled)
        message(STATUS "${option}: on")
    else()
        message(STATUS "${option}: off (it needs ${needs})")
    endif()
    string(REPLACE "KESTOVAR_" "KESTOVAR_HAS_" result ${option})
    set(${result} ${enabled} PARENT_SCOPE)
    set(${result}_NEEDS "${needs}" PARENT_SCOPE)
endfunction()

# playtest's emulator: Debian's libmgba (libmgba-dev, which ships no
# pkg-config file), in the native build only.
set(mgba_found FALSE)
if(NOT WIN32)
    find_path(MGBA_INCLUDE_DIR mgba/core/core.h)
    find_library(MGBA_LIBRARY mgba)
    if(MGBA_INCLUDE_DIR AND MGBA_LIBRARY)
        set(mgba_found TRUE)
    endif()
endif()
kestovar_optional_part(KESTOVAR_PLAYTEST ${mgba_found} "the emulator library libmgba (Debian: libmgba-dev)")

# The demo cartridge's program, built for the console's ARM7TDMI with
# Debian's gcc-arm-none-eabi (tools/demo/cartridge).
find_program(KESTOVAR_ARM_CC arm-none-eabi-gcc)
find_program(KESTOVAR_ARM_OBJCOPY arm-none-eabi-objcopy)
set(arm_found FALSE)
if(KESTOVAR_ARM_CC AND KESTOVAR_ARM_OBJCOPY)
    set(arm_found TRUE)
endif()
kestovar_optional_part(KESTOVAR_DEMO_CARTRIDGE ${arm_found}
    "the ARM compiler arm-none-eabi-gcc (Debian: gcc-arm-none-eabi)")
