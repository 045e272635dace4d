// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/board.h"
#include "game/rows.h"
#include "ui/layout/bound.h"
#include "ui/layout/design.h"

#include <array>
#include <concepts>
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

// ---- The menu bar ------------------------------------------------------------------------

// There are no shortcuts and no access letters: every title is used exactly as it stands.
struct MenuEntry {
    std::string_view title;
    std::string_view name;
};

inline constexpr MenuEntry fileMenu{"File", "mnu_file"};
inline constexpr MenuEntry quitCommand{"Quit", "mnu_quit"};
inline constexpr MenuEntry restartCommand{"Restart", "mnu_restart"};
inline constexpr MenuEntry scoresCommand{"Scores", "mnu_scores"};
inline constexpr MenuEntry oopsMenu{"Oops!", "mnu_oops"};
inline constexpr MenuEntry undoScoreCommand{"I checked the wrong score.", "mnu_undoscore"};
inline constexpr MenuEntry undoDiceCommand{"Give me my dice back!", "mnu_undodice"};
inline constexpr MenuEntry optionsMenu{"Options", "mnu_options"};
inline constexpr MenuEntry playersCommand{"Players", "mnu_players"};
inline constexpr MenuEntry aboutCommand{"About", "mnu_about"}; // on the bar itself
inline constexpr MenuEntry helpMenu{"Help", "mnu_help"};
inline constexpr MenuEntry overviewCommand{"Brief Overview", "mnu_overview"};
inline constexpr MenuEntry howToPlayCommand{"How to Play", "mnu_howplay"};

// ---- Message boxes -----------------------------------------------------------------------

// The game's own messages are in game/messages.h; these are the window's.
inline constexpr std::string_view messageButton = "OK";
inline constexpr std::string_view thanksForPlaying = "Thanks for playing!";
inline constexpr std::string_view overview =
    "Orvel's Quintor is freeware.  You are welcome to copy it and share it with your friends.  "
    "If it brings you a smile, the note at the top left of the board tells how to help, and the "
    "address on its right is where to write.";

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
    Bound bound{};
    // What a screen reader calls the control where it has no caption or its caption says too
    // little; otherwise the caption.
    std::string_view spoken{};
    // A text drawn on the scorecard picture is the picture's child, so that a screen reader
    // finds the rows in the scorecard, in the order they are read; its place is still given
    // from the board's top-left.
    bool onScorecard = false;
};

[[nodiscard]] constexpr int rowTop(Row row)
{
    return 960 + 360 * static_cast<int>(index(row));
}
[[nodiscard]] constexpr int placeTop(std::size_t place)
{
    return 600 + 480 * static_cast<int>(place);
}

[[nodiscard]] constexpr Control panel(std::string_view name, PanelId id, std::string_view text,
                                      Font font, bool shown)
{
    return {.name = name,
            .kind = Kind::Panel,
            .text = text,
            .font = font,
            .shownAtStart = shown,
            .bound = id};
}

// The score boxes' control names, row by row.
inline constexpr PerRow<std::string_view> scoreBoxNames{{{
    "quintor",
    "lg",
    "sm",
    "fourkind",
    "full",
    "sixs",
    "fives",
    "fours",
    "threes",
    "twos",
    "ones",
    "choice",
}}};

[[nodiscard]] constexpr Control scoreBox(Row row)
{
    return {.name = scoreBoxNames[row],
            .kind = Kind::Label,
            .rect = {6000, rowTop(row), 1215, 255},
            .align = Align::Centre,
            .border = true,
            .bound = row,
            .onScorecard = true};
}

[[nodiscard]] constexpr Control rowLabel(std::string_view name, Row row)
{
    return {.name = name,
            .kind = Kind::Label,
            .rect = {4080, rowTop(row), 1215, 255},
            .text = rowInfo[row].label,
            .onScorecard = true};
}

[[nodiscard]] constexpr Control die(std::string_view name, DieNumber die)
{
    return {.name = name, .kind = Kind::Image, .bound = die};
}

// The face store: picture i shows i + 1 pips.
[[nodiscard]] constexpr Control faceStore(std::string_view name, int i)
{
    return {.name = name,
            .kind = Kind::FaceStore,
            .rect = {120 + 720 * i, 6360, 480, 480},
            .picture = facePicture(i),
            .shownAtStart = false};
}

// What a control of a panel may have besides its caption.
struct Details {
    Bound bound{};
    Font font = Font::Main;
    Align align = Align::Left;
    std::string_view spoken{};
};

// A control of a panel with a caption of its own.
[[nodiscard]] constexpr Control inPanel(std::string_view name, Kind kind, PanelId panel, Rect rect,
                                        std::string_view text, Details details = {})
{
    return {.name = name,
            .kind = kind,
            .container = panel,
            .rect = rect,
            .text = text,
            .font = details.font,
            .align = details.align,
            .bound = details.bound,
            .spoken = details.spoken};
}

[[nodiscard]] constexpr Control emblem(std::string_view name, int left, int top)
{
    return {.name = name,
            .kind = Kind::Image,
            .container = PanelId::About,
            .rect = {left, top, 480, 480},
            .picture = Picture::Emblem,
            .spoken = "Emblem"};
}

// A line of the High Scores panel: a place's name or its score.
template <class Line>
requires std::same_as<Line, PlaceName> || std::same_as<Line, PlaceScore>
[[nodiscard]] constexpr Control place(std::string_view name, Line line, int left, int width,
                                      Align align)
{
    return {.name = name,
            .kind = Kind::Label,
            .container = PanelId::HighScores,
            .rect = {left, placeTop(line.place), width, 255},
            .align = align,
            .bound = line};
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
    Control{.name = "blocker", .kind = Kind::Blocker, .bound = BoardCover{}},
    Control{.name = "Scorelabel",
            .kind = Kind::Label,
            .rect = {5760, 5400, 1455, 615},
            .font = Font::Total,
            .align = Align::Centre,
            .border = true,
            .bound = Total{},
            .onScorecard = true},
    Control{.name = "Label14",
            .kind = Kind::Label,
            .rect = {4080, 5520, 1575, 375},
            .text = "Total Score:",
            .font = Font::Large,
            .onScorecard = true},
    // No two of the scorecard's texts overlap, so their stacking is not seen: it is the order
    // they are read in, from the bottom up.
    scoreBox(Row::Choice),
    rowLabel("Label13", Row::Choice),
    scoreBox(Row::Ones),
    rowLabel("Label12", Row::Ones),
    scoreBox(Row::Twos),
    rowLabel("Label11", Row::Twos),
    scoreBox(Row::Threes),
    rowLabel("Label10", Row::Threes),
    scoreBox(Row::Fours),
    rowLabel("Label9", Row::Fours),
    scoreBox(Row::Fives),
    rowLabel("Label8", Row::Fives),
    scoreBox(Row::Sixes),
    rowLabel("Label7", Row::Sixes),
    scoreBox(Row::FullHouse),
    rowLabel("Label6", Row::FullHouse),
    scoreBox(Row::FourOfAKind),
    rowLabel("Label5", Row::FourOfAKind),
    scoreBox(Row::SmallStraight),
    rowLabel("Label4", Row::SmallStraight),
    scoreBox(Row::LargeStraight),
    rowLabel("Label3", Row::LargeStraight),
    scoreBox(Row::Quintor),
    rowLabel("Label2", Row::Quintor),
    Control{.name = "Label1",
            .kind = Kind::Label,
            .rect = {4200, 240, 2895, 375},
            .text = caption,
            .font = Font::Title,
            .align = Align::Centre,
            .onScorecard = true},
    die("die5", DieNumber{5}),
    die("die4", DieNumber{4}),
    die("die3", DieNumber{3}),
    die("die2", DieNumber{2}),
    die("die1", DieNumber{1}),
    Control{.name = "Scorecard",
            .kind = Kind::Image,
            .rect = {3960, 0, 3360, 6210},
            .picture = Picture::Scorecard,
            .bound = ScorecardPicture{},
            .spoken = "Scorecard"},
    Control{.name = "cup",
            .kind = Kind::Image,
            .picture = Picture::Cup,
            .bound = Cup{},
            .spoken = "Cup"},

    // How to play.
    inPanel("Command3D2", Kind::Command, PanelId::HowToPlay, {1800, 4440, 2775, 495}, "Game on !",
            {.bound = PanelButton{PanelId::HowToPlay}, .font = Font::Heading}),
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
    inPanel("Command2", Kind::Command, PanelId::About, {960, 2520, 1335, 255}, "Okay",
            {.bound = PanelButton{PanelId::About}, .spoken = "About: Okay"}),
    emblem("Image4", 1200, 1800),
    emblem("Image3", 1200, 1320),
    emblem("Image2", 1680, 1320),
    emblem("Image1", 1680, 1800),
    inPanel("Label17", Kind::Label, PanelId::About, {960, 960, 1455, 255}, "Ver. 1.00",
            {.align = Align::Centre}),
    inPanel("Label16", Kind::Label, PanelId::About, {1080, 600, 1455, 255}, "Orvel's Quintor "),

    // Play Options.
    inPanel("Text1", Kind::TextBox, PanelId::PlayOptions, {2760, 480, 1935, 375}, "Player 1",
            {.bound = NameBox{}, .spoken = "Player 1's Name"}),
    inPanel("Command3D1", Kind::Command, PanelId::PlayOptions, {1920, 2400, 1695, 375}, "Okay",
            {.bound = PanelButton{PanelId::PlayOptions}, .spoken = "Play Options: Okay"}),
    inPanel("op1", Kind::Option, PanelId::PlayOptions, {2040, 1440, 1335, 255}, "One Player",
            {.bound = OnePlayer{}}),
    inPanel("Label15", Kind::Label, PanelId::PlayOptions, {960, 480, 1455, 255},
            "Player 1's Name:", {.bound = NameCaption{}}),

    // High Scores.
    inPanel("Command1", Kind::Command, PanelId::HighScores, {1560, 2760, 1575, 255}, "Okay ",
            {.bound = PanelButton{PanelId::HighScores}, .spoken = "High Scores: Okay, new game"}),
    place("scores(0)", PlaceScore{0}, 3240, 1335, Align::Centre),
    place("scores(1)", PlaceScore{1}, 3240, 1335, Align::Centre),
    place("scores(2)", PlaceScore{2}, 3240, 1335, Align::Centre),
    place("scores(3)", PlaceScore{3}, 3240, 1335, Align::Centre),
    place("scores(4)", PlaceScore{4}, 3240, 1335, Align::Centre),
    place("high(0)", PlaceName{0}, 240, 3015, Align::Left),
    place("high(1)", PlaceName{1}, 240, 3135, Align::Left),
    place("high(2)", PlaceName{2}, 240, 3135, Align::Left),
    place("high(3)", PlaceName{3}, 240, 3135, Align::Left),
    place("high(4)", PlaceName{4}, 240, 3135, Align::Left),
};

// The board keeps one widget for each binding.
[[nodiscard]] constexpr bool boundOnce()
{
    for (auto it = controls.begin(); it != controls.end(); ++it) {
        for (auto later = it + 1; later != controls.end(); ++later) {
            if (!std::holds_alternative<std::monostate>(it->bound) && it->bound == later->bound) {
                return false;
            }
        }
    }
    return true;
}
static_assert(boundOnce());

// Where a control stands when the program starts.  The game's board places what it moves.
[[nodiscard]] Rect startRect(const Control& control);

} // namespace quintor::layout
