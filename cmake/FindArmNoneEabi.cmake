# Finds the ARM compiler of the demo cartridge's program: Debian's
# gcc-arm-none-eabi (arm-none-eabi-gcc and arm-none-eabi-objcopy) on the
# building machine, whatever the build's own target.
find_program(KESTOVAR_ARM_CC arm-none-eabi-gcc)
find_program(KESTOVAR_ARM_OBJCOPY arm-none-eabi-objcopy)
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(ArmNoneEabi REQUIRED_VARS KESTOVAR_ARM_CC KESTOVAR_ARM_OBJCOPY)
