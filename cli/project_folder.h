// Where a project file may send a write: only into its own folder or below
// it. A project file comes with a shared translation, so a path it gives for
// a file to be written (the working image) must not reach any other file of
// the user's; a path only ever read (the reference) may be anywhere.
#pragma once

#include <string>

// Why `value`, a path the project file `project` gives, would lead out of the
// project file's folder: an absolute path, a ".." that climbs out of it, or a
// link (the file's or a folder's on its way) that leads out; empty when the
// file it names lies in the folder or below it. A file that is not there is
// judged by its name alone: no command writes a working image that is not
// there already.
std::string WayOutOfProjectFolder(const std::string& project, const std::string& value);
