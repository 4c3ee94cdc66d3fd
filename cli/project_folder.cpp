#include "cli/project_folder.h"

#include "platform/file_access.h"

#include <cstddef>

static bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

// A ".." that climbs above where the path starts, taken by name.
static bool ClimbsOut(const std::string& path)
{
    int depth = 0;
    for (size_t at = 0; at <= path.size();) {
        size_t end = at;
        while (end < path.size() && !IsSeparator(path[end]))
            ++end;
        const std::string part = path.substr(at, end - at);
        if (part == "..") {
            if (--depth < 0)
                return true;
        } else if (!part.empty() && part != ".") {
            ++depth;
        }
        at = end + 1;
    }
    return false;
}

// The folder holding `path` by name, "." for a bare name.
static std::string FolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

// Where the file `path` truly is, every link on its way resolved; its full
// name when it does not open.
static std::string TrueName(const std::string& path)
{
    const std::string final = FinalPathName(path.c_str());
    return final != path ? final : FullPathName(path.c_str());
}

static char Folded(char c)
{
#ifdef _WIN32
    // Windows takes a name in either case as one.
    if (c >= 'A' && c <= 'Z')
        return static_cast<char>(c - 'A' + 'a');
#endif
    return IsSeparator(c) ? '/' : c;
}

// Whether `inner` lies below the folder `folder`.
static bool Below(const std::string& inner, const std::string& folder)
{
    size_t length = folder.size();
    while (length > 0 && IsSeparator(folder[length - 1]))
        --length;
    if (inner.size() <= length || !IsSeparator(inner[length]))
        return false;
    for (size_t i = 0; i < length; ++i)
        if (Folded(inner[i]) != Folded(folder[i]))
            return false;
    return true;
}

std::string WayOutOfProjectFolder(const std::string& project, const std::string& value)
{
    if ((!value.empty() && IsSeparator(value[0])) || (value.size() > 1 && value[1] == ':'))
        return "is an absolute path";
    if (ClimbsOut(value))
        return "climbs out of the project's folder ('..')";
    const std::string file = FolderOf(project) + "/" + value;
    if (LookAtPath(file.c_str()).kind == PathKind::Missing)
        return "";
    // The folder as the project file names it, or where the project file
    // truly is (the folder reached through a link of its own).
    const std::string target = TrueName(file);
    if (Below(target, FullPathName(FolderOf(project).c_str())) || Below(target, FolderOf(TrueName(project))))
        return "";
    return "leads out of the project's folder through a link (to " + target + ")";
}
