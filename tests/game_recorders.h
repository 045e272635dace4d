// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/game.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quintor::testing {

enum class CallKind { Message, Cue, Frame, OuterSize, Seed, Draw, LoadTable, UpdateTable };

struct Call {
    CallKind kind;
    std::string text;
    std::optional<std::size_t> snapshot; // index into CallLog::snapshots while watching
    std::optional<Cue> cue;
};

// Everything the game asked of the world around it, in order, from every recorder at once.
// While a game is watched, each call also keeps a copy of the board as it stood then, so a
// test can see in which order a handler did its steps.
class CallLog {
  public:
    struct Snapshot {
        GameState state;
        Board board;
    };

    void watch(const Game& game) { watched_ = &game; }

    void add(CallKind kind, std::string_view text = {}, std::optional<Cue> cue = {})
    {
        std::optional<std::size_t> snapshot;
        if (watched_ != nullptr) {
            snapshot = snapshots_.size();
            snapshots_.push_back({watched_->state(), watched_->board()});
        }
        calls_.push_back({kind, std::string(text), snapshot, cue});
    }

    void clear()
    {
        calls_.clear();
        snapshots_.clear();
    }

    [[nodiscard]] const std::vector<Call>& calls() const { return calls_; }

    [[nodiscard]] std::size_t count(CallKind kind) const
    {
        return static_cast<std::size_t>(std::count_if(
            calls_.begin(), calls_.end(), [kind](const Call& call) { return call.kind == kind; }));
    }

    [[nodiscard]] std::vector<std::string> texts(CallKind kind) const
    {
        std::vector<std::string> found;
        for (const Call& call : calls_) {
            if (call.kind == kind) {
                found.push_back(call.text);
            }
        }
        return found;
    }

    [[nodiscard]] std::vector<Cue> cues() const
    {
        std::vector<Cue> found;
        for (const Call& call : calls_) {
            if (call.cue) {
                found.push_back(*call.cue);
            }
        }
        return found;
    }

    // Position of the first call of that kind (and text, when given); calls().size() if none.
    [[nodiscard]] std::size_t first(CallKind kind, std::string_view text = {}) const
    {
        const auto it = std::find_if(calls_.begin(), calls_.end(), [&](const Call& call) {
            return call.kind == kind && (text.empty() || call.text == text);
        });
        return static_cast<std::size_t>(it - calls_.begin());
    }

    [[nodiscard]] std::size_t first(Cue cue) const
    {
        const auto it = std::find_if(calls_.begin(), calls_.end(),
                                     [cue](const Call& call) { return call.cue == cue; });
        return static_cast<std::size_t>(it - calls_.begin());
    }

    [[nodiscard]] const Snapshot& at(std::size_t position) const
    {
        return snapshots_.at(calls_.at(position).snapshot.value());
    }

  private:
    const Game* watched_ = nullptr;
    std::vector<Call> calls_;
    std::vector<Snapshot> snapshots_;
};

class RecordingHost : public Host {
  public:
    explicit RecordingHost(CallLog& log) : log_(log) {}

    void message(std::string_view text) override { log_.add(CallKind::Message, text); }
    void playCue(Cue cue) override { log_.add(CallKind::Cue, {}, cue); }
    void frame(Moving what) override
    {
        log_.add(CallKind::Frame, what == Moving::Cup ? "cup" : "dice");
    }
    [[nodiscard]] Size outerSize() const override
    {
        log_.add(CallKind::OuterSize);
        return outer;
    }

    Size outer{7575, 7005};

  private:
    CallLog& log_;
};

// Hands out the scripted draws first, then a fixed pseudo-random sequence.  Given a log, it
// records there every reseeding and every draw.
class ScriptedRandom : public Random {
  public:
    ScriptedRandom() = default;
    explicit ScriptedRandom(CallLog& log) : log_(&log) {}

    void seedFromClock() override { record(CallKind::Seed); }

    [[nodiscard]] double draw() override
    {
        record(CallKind::Draw);
        if (!script.empty()) {
            const double r = script.front();
            script.pop_front();
            return r;
        }
        return static_cast<double>(nextUnscripted() >> 11U) * 0x1.0p-53;
    }

    // Scripts a throw whose dice in the cup show `faces` (one per die in the cup, lowest die
    // first) in every pass and rise by Int(550 * rise) each time.
    void throwFaces(const std::vector<int>& faces, double rise = 0.0)
    {
        for (int pass = 0; pass < 5; ++pass) {
            for (const int face : faces) {
                script.push_back(drawFor(face));
                script.push_back(rise);
            }
        }
    }

    // The draw that makes a die show `face`.
    [[nodiscard]] static double drawFor(int face) { return (face - 0.5) / 6.0; }

    std::deque<double> script;

  private:
    void record(CallKind kind)
    {
        if (log_ != nullptr) {
            log_->add(kind);
        }
    }

    std::uint64_t nextUnscripted()
    {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15U);
        z = (z ^ (z >> 30U)) * 0xbf58476d1ce4e5b9U;
        z = (z ^ (z >> 27U)) * 0x94d049bb133111ebU;
        return z ^ (z >> 31U);
    }

    CallLog* log_ = nullptr;
    std::uint64_t state_ = 1;
};

class RecordingTable : public HighScoreSide {
  public:
    struct Entry {
        int total;
        std::optional<std::string> name;
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    explicit RecordingTable(CallLog& log) : log_(log) {}

    void loadTable() override { log_.add(CallKind::LoadTable); }
    [[nodiscard]] TableUpdate updateTable(int total,
                                          const std::optional<std::string>& name) override
    {
        log_.add(CallKind::UpdateTable);
        entries.push_back({total, name});
        return {saves, place};
    }
    [[nodiscard]] bool waiting() const override { return waits; }
    [[nodiscard]] TablePlaces places() const override { return stored; }

    bool saves = true;
    bool waits = false;
    std::optional<std::size_t> place; // where the table says the game went
    TablePlaces stored{{"Ann", "Bob", "", "Dee", "Eve"}, {"250", "201", "180", "", "7"}};
    std::vector<Entry> entries;

  private:
    CallLog& log_;
};

// Each die's left edge in twips, die 1 first: the dice keep their columns for good.
inline constexpr std::array<int, 5> dieColumns{240, 960, 1680, 2400, 3120};

// One game with recorders all round, not yet started.
struct RecordedGame {
    CallLog log;
    RecordingHost host{log};
    ScriptedRandom random{log};
    RecordingTable table{log};
    Game game{host, random, table};
};

// A recorded game straight after start(), the Play Options panel still up, the log emptied.
struct OpenedGame : RecordedGame {
    OpenedGame()
    {
        game.start();
        log.clear();
    }

    // Runs a click or command that must be refused: it may ask for a message box, but leaves
    // the state and the board exactly as they were.  Returns the messages it asked for.
    template <class Act> std::vector<std::string> refused(Act act)
    {
        const GameState state = game.state();
        const Board board = game.board();
        log.clear();
        act();
        EXPECT_EQ(game.state(), state);
        EXPECT_EQ(game.board(), board);
        std::vector<std::string> messages = log.texts(CallKind::Message);
        EXPECT_EQ(log.calls().size(), messages.size()) << "a refusal asks for nothing else";
        return messages;
    }
};

// An opened game with the Play Options panel confirmed and the log emptied, so that the board
// is free and the first click on the cup opens the card.
struct GameRig : OpenedGame {
    GameRig()
    {
        game.confirmPlayOptions("Ann", true);
        log.clear();
    }

    // Scripts a throw onto `faces` (see ScriptedRandom::throwFaces), then clicks the cup.
    void roll(const std::vector<int>& faces, double rise = 0.0)
    {
        random.throwFaces(faces, rise);
        game.clickCup();
    }

    // Three rolls of one turn, returning die 1 between them.
    void rollThreeTimes()
    {
        roll({1, 2, 3, 4, 5});
        game.clickDie(1);
        roll({6});
        game.clickDie(1);
        roll({6});
    }

    // Plays one turn: one roll of all five dice onto `faces`, then a score in `row`.
    void scoreTurn(const std::vector<int>& faces, Row row)
    {
        roll(faces);
        game.clickScoreBox(row);
    }
};

} // namespace quintor::testing
