# Finds libmgba, the emulator playtest runs and the tests' independent
# reader of patches and table files: Debian's libmgba-dev, which ships no
# pkg-config file or CMake package. Defines Mgba::Mgba.
find_path(MGBA_INCLUDE_DIR mgba/core/core.h)
find_library(MGBA_LIBRARY mgba)
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(Mgba REQUIRED_VARS MGBA_LIBRARY MGBA_INCLUDE_DIR)
if(Mgba_FOUND AND NOT TARGET Mgba::Mgba)
    add_library(Mgba::Mgba UNKNOWN IMPORTED)
    set_target_properties(Mgba::Mgba PROPERTIES
        IMPORTED_LOCATION ${MGBA_LIBRARY}
        INTERFACE_INCLUDE_DIRECTORIES ${MGBA_INCLUDE_DIR})
endif()
