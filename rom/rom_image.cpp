/*
 * Defines the two image file names, without any folder part.
 */
#include "rom/rom_image.h"

const char ReferenceFileName[] = "Kestovar.gba";
const char WorkingFileName[] = "Kestovar_Hack.gba";
