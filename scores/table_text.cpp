// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/table_text.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace quintor {

namespace {

constexpr std::string_view lineEnd = "\r\n";

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The format is digits only, so an empty place is written as the 0 it sorts as.
int writtenScore(const Score& score)
{
    return score && *score >= 0 ? *score : 0;
}

// Places 1 to 5 of one file, each field as `field` writes it.
template <class FieldText> std::string line(const HighScoreTable& table, FieldText field)
{
    std::string text;
    for (std::size_t place = 1; place <= storedPlaces; ++place) {
        if (place > 1) {
            text += ',';
        }
        text += field(table(place));
    }
    text += lineEnd;
    return text;
}

} // namespace

Score scoreOf(const Field& field)
{
    if (field.kind != Field::Kind::bare) {
        return {};
    }
    std::string_view digits = field.text;
    digits = digits.substr(0, digits.find_last_not_of(" \t") + 1);
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), isDigit)) {
        return {};
    }
    int value = 0;
    const char* const last = digits.data() + digits.size();
    const auto [end, error] = std::from_chars(digits.data(), last, value);
    if (error != std::errc{} || end != last) {
        return {};
    }
    return value;
}

Name nameOf(const Field& field)
{
    if (field.kind == Field::Kind::empty) {
        return {};
    }
    return writableName(field.text);
}

std::string writableName(std::string name)
{
    std::transform(name.begin(), name.end(), name.begin(), [](char c) {
        if (c == '"') {
            return '\'';
        }
        return c == '\r' || c == '\n' ? ' ' : c;
    });
    return name;
}

HighScoreTable asWritten(HighScoreTable table)
{
    std::transform(table.begin(), table.begin() + storedPlaces, table.begin(),
                   [](TableEntry entry) {
                       entry.score = writtenScore(entry.score);
                       if (entry.name) {
                           entry.name = writableName(std::move(*entry.name));
                       }
                       return entry;
                   });
    return table;
}

std::string scoresText(const HighScoreTable& table)
{
    return line(table,
                [](const TableEntry& entry) { return std::to_string(writtenScore(entry.score)); });
}

std::string namesText(const HighScoreTable& table)
{
    return line(table, [](const TableEntry& entry) {
        return entry.name ? '"' + writableName(*entry.name) + '"' : std::string{};
    });
}

StoredPlaces readPlaces(std::string_view scores, std::string_view names)
{
    StoredPlaces places;
    std::ranges::transform(readFields(scores), readFields(names), places.begin(),
                           [](const Field& score, const Field& name) {
                               return TableEntry{scoreOf(score), nameOf(name)};
                           });
    return places;
}

} // namespace quintor
