#include "cli/project_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each key of the project file but the script's ranges fills in an option,
// and the images and the table go before the command, as every command takes them.
TEST(ProjectKeysTest, EveryKeyButTheScriptAndTheBoxStandsForAnOption)
{
    const struct {
        const char* key;
        const char* option;
        bool global;
    } cases[] = {
        {"reference", "--reference", true},
        {"working", "--working", true},
        {"table", "--table", true},
        {"language", "--language", false},
    };
    size_t withOption = 0;
    for (const ProjectKey& key : ProjectKeys()) {
        SCOPED_TRACE(key.name);
        const KeyOption stands = OptionOfKey(key);
        EXPECT_EQ(stands.option == nullptr, key.value == ProjectValue::Ranges || key.value == ProjectValue::Box);
        if (stands.option == nullptr)
            continue;
        ++withOption;
        bool listed = false;
        for (const auto& c : cases)
            if (std::string(c.key) == key.name) {
                listed = true;
                EXPECT_EQ(std::string(stands.option), c.option);
                EXPECT_EQ(stands.global, c.global);
            }
        EXPECT_TRUE(listed);
    }
    EXPECT_EQ(withOption, std::size(cases));
}

} // namespace
