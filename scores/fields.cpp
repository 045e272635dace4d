// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/fields.h"

namespace quintor {

namespace {

constexpr std::string_view separators = ",\r\n";

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Where the next field starts, given where the current one's separator stands.  CR LF is one
// line end, so a file written line by line on either system reads the same.
std::size_t pastSeparator(std::string_view file, std::size_t at)
{
    if (at >= file.size()) {
        return file.size();
    }
    if (file[at] == '\r' && at + 1 < file.size() && file[at + 1] == '\n') {
        return at + 2;
    }
    return at + 1;
}

struct Reading {
    std::array<Field, storedPlaces> fields{};
    bool ended = false; // the fifth field's separator is in the text
};

Reading read(std::string_view file)
{
    Reading reading;
    std::size_t at = 0;
    for (Field& field : reading.fields) {
        while (at < file.size() && isBlank(file[at])) {
            ++at;
        }
        if (at >= file.size()) {
            reading.ended = false;
            break;
        }
        std::size_t separator = std::string_view::npos;
        if (file[at] == '"') {
            // A quote with no partner takes the rest of the file: the file has no escape for
            // a quote, so there is nothing better to guess.
            const std::size_t close = file.find('"', at + 1);
            const std::size_t end = close == std::string_view::npos ? file.size() : close;
            field = {Field::Kind::quoted, std::string(file.substr(at + 1, end - at - 1))};
            // Whatever stands between the closing quote and the next separator is dropped
            // ("Ann"x reads as Ann): the quotes say where the name ends, and a character
            // after them is damage to the file rather than part of the name.
            if (close != std::string_view::npos) {
                separator = file.find_first_of(separators, close + 1);
            }
        } else {
            separator = file.find_first_of(separators, at);
            const std::string_view text = file.substr(at, separator - at);
            if (!text.empty()) {
                field = {Field::Kind::bare, std::string(text)};
            }
        }
        at = pastSeparator(file, separator);
        reading.ended = separator < file.size();
    }
    return reading;
}

} // namespace

std::array<Field, storedPlaces> readFields(std::string_view file)
{
    return read(file).fields;
}

bool fieldsEnd(std::string_view text)
{
    return read(text).ended;
}

} // namespace quintor
