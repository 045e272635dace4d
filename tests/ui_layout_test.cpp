// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/appearance.h"
#include "ui/layout.h"
#include "ui_window.h"

#include <QAbstractButton>
#include <QFontDatabase>
#include <QFontInfo>
#include <QScreen>

namespace quintor::testing {

namespace {

using layout::Control;
using layout::Kind;

[[nodiscard]] QString text(std::string_view view)
{
    return QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size()));
}

[[nodiscard]] bool hasWidget(const Control& control)
{
    return control.kind != Kind::FaceStore && control.kind != Kind::Multimedia;
}

[[nodiscard]] QString containerName(std::optional<PanelId> container)
{
    if (!container) {
        return QStringLiteral("board");
    }
    switch (*container) {
    case PanelId::HowToPlay:
        return QStringLiteral("how");
    case PanelId::About:
        return QStringLiteral("abt");
    case PanelId::PlayOptions:
        return QStringLiteral("Playoptions");
    case PanelId::HighScores:
        break;
    }
    return QStringLiteral("highscores");
}

class LayoutTest : public WindowTest {};

TEST_F(LayoutTest, everyControlStandsInItsContainerWhereTheLayoutPutsIt)
{
    for (const Control& entry : layout::controls) {
        if (!hasWidget(entry)) {
            continue;
        }
        SCOPED_TRACE(std::string(entry.name));
        QWidget* widget = control(text(entry.name));
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->parentWidget()->objectName(), containerName(entry.container));
        // The game centres Play Options at the start; everything else stands as laid out.
        const Rect expected = entry.name == "Playoptions" ? board().panel[PanelId::PlayOptions].rect
                                                          : layout::startRect(entry);
        EXPECT_EQ(widget->geometry(), pixelRect(expected));
        EXPECT_EQ(!widget->isHidden(), entry.shownAtStart);
    }
}

TEST_F(LayoutTest, controlsTheGameMovesStartWhereTheGamesBoardHasThem)
{
    const Board start;
    EXPECT_EQ(control(QStringLiteral("cup"))->geometry(), QRect(64, 280, 135, 137));
    EXPECT_EQ(pixelRect(start.cup), QRect(64, 280, 135, 137));
    EXPECT_EQ(control(QStringLiteral("die1"))->geometry(), QRect(16, 192, 41, 41));
    EXPECT_EQ(control(QStringLiteral("die5"))->geometry(), QRect(208, 192, 41, 41));
    EXPECT_EQ(control(QStringLiteral("blocker"))->geometry(), QRect(0, 0, 497, 417));
    EXPECT_EQ(control(QStringLiteral("how"))->size(), QSize(417, 337));
    EXPECT_EQ(control(QStringLiteral("highscores"))->size(), QSize(329, 209));
}

TEST_F(LayoutTest, eachControlLiesAboveTheOnesAfterItInItsContainer)
{
    const QWidget* above = nullptr;
    const Control* aboveEntry = nullptr;
    for (const Control& entry : layout::controls) {
        if (!hasWidget(entry)) {
            continue;
        }
        const QWidget* widget = control(text(entry.name));
        ASSERT_NE(widget, nullptr);
        if (above != nullptr && aboveEntry->container == entry.container) {
            SCOPED_TRACE(std::string(aboveEntry->name) + " over " + std::string(entry.name));
            const QObjectList& siblings = widget->parentWidget()->children();
            EXPECT_GT(siblings.indexOf(above), siblings.indexOf(widget));
        }
        above = widget;
        aboveEntry = &entry;
    }
}

TEST_F(LayoutTest, panelsKeepTheirOrderHowAboutPlayOptionsHighScoresAboveTheBlocker)
{
    const QObjectList& children = window->board()->children();
    const auto at = [&](const char* name) {
        return children.indexOf(control(QString::fromLatin1(name)));
    };
    EXPECT_GT(at("how"), at("abt"));
    EXPECT_GT(at("abt"), at("Playoptions"));
    EXPECT_GT(at("Playoptions"), at("highscores"));
    EXPECT_GT(at("highscores"), at("blocker"));
    for (const char* below : {"Scorelabel", "Label1", "die1", "die5", "Scorecard", "cup", "sm"}) {
        SCOPED_TRACE(below);
        EXPECT_GT(at("blocker"), at(below));
    }
}

// Written out here rather than taken from the layout, so that a slip in a text fails.
TEST_F(LayoutTest, rowLabelsAndPanelButtonsReadAsThePlayerSeesThem)
{
    const std::vector<std::pair<const char*, const char*>> rowLabels{
        {"Label2", "Quintor"},        {"Label3", "Large Straight"}, {"Label4", "Small Straight"},
        {"Label5", "Four of a Kind"}, {"Label6", "Full House"},     {"Label7", "Sixes"},
        {"Label8", "Fives"},          {"Label9", "Fours"},          {"Label10", "Threes"},
        {"Label11", "Twos"},          {"Label12", "Ones"},          {"Label13", "Choice"},
    };
    for (const auto& [name, label] : rowLabels) {
        EXPECT_EQ(caption(QString::fromLatin1(name)), QString::fromLatin1(label)) << name;
    }
    const std::vector<std::pair<const char*, const char*>> buttons{
        {"Command1", "Okay "}, // High Scores, with its trailing blank
        {"Command2", "Okay"},
        {"Command3D1", "Okay"},
        {"Command3D2", "Game on !"},
    };
    for (const auto& [name, text] : buttons) {
        EXPECT_EQ(control<QAbstractButton>(QString::fromLatin1(name))->text(),
                  QString::fromLatin1(text))
            << name;
    }
}

TEST_F(LayoutTest, theFaceStoreAndTheMultimediaControlAreNeverSeen)
{
    for (const Control& entry : layout::controls) {
        if (hasWidget(entry)) {
            continue;
        }
        SCOPED_TRACE(std::string(entry.name));
        const auto* widget = window->findChild<QWidget*>(text(entry.name));
        EXPECT_TRUE(widget == nullptr || !widget->isVisible());
        // Both lie outside the inner area, where they could never be seen anyway.
        const QRect place = pixelRect(entry.rect);
        EXPECT_FALSE(window->board()->rect().intersects(place));
    }
}

TEST_F(LayoutTest, windowHasItsCaptionAndAFixedInnerAreaBelowAMenuBarOfItsOwn)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Orvel's Quintor"));
    EXPECT_EQ(window->board()->size(), QSize(486, 409));
    EXPECT_EQ(window->board()->y(), window->menuBar()->geometry().bottom() + 1);
    EXPECT_FALSE(window->menuBar()->isNativeMenuBar());
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
}

TEST_F(LayoutTest, windowStartsCentredOnTheScreenByItsOuterSize)
{
    const QRect screen = window->screen()->geometry();
    const QRect outer = window->frameGeometry();
    const int left = centred(twips(screen.width()), twips(outer.width()));
    const int top = centred(twips(screen.height()), twips(outer.height()));
    EXPECT_EQ(outer.topLeft(), screen.topLeft() + QPoint(pixels(left), pixels(top)));
}

TEST(StartPosition, centresByTheOuterSizeButNeverPushesTheMenuBarOffTheScreen)
{
    struct Case {
        const char* name;
        QRect screen;
        QSize outer;
        QPoint expected;
    };
    const std::vector<Case> cases{
        {"even halves", {0, 0, 1024, 768}, {486, 430}, {269, 169}},
        {"odd outer size rounds down", {0, 0, 1024, 768}, {487, 431}, {268, 168}},
        {"a second screen keeps its own origin", {1920, 0, 1280, 1024}, {486, 430}, {2317, 297}},
        {"screen lower than the window", {0, 0, 800, 400}, {486, 430}, {157, 0}},
        {"screen narrower than the window", {100, 50, 400, 600}, {486, 430}, {100, 135}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(startPosition(c.screen, c.outer), c.expected);
    }
}

TEST_F(LayoutTest, playOptionsOpensCentredOnTheWindowsOuterSize)
{
    const Size outer = twipsSize(window->frameGeometry().size());
    const QWidget* panel = control(QStringLiteral("Playoptions"));
    EXPECT_EQ(panel->pos(),
              QPoint(pixels(centred(outer.width, 5535)), pixels(centred(outer.height, 3135))));
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(control(QStringLiteral("blocker"))->isVisible());
}

TEST_F(LayoutTest, controlsAreDrawnInTheirMappedFontsSizedInPixels)
{
    struct Case {
        const char* control;
        int pixels;
        bool underline;
    };
    const std::vector<Case> cases{
        {"Label2", 11, false},      {"Label14", 16, false},    {"how", 18, false},
        {"Label19", 18, false},     {"Command3D2", 18, false}, {"Scorelabel", 32, true},
        {"Label1", 24, false},      {"Text1", 11, false},      {"highscores", 18, false},
        {"Playoptions", 11, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        const QFont font = control(QString::fromLatin1(c.control))->font();
        EXPECT_EQ(font.pixelSize(), c.pixels);
        EXPECT_EQ(font.underline(), c.underline);
    }
    EXPECT_EQ(QFontInfo(control(QStringLiteral("Label2"))->font()).family(),
              QStringLiteral("Liberation Sans"));
    EXPECT_TRUE(QFontInfo(control(QStringLiteral("Label2"))->font()).bold());
    if (QFontDatabase::hasFamily(QStringLiteral("Leckerli One"))) {
        EXPECT_EQ(QFontInfo(control(QStringLiteral("Label1"))->font()).family(),
                  QStringLiteral("Leckerli One"));
    }
}

TEST_F(LayoutTest, boardTextsStayDarkOnLightWhateverTheDesktopPalette)
{
    QPalette dark;
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Window, Qt::black);
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Base, Qt::black);
    const QPalette before = QApplication::palette();
    QApplication::setPalette(dark);
    for (const char* name : {"Label2", "Text1", "Playoptions", "Command3D1"}) {
        SCOPED_TRACE(name);
        const QPalette palette = control(QString::fromLatin1(name))->palette();
        EXPECT_EQ(palette.color(QPalette::WindowText), QColor(Qt::black));
        EXPECT_EQ(palette.color(QPalette::Text), QColor(Qt::black));
        EXPECT_EQ(palette.color(QPalette::Base), QColor(Qt::white));
    }
    QApplication::setPalette(before);
}

TEST_F(LayoutTest, picturesAreShownAtTheirOwnSizeAtTheControlsCorner)
{
    struct Case {
        const char* control;
        QSize picture;
    };
    for (const Case& c :
         std::vector<Case>{{"Scorecard", {224, 414}}, {"cup", {135, 137}}, {"Image1", {32, 32}}}) {
        SCOPED_TRACE(c.control);
        const QPixmap shown = control<BoardImage>(QString::fromLatin1(c.control))->shownPixmap();
        ASSERT_FALSE(shown.isNull());
        EXPECT_EQ(shown.deviceIndependentSize().toSize(), c.picture);
    }
    // The scorecard runs past the inner area and is cut off there.
    const QRect card = control(QStringLiteral("Scorecard"))->geometry();
    EXPECT_EQ(card.right() - window->board()->rect().right(), 2);
    EXPECT_EQ(card.bottom() - window->board()->rect().bottom(), 5);
}

} // namespace

} // namespace quintor::testing
