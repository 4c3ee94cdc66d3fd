# Turns the demo cartridge's flat binary into C++ source: DemoProgram and its size.
# cmake -DINPUT=engine.bin -DOUTPUT=demo_program_data.cpp -P embed_program.cmake
file(READ "${INPUT}" bytes HEX)
string(LENGTH "${bytes}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n    " bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp"
"// Generated from the demo cartridge program; do not edit.\n"
"#include \"tools/demo/demo_program.h\"\n\n"
"const uint8_t DemoProgram[] = {\n    ${bytes}\n};\n"
"const size_t DemoProgramSize = ${size};\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
