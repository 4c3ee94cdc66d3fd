# The house of the code: what each folder may include besides itself, lowest
# first. The one place of this map: each folder's library links the libraries
# of the folders named here and sees their headers only through them, so the
# build itself refuses an include that runs another way.
# tests/structure/test_layers.py reads the map (layers.json in the build tree)
# and checks every include of the tree against it, the edges a library gets
# only through another (rom's platform/ in translation/, say) included.
set(KESTOVAR_LAYERS platform png rom translation view editor patch script report res cli win32 tools)
set(KESTOVAR_LAYER_platform "")
set(KESTOVAR_LAYER_png "")
set(KESTOVAR_LAYER_rom platform)
set(KESTOVAR_LAYER_translation rom)
set(KESTOVAR_LAYER_view rom png)
set(KESTOVAR_LAYER_editor platform rom view translation)
set(KESTOVAR_LAYER_patch platform rom)
set(KESTOVAR_LAYER_script platform rom translation view)
set(KESTOVAR_LAYER_report platform rom translation view script patch png)
set(KESTOVAR_LAYER_res "")
set(KESTOVAR_LAYER_cli platform rom translation view editor script patch png report)
set(KESTOVAR_LAYER_win32 platform rom translation view editor script res)
set(KESTOVAR_LAYER_tools platform rom translation view win32)

# The map for the structure test, written at each configure.
set(layers_json "{")
set(separator "")
foreach(folder IN LISTS KESTOVAR_LAYERS)
    list(TRANSFORM KESTOVAR_LAYER_${folder} PREPEND "\"" OUTPUT_VARIABLE quoted)
    list(TRANSFORM quoted APPEND "\"")
    list(JOIN quoted ", " below)
    string(APPEND layers_json "${separator}\n    \"${folder}\": [${below}]")
    set(separator ",")
endforeach()
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/layers.json CONTENT "${layers_json}\n}\n")

# kestovar_include_root(FOLDER VARIABLE): sets VARIABLE to a folder of the
# build tree that holds FOLDER of the source tree alone (a link to it), so that
# a target given it includes "FOLDER/name.h" and nothing of another folder.
function(kestovar_include_root folder variable)
    set(root ${PROJECT_BINARY_DIR}/include/${folder})
    if(NOT EXISTS ${root}/${folder})
        file(MAKE_DIRECTORY ${root})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    endif()
    set(${variable} ${root} PARENT_SCOPE)
endfunction()

# kestovar_scope_of(TARGET VARIABLE): how TARGET passes on what it is given:
# a library to its users (its headers include what it includes), a program
# to no one.
function(kestovar_scope_of target variable)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
        set(${variable} INTERFACE PARENT_SCOPE)
    elseif(type STREQUAL "EXECUTABLE" OR type STREQUAL "MODULE_LIBRARY")
        set(${variable} PRIVATE PARENT_SCOPE)
    else()
        set(${variable} PUBLIC PARENT_SCOPE)
    endif()
endfunction()

# kestovar_includes(TARGET FOLDER...): TARGET includes the headers of these
# folders (a test or a benchmark over a shell's sources, say).
function(kestovar_includes target)
    kestovar_scope_of(${target} scope)
    foreach(folder IN LISTS ARGN)
        kestovar_include_root(${folder} root)
        target_include_directories(${target} ${scope} ${root})
    endforeach()
endfunction()

# kestovar_layer_of(TARGET FOLDER): TARGET is made of FOLDER's sources: it
# includes FOLDER's headers (as does whatever links it) and links the library
# kestovar_BELOW of each folder the map lets FOLDER include, nothing more.
function(kestovar_layer_of target folder)
    if(NOT DEFINED KESTOVAR_LAYER_${folder})
        message(FATAL_ERROR "${folder} is not a folder of the map in cmake/KestovarLayers.cmake")
    endif()
    kestovar_includes(${target} ${folder})
    kestovar_scope_of(${target} scope)
    foreach(below IN LISTS KESTOVAR_LAYER_${folder})
        if(TARGET kestovar_${below})
            target_link_libraries(${target} ${scope} kestovar_${below})
        else()
            # A folder without a library of its own in this build (win32/
            # natively, of which only the window's document is built): its
            # headers, and whichever of its libraries the target links itself.
            kestovar_includes(${target} ${below})
        endif()
    endforeach()
endfunction()

# kestovar_layer(FOLDER): the library kestovar_FOLDER, already added with its
# sources, takes its place in the map (above) and the project's warnings.
function(kestovar_layer folder)
    kestovar_layer_of(kestovar_${folder} ${folder})
    get_target_property(type kestovar_${folder} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
        kestovar_warnings(kestovar_${folder})
    endif()
endfunction()
