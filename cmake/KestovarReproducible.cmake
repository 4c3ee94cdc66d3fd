# The Windows programs are released: the same commit built in any folder, at
# any time, gives the same bytes. No folder of the build in the programs
# (source and build paths mapped to fixed names, for __FILE__ and debug
# information alike), no link time stamp in the PE header. Dates come from
# SOURCE_DATE_EPOCH, which GCC honours for __DATE__ and __TIME__.
if(MINGW)
    add_compile_options(
        "-ffile-prefix-map=${PROJECT_SOURCE_DIR}=kestovar"
        "-ffile-prefix-map=${PROJECT_BINARY_DIR}=kestovar-build")
    add_link_options(-Wl,--no-insert-timestamp)
endif()
