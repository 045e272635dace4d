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

} // namespace

Score scoreOf(const Field& field)
{
    if (field.kind != Field::Kind::bare) {
        return {};
    }
    std::string_view digits = field.text;
    while (!digits.empty() && (digits.back() == ' ' || digits.back() == '\t')) {
        digits.remove_suffix(1);
    }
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
    for (char& c : name) {
        if (c == '"') {
            c = '\'';
        } else if (c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    return name;
}

HighScoreTable asWritten(HighScoreTable table)
{
    for (std::size_t place = 1; place <= storedPlaces; ++place) {
        Score& score = table.tableScore(place);
        score = score && *score >= 0 ? *score : 0;
        if (Name& name = table.tableName(place)) {
            name = writableName(std::move(*name));
        }
    }
    return table;
}

std::string scoresText(const HighScoreTable& table)
{
    std::string line;
    for (std::size_t place = 1; place <= storedPlaces; ++place) {
        if (place > 1) {
            line += ',';
        }
        // The format is digits only, so an empty place is written as the 0 it sorts as.
        const Score score = table.tableScore(place);
        line += std::to_string(score && *score >= 0 ? *score : 0);
    }
    line += lineEnd;
    return line;
}

std::string namesText(const HighScoreTable& table)
{
    std::string line;
    for (std::size_t place = 1; place <= storedPlaces; ++place) {
        if (place > 1) {
            line += ',';
        }
        if (const Name& name = table.tableName(place)) {
            line += '"';
            line += writableName(*name);
            line += '"';
        }
    }
    line += lineEnd;
    return line;
}

void readScores(std::string_view file, HighScoreTable& table)
{
    const auto fields = readFields(file);
    for (std::size_t place = 1; place <= storedPlaces; ++place) {
        table.tableScore(place) = scoreOf(fields[place - 1]);
    }
}

void readNames(std::string_view file, HighScoreTable& table)
{
    const auto fields = readFields(file);
    for (std::size_t place = 1; place <= storedPlaces; ++place) {
        table.tableName(place) = nameOf(fields[place - 1]);
    }
}

} // namespace quintor
