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

# Each found by a module of cmake/: -DCMAKE_DISABLE_FIND_PACKAGE_Mgba=ON or
# -DCMAKE_DISABLE_FIND_PACKAGE_ArmNoneEabi=ON configures as if it were missing.

# playtest's emulator, in the native build only.
if(NOT WIN32)
    find_package(Mgba)
endif()
kestovar_optional_part(KESTOVAR_PLAYTEST "${Mgba_FOUND}" "the emulator library libmgba (Debian: libmgba-dev)")

# The demo cartridge's program, built for the console's ARM7TDMI (tools/demo/cartridge).
find_package(ArmNoneEabi)
kestovar_optional_part(KESTOVAR_DEMO_CARTRIDGE "${ArmNoneEabi_FOUND}"
    "the ARM compiler arm-none-eabi-gcc (Debian: gcc-arm-none-eabi)")
