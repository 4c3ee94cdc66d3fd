/*
 * Pins the exact texts built from command tables: usage lines, one command's help and the whole
 * tool's help. Globals holds the options before the command, Show reuses some of their names, and
 * Pack works through subcommands. The strings are compared whole, so any change in spacing,
 * wrapping or order fails a test.
 */
#include "cli/command_help.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::vector<OptionRule> Globals = {
    {"--reference", OptionKind::Value, "FILE", "the untouched image", nullptr, false, "Kestovar.gba"},
    {"--from", OptionKind::Offset, "OFFSET", "only lines from OFFSET"},
};

// Each option brings its own layout case: a two-line description with a short name, a repeatable
// option, a label wider than the column, a flag whose global namesake takes a value, and a --from
// that agrees with the global one.
const Command Show = {
    "show",
    "shows things",
    "TEXT [MORE]",
    "Shows TEXT.\n",
    {{"--ignore-case", OptionKind::Flag, nullptr, "either case\nof each letter", "-i"},
     {"--pointer", OptionKind::Value, "AT", "a word to rewrite", nullptr, true},
     {"--a-long-option-name", OptionKind::Value, "START-END", "a label wider than the column"},
     {"--reference", OptionKind::Flag, nullptr, "the reference's instead"},
     {"--from", OptionKind::Offset, "OFFSET", "lines from OFFSET"}},
    1,
    2,
    nullptr,
};

// The --from of pack make takes a file where the global one takes an offset, so the same name has
// two meanings.
const Command Pack = {
    "pack",
    "packs files",
    "",
    "Packs.\n",
    {},
    0,
    0,
    nullptr,
    {{"pack make", "", "OUT", "pack make makes OUT.\n", {{"--from", OptionKind::Value, "FILE", "the file"}}, 1, 1,
      nullptr},
     {"pack read", "", "IN", "pack read reads IN.\n", {}, 1, 1, nullptr}},
};

// The wrap counts the 20 columns of "usage: kestovar-cli ", though UsageOf leaves them out of its
// first line: that line reaches column 59, and the next option with its space needs 33 more, 92 in
// all, so it moves down.
TEST(CommandHelpTest, TheUsageGivesEachOptionByItsShortestNameAndEachSubcommandALine)
{
    // Wrapped before 79 columns, under the program's name.
    EXPECT_EQ(UsageOf(Show), "show TEXT [MORE] [-i] [--pointer AT]...\n"
                             "                    [--a-long-option-name START-END] [--reference]\n"
                             "                    [--from OFFSET]");
    // Later subcommands carry the program's name themselves, indented by 7, the width of "usage:
    // ".
    EXPECT_EQ(UsageOf(Pack), "pack make OUT [--from FILE]\n"
                             "       kestovar-cli pack read IN");
    EXPECT_EQ(UsageOf(Pack.subcommands[1]), "pack read IN");
}

TEST(CommandHelpTest, ACommandsHelpIsItsUsageItsTextAndALinePerOption)
{
    // Descriptions start after 19 columns. The label of -i already fills them, so two spaces
    // follow it, while its second line returns to the usual column.
    EXPECT_EQ(CommandHelp(Show, Globals),
              "usage: kestovar-cli show TEXT [MORE] [-i] [--pointer AT]...\n"
              "                    [--a-long-option-name START-END] [--reference]\n"
              "                    [--from OFFSET]\n"
              "\n"
              "Shows TEXT.\n"
              "\n"
              "  -i, --ignore-case  either case\n"
              "                   of each letter\n"
              "  --pointer AT     a word to rewrite; repeatable\n"
              "  --a-long-option-name START-END  a label wider than the column\n"
              "  --reference      the reference's instead\n"
              "                   (before the command, --reference FILE: the untouched image)\n"
              "  --from OFFSET    lines from OFFSET\n");
    // No note on the global --from follows here, unlike the one under Show's --reference.
    EXPECT_EQ(CommandHelp(Pack, Globals), "usage: kestovar-cli pack make OUT [--from FILE]\n"
                                          "       kestovar-cli pack read IN\n"
                                          "\n"
                                          "Packs.\n"
                                          "\n"
                                          "pack make makes OUT.\n"
                                          "\n"
                                          "  --from FILE      the file\n"
                                          "\n"
                                          "pack read reads IN.\n");
}

TEST(CommandHelpTest, TheToolsHelpSaysWhatAnOptionMeansAfterACommandAndWhichTakeARange)
{
    const std::string help = ToolHelp({&Show, &Pack}, Globals, "About.\n");
    // Only show counts as taking the range, as its --from is an offset; pack make's is a plain
    // value.
    EXPECT_EQ(help, "usage: kestovar-cli [--reference FILE] [--from OFFSET] COMMAND [OPTIONS]\n"
                    "\n"
                    "About.\n"
                    "\n"
                    "Options before the command:\n"
                    "  --reference FILE  the untouched image (default Kestovar.gba)\n"
                    "                    after the command: a flag of show\n"
                    "  --from OFFSET     only lines from OFFSET\n"
                    "                    after the command: --from FILE of pack make\n"
                    "\n"
                    "The range (--from, --to) is for show; any other command refuses it.\n"
                    "\n"
                    "Commands:\n"
                    "  show     shows things\n"
                    "  pack     packs files\n"
                    "\n"
                    "Exit status: 0 success, 1 failure, 2 usage error.\n");
}

}  // namespace
