// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/access/board_focus.h"
#include "ui/access/bridge.h"
#include "ui/access/spoken.h"
#include "ui/layout/qt_text.h"
#include "ui/main_window.h"
#include "ui/widgets/bevel_button.h"
#include "ui/widgets/bevel_panel.h"
#include "ui/widgets/board_area.h"
#include "ui/widgets/board_image.h"
#include "ui/widgets/text_box.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenuBar>
#include <QShortcut>
#include <QWindow>
#include <algorithm>
#include <utility>

namespace quintor {

void MainWindow::setupKeyboard()
{
    focus_ = new BoardFocus(widgets_, this);
    voice_ = voice(*boardArea_);
    speech_.setSingleShot(true);
    connect(&speech_, &QTimer::timeout, this, [this] { announce(*voice_, waiting_); });
    menuBar()->installEventFilter(this);
    // Enter in the name box is the panel's Okay, as in a dialog.
    BevelButton* okay = widgets_.button[PanelId::PlayOptions];
    connect(widgets_.nameBox, &QLineEdit::returnPressed, okay, &QAbstractButton::click);
    // Play Options opened again gives the focus to Okay, past the name box: Okay tells the
    // name the box holds, kept as it is typed.
    const auto describeName = [okay, box = widgets_.nameBox] {
        okay->setAccessibleDescription(spoken::nameInTheBox(box->accessibleName(), box->text()));
    };
    describeName();
    connect(widgets_.nameBox, &QLineEdit::textChanged, okay, describeName);
    for (const layout::Key& key : layout::keys) {
        auto* shortcut =
            new QShortcut(QKeySequence(qtText(key.sequence)), this, [this, works = key.works] {
                setKeyboardUsed(true);
                std::visit([this](auto what) { runKey(what); }, works);
            });
        // A key held down does what it does once, as a button held down clicks once.
        shortcut->setAutoRepeat(false);
    }
}

// The cup and the dice, clicked as the mouse clicks them.
template <class Bound> void MainWindow::runKey(Bound control)
{
    widgets_.slot(control)->click();
}

void MainWindow::runKey(const layout::MenuEntry* command)
{
    commands_.at(command)->trigger();
}

void MainWindow::runKey(layout::Answer answer)
{
    switch (answer) {
    case layout::Answer::Dice:
        return speak(spoken::told(game_.dice()), false);
    case layout::Answer::OpenRows:
        return speak(spoken::told(game_.openRows()), false);
    case layout::Answer::Total:
        return speak(spoken::told(game_.standing()), false);
    case layout::Answer::Keys:
        // On screen too, in a box a screen reader reads as it opens.
        return hooks_.message(spoken::keyList());
    case layout::Answer::Menus:
        menuBar()->setFocus(Qt::ShortcutFocusReason);
        return menuBar()->setActiveAction(menuBar()->actions().constFirst());
    case layout::Answer::InfoPanelOkay:
        // The topmost of the two, should both be up.
        for (const PanelId id : {PanelId::HowToPlay, PanelId::About}) {
            if (game_.board().panel[id].visible) {
                return widgets_.button[id]->click();
            }
        }
        if (game_.board().blocker) {
            speak(spoken::escapeRefused(), false);
        }
    }
}

void MainWindow::runAction(const std::function<std::optional<Outcome>()>& run)
{
    if (ending_.begun()) {
        return; // nor by a screen reader's press, which comes as no input event
    }
    const QWidget* before = focusWidget();
    // A control hidden meanwhile keeps the focus until the action is over: then it goes
    // where the player can go on from, in one step a screen reader reads once.
    const bool outer = !std::exchange(acting_, true);
    const std::optional<Outcome> did = run();
    sync();
    if (!outer) {
        return;
    }
    acting_ = false;
    settleFocus(before);
    if (did) {
        speak(spoken::told(*did), focusWidget() != before);
    }
}

void MainWindow::speak(const QString& text, bool focusMoved)
{
    if (text.isEmpty()) {
        return; // nothing to tell, and a message still waiting is kept
    }
    speech_.stop();
    waiting_ = text;
    if (focusMoved) {
        speech_.start(hooks_.afterFocusMove);
    } else {
        announce(*voice_, text);
    }
}

void MainWindow::settleFocus(const QWidget* before)
{
    QWidget* now = focusWidget();
    const bool shown = now != nullptr && now->isVisible();
    const PerPanel<Panel>& panels = game_.board().panel;
    const auto up = std::ranges::find_if(allPanels, [&](PanelId id) { return panels[id].visible; });
    // While a panel is up, the keyboard player is always in the one drawn on top, even from the
    // menus: taken to its button as it opens over another or the one over it closes.  A mouse
    // player's buttons stay as they were.
    if (up != allPanels.end()) {
        if (testAttribute(Qt::WA_KeyboardFocusChange) &&
            !(shown && now->parentWidget() == widgets_.panel[*up])) {
            moveFocus(widgets_.button[*up]);
        }
    } else if (!shown || !focus_->holds(now)) {
        moveFocus(focus_->settled(before));
    }
}

void MainWindow::moveFocus(QWidget* to)
{
    // The bar takes the focus back as it closes after the command it chose: the move waits.
    QMetaObject::invokeMethod(
        to, [to] { to->setFocus(Qt::OtherFocusReason); },
        focusWidget() == menuBar() ? Qt::QueuedConnection : Qt::DirectConnection);
}

bool MainWindow::focusNextPrevChild(bool next)
{
    if (acting_) {
        return true; // settled once the action is over
    }
    QWidget* before = focusWidget();
    const bool moved = QMainWindow::focusNextPrevChild(next);
    // Tab over a panel with one button comes back to it, which is not read again: the player
    // is told so, once, for unanswered the key would go on to each parent to ask again.
    if (before != nullptr && focusWidget() == before) {
        speak(spoken::onlyControl(before->accessibleName()), false);
        return true;
    }
    return moved;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        setKeyboardUsed(false);
    } else if (watched == windowHandle() && keyToTheScreenReaderFirst(*watched, *event)) {
        return true;
    }
    // The last Escape out of the menus goes back to where F10 came from, the control the
    // board was left on, which a screen reader then reads; the bar itself has nothing to say.
    if (watched == menuBar() && event->type() == QEvent::KeyPress &&
        static_cast<const QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        QTimer::singleShot(0, this, [this] {
            if (menuBar()->hasFocus() && menuBar()->activeAction() == nullptr) {
                settleFocus(nullptr);
            }
        });
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::setKeyboardUsed(bool used)
{
    if (testAttribute(Qt::WA_KeyboardFocusChange) != used) {
        setAttribute(Qt::WA_KeyboardFocusChange, used);
        if (QWidget* focused = focusWidget()) {
            focused->update();
        }
    }
}

} // namespace quintor
