// Writes the project's own demo cartridge images, "Kestovar.gba" and
// "Kestovar_Hack.gba", into a folder, for trying the viewer without the game.
//
// usage: make-demo-images FOLDER

#include "tools/demo/demo_images.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2 || argv[1][0] == '\0') {
        std::fprintf(stderr, "usage: make-demo-images FOLDER\n"
                             "Writes the demo images %s and %s into FOLDER, creating it if needed.\n",
                     ReferenceFileName, WorkingFileName);
        return 2;
    }
    std::string error;
    if (!WriteDemoImages(argv[1], &error)) {
        std::fprintf(stderr, "make-demo-images: %s\n", error.c_str());
        return 1;
    }
    std::printf("Wrote %s and %s into %s\n", ReferenceFileName, WorkingFileName, argv[1]);
    return 0;
}
