/* Loaded into kestovar-cli by the tests (LD_PRELOAD): the program's first
   flush of a file, which a save makes of its finished temporary file just
   before the replacing move, first runs the shell command in
   KESTOVAR_ON_FIRST_FLUSH, once. So another program changes the working
   file at a known point between the tool's read and its write. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdlib.h>
#include <string.h>

int fsync(int fd)
{
    int (*real_fsync)(int) = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
    const char* command = getenv("KESTOVAR_ON_FIRST_FLUSH");
    if (command != NULL) {
        char* copy = strdup(command);
        /* The command's own programs run without the hook. */
        unsetenv("KESTOVAR_ON_FIRST_FLUSH");
        unsetenv("LD_PRELOAD");
        if (copy == NULL || system(copy) != 0)
            abort();
        free(copy);
    }
    return real_fsync(fd);
}
