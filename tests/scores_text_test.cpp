// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/table_text.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quintor {
namespace {

using Kind = Field::Kind;

// A default-made Field, kept apart from quoted(""): between commas, nothing at all reads as this
// one and `""` as the other, and nameOf() answers them differently.
Field empty()
{
    return {};
}
Field quoted(std::string text)
{
    return {Kind::quoted, std::move(text)};
}
Field bare(std::string text)
{
    return {Kind::bare, std::move(text)};
}

TEST(TableText, aSmallTableIsWrittenByteForByte)
{
    // Place 3 is left unset and place 6 is set beyond the five that are written, so both texts
    // must fill the gap and stop after the fifth place.
    HighScoreTable table;
    table(1) = {100, "Ann"};
    table(2) = {90, ""};
    table(4) = {0, "Smith, Jo"};
    table(5) = {7, "say \"hi\""};
    table(6) = {1, "never written"};

    // Only digits in the scores file: the empty third place is written as 0.
    EXPECT_EQ(scoresText(table), "100,90,0,0,7\r\n");
    // The scores cannot tell place 3 from place 4, both 0; the names can. An unset place leaves
    // nothing between its commas, while place 2, held under an empty name, is written as `""`.
    EXPECT_EQ(namesText(table), "\"Ann\",\"\",,\"Smith, Jo\",\"say 'hi'\"\r\n");
}

TEST(TableText, aNameIsKeptAsTypedExceptForQuotesAndLineEnds)
{
    // CR and LF are replaced one for one, so "\r\n" becomes two spaces. The comma and the tab
    // stay, since a quoted field can hold them; a double quote would end the field early.
    EXPECT_EQ(writableName("Zoë \"Zed\" Ó'Brien,\r\n\ttab"), "Zoë 'Zed' Ó'Brien,  \ttab");
}

struct Reading {
    std::string story;
    std::string file;
    // A row may list fewer than storedPlaces fields: the rest are default-made and so equal to
    // empty().
    std::array<Field, storedPlaces> fields;
};

TEST(ReadFields, separatesFieldsAtCommasAndLineEnds)
{
    // CR LF must count as one separator: "1\r\n\r\n3" has a single empty field between 1 and 3,
    // where counting each character would give three.
    const std::vector<Reading> readings = {
        {"the writer's own form",
         "1,\"a\",,\"\",22\r\n",
         {bare("1"), quoted("a"), empty(), quoted(""), bare("22")}},
        {"one field per CR LF line",
         "1\r\n2\r\n3\r\n4\r\n5\r\n",
         {bare("1"), bare("2"), bare("3"), bare("4"), bare("5")}},
        {"one field per LF line",
         "1\n2\n3\n4\n5\n",
         {bare("1"), bare("2"), bare("3"), bare("4"), bare("5")}},
        {"one field per CR line",
         "1\r2\r3\r4\r5\r",
         {bare("1"), bare("2"), bare("3"), bare("4"), bare("5")}},
        {"commas and line ends mixed",
         "1,2\r\n3\n4,5",
         {bare("1"), bare("2"), bare("3"), bare("4"), bare("5")}},
        {"an empty line is an empty field",
         "1\r\n\r\n3,4,5\r\n",
         {bare("1"), empty(), bare("3"), bare("4"), bare("5")}},
        {"blanks before a field are skipped, inside quotes they stay",
         "  1, \t\" a \",   ,x y ,5",
         {bare("1"), quoted(" a "), empty(), bare("x y "), bare("5")}},
        {"a quoted field keeps commas and line ends",
         "\"a,b\",\"c\r\nd\",3,4,5",
         {quoted("a,b"), quoted("c\r\nd"), bare("3"), bare("4"), bare("5")}},
        {"text after a closing quote is dropped up to the separator",
         "\"Ann\"x y,\"B\"\"C\",3",
         {quoted("Ann"), quoted("B"), bare("3"), empty(), empty()}},
        {"a quote with no partner takes the rest of the file",
         "1,\"open,3,4\r\n5",
         {bare("1"), quoted("open,3,4\r\n5"), empty(), empty(), empty()}},
        {"a quote inside bare text is just a character", "ab\"c,5", {bare("ab\"c"), bare("5")}},
        {"anything after the fifth field is ignored",
         "1,2,3,4,5,6,\"seven\"\r\n8",
         {bare("1"), bare("2"), bare("3"), bare("4"), bare("5")}},
        {"fields missing at the end are empty", "1,2", {bare("1"), bare("2")}},
        {"an empty file gives five empty fields", "", {}},
        {"a line of blanks gives five empty fields", "   \t ", {}},
    };
    for (const Reading& reading : readings) {
        SCOPED_TRACE(reading.story);
        EXPECT_EQ(readFields(reading.file).fields, reading.fields);
    }
}

TEST(ScoreOf, acceptsOnlyBareDigitsThatFit)
{
    // Nothing is clamped: 2147483647 is taken and 2147483648, one more, is no score. Blanks after
    // the digits are allowed because readFields() leaves them in bare text, as in "x y "; a blank
    // between digits is not.
    const std::vector<std::pair<Field, Score>> cases = {
        {bare("80"), 80},
        {bare("0"), 0},
        {bare("007"), 7},
        {bare("80  "), 80},
        {bare("2147483647"), 2147483647},
        {bare("2147483648"), std::nullopt},
        {bare("1234567890123456789012345678901234567890"), std::nullopt},
        {bare("-5"), std::nullopt},
        {bare("+5"), std::nullopt},
        {bare("5.5"), std::nullopt},
        {bare("1e3"), std::nullopt},
        {bare("8 0"), std::nullopt},
        {bare("eighty"), std::nullopt},
        {quoted("80"), std::nullopt},
        {empty(), std::nullopt},
    };
    for (const auto& [field, score] : cases) {
        SCOPED_TRACE(field.text);
        EXPECT_EQ(scoreOf(field), score);
    }
}

TEST(NameOf, isNothingForAnEmptyFieldAndOtherwiseTheWritableText)
{
    // No name and an empty name are different answers, matching the two forms namesText() writes.
    // Unlike scoreOf(), nameOf() takes bare and quoted fields alike.
    EXPECT_EQ(nameOf(empty()), std::nullopt);
    EXPECT_EQ(nameOf(quoted("")), std::string{});
    EXPECT_EQ(nameOf(bare("42")), "42");
    EXPECT_EQ(nameOf(bare("ab\"c")), "ab'c");
    EXPECT_EQ(nameOf(quoted("two\r\nlines")), "two  lines");
}

} // namespace
} // namespace quintor
