// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/board.h"
#include "game/rows.h"
#include "ui/design.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

// Every control of the board: where it starts (in twips, from its container's top-left),
// what it says and how, and what lies above what.  The controls the game moves (the cup, the
// dice, the panels and their cover) take their places from the game's board once it starts;
// no other code places a control.
namespace quintor::layout {

// ---- The main window ---------------------------------------------------------------------

inline constexpr std::string_view caption = "Orvel's Quintor";
inline constexpr Size innerArea{7290, 6135}; // below the menu bar

// ---- Controls ----------------------------------------------------------------------------

enum class Kind {
    // Panels, buttons and the text box are solid; everything else lets what lies below show
    // through wherever it draws nothing.
    Panel,      // framed 3-D panel with a caption
    Image,      // a picture, unscaled, at its top-left corner
    Label,      // text on a transparent background
    Shape,      // an outline with no fill
    Blocker,    // the transparent cover that takes the board's clicks while a panel is up
    Command,    // 3-D push button
    Option,     // 3-D option button
    TextBox,    // one-line text box
    FaceStore,  // holds a face picture; never seen
    Multimedia, // plays the sound cues; never seen
};

enum class Align { Left, Centre };

// Which part of the game's board a control shows.  A control the game moves takes its place
// from the board, not from this table.
enum class Bound { None, Cup, Die, Panel, Blocker, ScoreBox, Total, High, Scores };

struct Control {
    std::string_view name;
    Kind kind;
    std::optional<PanelId> container{}; // the panel that holds the control; none: the board
    Rect rect{};
    std::string_view text{};
    Font font = Font::Main;
    Align align = Align::Left;
    bool border = false;
    bool wrap = false;
    Picture picture = Picture::None;
    bool shownAtStart = true;
    Bound bound = Bound::None;
    std::size_t index = 0; // die 1..5, row, panel, place 0..4 or face store 0..5
};

[[nodiscard]] constexpr int rowTop(Row row)
{
    return 960 + 360 * static_cast<int>(index(row));
}
[[nodiscard]] constexpr int placeTop(std::size_t i)
{
    return 600 + 480 * static_cast<int>(i);
}

[[nodiscard]] constexpr Control panel(std::string_view name, PanelId id, std::string_view text,
                                      Font font, bool shown)
{
    return {.name = name,
            .kind = Kind::Panel,
            .text = text,
            .font = font,
            .shownAtStart = shown,
            .bound = Bound::Panel,
            .index = index(id)};
}

[[nodiscard]] constexpr Control scoreBox(Row row)
{
    return {.name = rowInfo[row].box,
            .kind = Kind::Label,
            .rect = {6000, rowTop(row), 1215, 255},
            .align = Align::Centre,
            .border = true,
            .bound = Bound::ScoreBox,
            .index = index(row)};
}

[[nodiscard]] constexpr Control rowLabel(std::string_view name, Row row)
{
    return {.name = name,
            .kind = Kind::Label,
            .rect = {4080, rowTop(row), 1215, 255},
            .text = rowInfo[row].label};
}

[[nodiscard]] constexpr Control die(std::string_view name, std::size_t k)
{
    return {.name = name, .kind = Kind::Image, .bound = Bound::Die, .index = k};
}

[[nodiscard]] constexpr Control faceStore(std::string_view name, int i)
{
    return {.name = name,
            .kind = Kind::FaceStore,
            .rect = {120 + 720 * i, 6360, 480, 480},
            .picture = facePicture(i),
            .shownAtStart = false,
            .index = static_cast<std::size_t>(i)};
}

[[nodiscard]] constexpr Control label(std::string_view name, PanelId container, Rect rect,
                                      std::string_view text, Align align = Align::Left)
{
    return {.name = name,
            .kind = Kind::Label,
            .container = container,
            .rect = rect,
            .text = text,
            .align = align};
}

[[nodiscard]] constexpr Control emblem(std::string_view name, int left, int top)
{
    return {.name = name,
            .kind = Kind::Image,
            .container = PanelId::About,
            .rect = {left, top, 480, 480},
            .picture = Picture::Emblem};
}

[[nodiscard]] constexpr Control command(std::string_view name, PanelId container, Rect rect,
                                        std::string_view text, Font font = Font::Main)
{
    return {.name = name,
            .kind = Kind::Command,
            .container = container,
            .rect = rect,
            .text = text,
            .font = font};
}

[[nodiscard]] constexpr Control place(std::string_view name, Bound bound, std::size_t i, int left,
                                      int width, Align align)
{
    return {.name = name,
            .kind = Kind::Label,
            .container = PanelId::HighScores,
            .rect = {left, placeTop(i), width, 255},
            .align = align,
            .bound = bound,
            .index = i};
}

inline constexpr std::string_view helpText =
    "     To roll the dice, simply click on the cup.  To put a die back in the cup, just click "
    "on it.  To score your shake, click on the scorebox you wish it to go in.  In the event of "
    "an error, go to the oops menu and choose which mistake you want to undo.  The rest is self "
    "explanitory, enjoy.";

// Within one container, an entry lies above every entry after it.
inline constexpr std::array controls{
    // The board, topmost first.
    panel("how", PanelId::HowToPlay, "How to play", Font::Heading, false),
    panel("abt", PanelId::About, "About Orvel's Quintor", Font::Main, false),
    panel("Playoptions", PanelId::PlayOptions, "Play Options", Font::Main, true),
    panel("highscores", PanelId::HighScores, "High Scores", Font::Heading, false),
    faceStore("dice(0)", 0),
    faceStore("dice(1)", 1),
    faceStore("dice(2)", 2),
    faceStore("dice(3)", 3),
    faceStore("dice(4)", 4),
    faceStore("dice(5)", 5),
    Control{.name = "MMControl1",
            .kind = Kind::Multimedia,
            .rect = {7560, 2160, 3150, 375},
            .shownAtStart = false},
    Control{.name = "blocker", .kind = Kind::Blocker, .bound = Bound::Blocker},
    Control{.name = "Scorelabel",
            .kind = Kind::Label,
            .rect = {5760, 5400, 1455, 615},
            .font = Font::Total,
            .align = Align::Centre,
            .border = true,
            .bound = Bound::Total},
    Control{.name = "Label14",
            .kind = Kind::Label,
            .rect = {4080, 5520, 1575, 375},
            .text = "Total Score:",
            .font = Font::Large},
    scoreBox(Row::Quintor),
    scoreBox(Row::LargeStraight),
    scoreBox(Row::Choice),
    scoreBox(Row::Twos),
    scoreBox(Row::Ones),
    scoreBox(Row::Fours),
    scoreBox(Row::Sixes),
    scoreBox(Row::Fives),
    scoreBox(Row::FourOfAKind),
    scoreBox(Row::FullHouse),
    scoreBox(Row::Threes),
    scoreBox(Row::SmallStraight),
    rowLabel("Label13", Row::Choice),
    rowLabel("Label12", Row::Ones),
    rowLabel("Label11", Row::Twos),
    rowLabel("Label10", Row::Threes),
    rowLabel("Label9", Row::Fours),
    rowLabel("Label8", Row::Fives),
    rowLabel("Label7", Row::Sixes),
    rowLabel("Label6", Row::FullHouse),
    rowLabel("Label5", Row::FourOfAKind),
    rowLabel("Label4", Row::SmallStraight),
    rowLabel("Label3", Row::LargeStraight),
    rowLabel("Label2", Row::Quintor),
    Control{.name = "Label1",
            .kind = Kind::Label,
            .rect = {4200, 240, 2895, 375},
            .text = caption,
            .font = Font::Title,
            .align = Align::Centre},
    die("die5", 5),
    die("die4", 4),
    die("die3", 3),
    die("die2", 2),
    die("die1", 1),
    Control{.name = "Scorecard",
            .kind = Kind::Image,
            .rect = {3960, 0, 3360, 6210},
            .picture = Picture::Scorecard},
    Control{.name = "cup", .kind = Kind::Image, .picture = Picture::Cup, .bound = Bound::Cup},

    // How to play.
    command("Command3D2", PanelId::HowToPlay, {1800, 4440, 2775, 495}, "Game on !", Font::Heading),
    Control{.name = "Shape1",
            .kind = Kind::Shape,
            .container = PanelId::HowToPlay,
            .rect = {240, 720, 5775, 3615}},
    Control{.name = "Label19",
            .kind = Kind::Label,
            .container = PanelId::HowToPlay,
            .rect = {360, 1080, 5535, 2895},
            .text = helpText,
            .font = Font::Heading,
            .wrap = true},

    // About.
    command("Command2", PanelId::About, {960, 2520, 1335, 255}, "Okay"),
    emblem("Image4", 1200, 1800),
    emblem("Image3", 1200, 1320),
    emblem("Image2", 1680, 1320),
    emblem("Image1", 1680, 1800),
    label("Label17", PanelId::About, {960, 960, 1455, 255}, "Ver. 1.00", Align::Centre),
    label("Label16", PanelId::About, {1080, 600, 1455, 255}, "Orvel's Quintor "),

    // Play Options.
    Control{.name = "Text1",
            .kind = Kind::TextBox,
            .container = PanelId::PlayOptions,
            .rect = {2760, 480, 1935, 375},
            .text = "Player 1"},
    command("Command3D1", PanelId::PlayOptions, {1920, 2400, 1695, 375}, "Okay"),
    Control{.name = "op1",
            .kind = Kind::Option,
            .container = PanelId::PlayOptions,
            .rect = {2040, 1440, 1335, 255},
            .text = "One Player"},
    label("Label15", PanelId::PlayOptions, {960, 480, 1455, 255}, "Player 1's Name:"),

    // High Scores.
    command("Command1", PanelId::HighScores, {1560, 2760, 1575, 255}, "Okay "),
    place("scores(0)", Bound::Scores, 0, 3240, 1335, Align::Centre),
    place("scores(1)", Bound::Scores, 1, 3240, 1335, Align::Centre),
    place("scores(2)", Bound::Scores, 2, 3240, 1335, Align::Centre),
    place("scores(3)", Bound::Scores, 3, 3240, 1335, Align::Centre),
    place("scores(4)", Bound::Scores, 4, 3240, 1335, Align::Centre),
    place("high(0)", Bound::High, 0, 240, 3015, Align::Left),
    place("high(1)", Bound::High, 1, 240, 3135, Align::Left),
    place("high(2)", Bound::High, 2, 240, 3135, Align::Left),
    place("high(3)", Bound::High, 3, 240, 3135, Align::Left),
    place("high(4)", Bound::High, 4, 240, 3135, Align::Left),
};

// Where a control stands when the program starts.  The game's board places what it moves.
[[nodiscard]] Rect startRect(const Control& control);

} // namespace quintor::layout
