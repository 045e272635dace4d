// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/table_text.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace quintor {
namespace {

constexpr std::string_view lineEnd = "\r\n";
constexpr std::string_view separators = ",\r\n";

// Places 1 to 5 of one file, each field as `field` writes it.
template <class FieldText> std::string line(const HighScoreTable& table, FieldText field)
{
    std::string text = field(table(1));
    for (std::size_t place = 2; place <= storedPlaces; ++place) {
        text += ',' + field(table(place));
    }
    return text + std::string(lineEnd);
}

} // namespace

FieldsRead readFields(std::string_view file)
{
    FieldsRead reading;
    std::size_t begun = 0; // fields whose beginning is in the text
    std::size_t at = 0;
    for (Field& field : reading.fields) {
        at = std::min(file.find_first_not_of(" \t", at), file.size());
        // A separator at the very end still begins an empty field.
        begun += at < file.size() || reading.ended ? 1 : 0;
        if (at >= file.size()) {
            reading.ended = false;
            break;
        }
        // A quote with no partner takes the rest of the file: the file has no escape for a
        // quote, so there is nothing better to guess.
        const bool quoted = file[at] == '"';
        const std::size_t close = quoted ? std::min(file.find('"', at + 1), file.size()) : at;
        // Whatever stands between the closing quote and the next separator is dropped ("Ann"x
        // reads as Ann): the quotes say where the name ends, and a character after them is
        // damage to the file rather than part of the name.
        const std::size_t separator = file.find_first_of(separators, quoted ? close + 1 : at);
        if (quoted) {
            reading.cutShort = close == file.size();
            field = {Field::Kind::quoted, std::string(file.substr(at + 1, close - at - 1))};
        } else if (separator != at) {
            field = {Field::Kind::bare, std::string(file.substr(at, separator - at))};
        }
        reading.ended = separator < file.size();
        // CR LF is one line end, so a file written line by line on either system reads the same.
        at = reading.ended ? separator + (file.substr(separator, 2) == lineEnd ? 2 : 1)
                           : file.size();
    }
    reading.cutShort = reading.cutShort || begun < storedPlaces;
    return reading;
}

Score scoreOf(const Field& field)
{
    std::string_view digits = field.text;
    digits = digits.substr(0, digits.find_last_not_of(" \t") + 1);
    int value = 0;
    const char* const last = digits.data() + digits.size();
    const auto [end, error] = std::from_chars(digits.data(), last, value);
    // from_chars would take a minus sign, which the format has not.
    const bool number = field.kind == Field::Kind::bare && !digits.starts_with('-') &&
                        error == std::errc{} && end == last;
    return number ? Score{value} : Score{};
}

Name nameOf(const Field& field)
{
    return field.kind == Field::Kind::empty ? Name{} : Name{writableName(field.text)};
}

std::string writableName(std::string name)
{
    std::ranges::replace(name, '"', '\'');
    std::ranges::replace_if(
        name, [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return name;
}

HighScoreTable asWritten(HighScoreTable table)
{
    for (std::size_t place = 1; place <= storedPlaces; ++place) {
        TableEntry& entry = table(place);
        // The format is digits only, so an empty place is written as the 0 it sorts as.
        entry.score = entry.score && *entry.score >= 0 ? *entry.score : 0;
        entry.name = entry.name ? Name{writableName(*entry.name)} : Name{};
    }
    return table;
}

std::string scoresText(const HighScoreTable& table)
{
    return line(asWritten(table),
                [](const TableEntry& entry) { return std::to_string(*entry.score); });
}

std::string namesText(const HighScoreTable& table)
{
    return line(asWritten(table), [](const TableEntry& entry) {
        return entry.name ? '"' + *entry.name + '"' : std::string{};
    });
}

StoredPlaces readPlaces(std::string_view scores, std::string_view names)
{
    StoredPlaces places;
    std::ranges::transform(readFields(scores).fields, readFields(names).fields, places.begin(),
                           [](const Field& score, const Field& name) {
                               return TableEntry{scoreOf(score), nameOf(name)};
                           });
    return places;
}

TablePlaces shownPlaces(const HighScoreTable& table)
{
    TablePlaces shown;
    for (std::size_t i = 0; i < storedPlaces; ++i) {
        const TableEntry& entry = table(i + 1);
        shown.scores[i] = entry.score ? std::to_string(*entry.score) : std::string{};
        shown.names[i] = entry.name.value_or(std::string{});
    }
    return shown;
}

} // namespace quintor
