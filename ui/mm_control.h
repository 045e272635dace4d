// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDir>
#include <QObject>
#include <QString>
#include <QUrl>
#include <map>

class QSoundEffect;

namespace quintor {

// The board's multimedia control.  The game drives it the way it always has, by setting
// properties one after another: FileName, then Command "open", Wait, Command "sound" and
// Command "prev".  A sound is started and left to play; the game is never held up.
class MMControl : public QObject {
    Q_OBJECT
  public:
    // Cue files standing in `directory` are played instead of the built-in copies.
    explicit MMControl(QDir directory, QObject* parent = nullptr);

    void setFileName(const QString& name);
    // Whether a sound should hold the game up until it ends.  The board never asks for that,
    // and a sound always plays on while the game goes on.
    void setWait(bool wait) { wait_ = wait; }
    void setCommand(const QString& command);

    [[nodiscard]] QString fileName() const { return fileName_; }
    [[nodiscard]] bool wait() const { return wait_; }

    // Reads the three cues, once.  Until then, and for good where there is no audio output,
    // every cue is silent.
    void load();
    [[nodiscard]] bool loaded() const { return !effects_.empty(); }

    // Where a cue is read from: the file of that name in `directory` when there is one, the
    // built-in copy otherwise.  Only the three cue names are sounds; any other name is none.
    [[nodiscard]] static QUrl source(const QDir& directory, const QString& name);

  private:
    QDir directory_;
    QString fileName_;
    bool wait_ = false;
    std::map<QString, QSoundEffect*> effects_; // children of this control
    QSoundEffect* opened_ = nullptr;
};

} // namespace quintor
