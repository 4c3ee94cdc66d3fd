// Writes the project's own demo cartridge images, "Kestovar.gba" and
// "Kestovar_Hack.gba", into a folder, for trying the viewer without the game.
//
// usage: make-demo-images [--force] FOLDER

#include "tools/demo/demo_images.h"

#include <cstdio>
#include <cstring>
#include <string>

#ifdef KESTOVAR_DEMO_NEEDS
// A build without the demo images' program or font (the build names which).
int main()
{
    std::fprintf(stderr, "make-demo-images: not in this build: the demo images need %s\n", KESTOVAR_DEMO_NEEDS);
    return 1;
}
#else
int main(int argc, char** argv)
{
    bool force = argc == 3 && std::strcmp(argv[1], "--force") == 0;
    const char* folder = argc == 2 || force ? argv[argc - 1] : nullptr;
    if (folder == nullptr || folder[0] == '\0' || folder[0] == '-') {
        std::fprintf(stderr, "usage: make-demo-images [--force] FOLDER\n"
                             "Writes the demo images %s and %s and their table file %s into FOLDER,\n"
                             "creating it if needed. Files already there are kept unless --force is given.\n",
                     ReferenceFileName, WorkingFileName, DemoTableFileName);
        return 2;
    }
    std::string error;
    if (!WriteDemoImages(folder, force, &error)) {
        std::fprintf(stderr, "make-demo-images: %s\n", error.c_str());
        return 1;
    }
    std::printf("Wrote %s, %s and %s into %s\n", ReferenceFileName, WorkingFileName, DemoTableFileName, folder);
    return 0;
}
#endif
