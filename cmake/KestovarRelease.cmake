# The target release-zip of the Windows build: the two programs,
# make-demo-images.exe, README.txt (docs/windows-guide.txt) and LICENSE.txt in ${KESTOVAR_DIST_DIR}/kestovar-VERSION-win32.zip, the
# same bytes from the same commit (scripts/release_zip.py). scripts/release.sh
# builds it from a clean tree.
if(NOT TARGET kestovar_demo)
    message(STATUS "release-zip left out: make-demo-images.exe of this build has no demo images")
    return()
endif()
find_package(Python3 COMPONENTS Interpreter)
if(NOT Python3_Interpreter_FOUND)
    message(STATUS "release-zip left out: it needs Python 3")
    return()
endif()

set(KESTOVAR_DIST_DIR ${PROJECT_SOURCE_DIR}/dist CACHE PATH "Folder of the release zip")
set(KESTOVAR_RELEASE_ZIP ${KESTOVAR_DIST_DIR}/kestovar-${PROJECT_VERSION}-win32.zip)

add_custom_target(release-zip
    COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/release_zip.py
        --version ${PROJECT_VERSION} --source ${PROJECT_SOURCE_DIR} --out ${KESTOVAR_RELEASE_ZIP}
        $<TARGET_FILE:kestovar> $<TARGET_FILE:kestovar-cli> $<TARGET_FILE:make-demo-images>
    COMMENT "Packing ${KESTOVAR_RELEASE_ZIP}"
    VERBATIM)
add_dependencies(release-zip kestovar kestovar-cli make-demo-images)
