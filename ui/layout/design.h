// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// The board's colours, fonts and pictures.
namespace quintor::layout {

// ---- Colours -----------------------------------------------------------------------------

struct Rgb {
    int red;
    int green;
    int blue;
};

inline constexpr Rgb background{255, 255, 255}; // the inner area around the board picture
inline constexpr Rgb ink{0, 0, 0};              // every text and outline
inline constexpr Rgb face{192, 192, 192};       // panels and buttons
inline constexpr Rgb lit{255, 255, 255};        // the outer edge facing the light
inline constexpr Rgb halfLit{223, 223, 223};    // the inner edge facing the light
inline constexpr Rgb shade{128, 128, 128};      // the inner edge away from the light
inline constexpr Rgb deepShade{0, 0, 0};        // the outer edge away from the light
inline constexpr Rgb selection{0, 0, 128};      // selected text in the name box
inline constexpr Rgb focusMark{0, 96, 255};     // round the board's control the keys work

// ---- Fonts -------------------------------------------------------------------------------

// The faces the board was designed for are not on Linux; these stand in for them, at a size
// in pixels so that no dpi setting moves a caption out of its box.  The sans face is drawn
// bold: the board's captions were laid out for a bold face, and a regular one leaves them
// thin and short in their boxes.  The display face is heavy in its only weight, and
// a bold made from it would run the apostrophe of the title into its "l"; a bold sans takes
// its place where it is missing.  The menus and message boxes keep the desktop's plain
// weight, but in the board's sans face: left to the desktop's own default, a system with
// only these faces would set them in a typewriter face.
inline constexpr std::string_view sansFace = "Liberation Sans"; // for "MS Sans Serif"
inline constexpr std::string_view displayFace = "Leckerli One"; // for "Challenge Extra Bold"

[[nodiscard]] constexpr int fontPixels(double points)
{
    return static_cast<int>(points * 96.0 / 72.0 + 0.5);
}

enum class Font { Main, Large, Heading, Total, Title, Menu };

struct FontChoice {
    std::string_view family;
    int pixels;
    bool bold = true;
    bool underline = false;
    bool boldWhenMissing = false; // a bold sans stands in for a face that is not installed
};

inline constexpr std::array<FontChoice, 6> fonts{{
    {sansFace, fontPixels(8.25)}, // Main: every control without a font of its own
    {sansFace, fontPixels(12)},   // Large
    {sansFace, fontPixels(13.5)}, // Heading
    {.family = sansFace, .pixels = fontPixels(24), .underline = true}, // Total
    // Title
    {.family = displayFace, .pixels = fontPixels(18), .bold = false, .boldWhenMissing = true},
    {.family = sansFace, .pixels = fontPixels(9), .bold = false}, // Menu: menus, message boxes
}};

[[nodiscard]] constexpr const FontChoice& font(Font id)
{
    return fonts[static_cast<std::size_t>(id)];
}

// ---- Pictures ----------------------------------------------------------------------------

enum class Picture {
    None,
    Board,
    Scorecard,
    Cup,
    Emblem,
    Icon,
    Face1,
    Face2,
    Face3,
    Face4,
    Face5,
    Face6,
};

struct PictureFile {
    std::string_view resource;
    int width; // in pixels: every picture is shown at its own size
    int height;
};

inline constexpr std::array<PictureFile, 12> pictures{{
    {{}, 0, 0},
    {":/pictures/board.svg", 265, 241},
    {":/pictures/scorecard.svg", 224, 414},
    {":/pictures/cup.svg", 135, 137},
    {":/pictures/emblem.svg", 32, 32},
    {":/pictures/icon.svg", 32, 32},
    {":/pictures/die1.svg", 32, 32},
    {":/pictures/die2.svg", 32, 32},
    {":/pictures/die3.svg", 32, 32},
    {":/pictures/die4.svg", 32, 32},
    {":/pictures/die5.svg", 32, 32},
    {":/pictures/die6.svg", 32, 32},
}};

[[nodiscard]] constexpr const PictureFile& picture(Picture id)
{
    return pictures[static_cast<std::size_t>(id)];
}

// The face store: picture index i shows i + 1 pips.
[[nodiscard]] constexpr Picture facePicture(int index)
{
    return static_cast<Picture>(static_cast<int>(Picture::Face1) + index);
}

} // namespace quintor::layout
