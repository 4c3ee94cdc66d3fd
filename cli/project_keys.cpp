/*
 * Finds a key's option by exact, case-sensitive name in one static table; ApplyProjectFile passes
 * over a key that has no entry there.
 */
#include "cli/project_keys.h"

#include <cstring>

KeyOption OptionOfKey(const ProjectKey& key)
{
    static const struct {
        const char* key;
        KeyOption option;
    } options[] = {
        {"reference", {"--reference", true}},
        {"working", {"--working", true}},
        {"table", {"--table", true}},
        {"language", {"--language", false}},
    };
    for (const auto& entry : options)
        if (std::strcmp(entry.key, key.name) == 0)
            return entry.option;
    return {nullptr, false};
}
