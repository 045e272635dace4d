// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/layout/appearance.h"
#include "ui/layout/layout.h"
#include "ui/widgets/bevel_panel.h"
#include "ui_window.h"

#include <QAbstractButton>
#include <QFontDatabase>
#include <QFontInfo>
#include <QScreen>

namespace quintor::testing {

namespace {

using layout::Control;
using layout::Kind;

// A string_view need not end in a zero byte, so its length is passed along instead of being
// searched for.
[[nodiscard]] QString text(std::string_view view)
{
    return QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size()));
}

// Tells the entries of the layout table that must exist as widgets from the two kinds that need
// not. The stacking test skips the latter, and the test of unseen controls looks at nothing else.
[[nodiscard]] bool hasWidget(const Control& control)
{
    return control.kind != Kind::FaceStore && control.kind != Kind::Multimedia;
}

class LayoutTest : public WindowTest {};

// Builds one table of expected places, partly by loops for the repeated rows, and then compares
// each widget's parent, rectangle and shown flag with it. A control added to the layout is covered
// only once it has an entry here.
TEST_F(LayoutTest, everyControlStandsInItsContainerWhereTheLayoutPutsIt)
{
    struct Case {
        std::string control;
        const char* container;
        QRect pixels;
        bool shown = true;
    };
    // The layout in pixels, at 15 twips a pixel, from the top-left of the container, or of the
    // board for the texts on the scorecard.  Play Options is centred on the window at the
    // start, so only its size is laid out.
    std::vector<Case> cases{
        {"how", "board", {128, 416, 417, 337}, false},
        {"abt", "board", {128, 320, 225, 193}, false},
        {"highscores", "board", {24, 376, 329, 209}, false},
        {"blocker", "board", {0, 0, 497, 417}},
        {"Scorelabel", "Scorecard", {384, 360, 97, 41}},
        {"Label14", "Scorecard", {272, 368, 105, 25}},
        {"Label1", "Scorecard", {280, 16, 193, 25}},
        {"die1", "board", {16, 192, 41, 41}},
        {"die2", "board", {64, 192, 41, 41}},
        {"die3", "board", {112, 192, 41, 41}},
        {"die4", "board", {160, 192, 41, 41}},
        {"die5", "board", {208, 192, 41, 41}},
        {"Scorecard", "board", {264, 0, 224, 414}},
        {"cup", "board", {64, 280, 135, 137}},
        {"Command3D2", "how", {120, 296, 185, 33}},
        {"Shape1", "how", {16, 48, 385, 241}},
        {"Label19", "how", {24, 72, 369, 193}},
        {"Command2", "abt", {64, 168, 89, 17}},
        {"Image4", "abt", {80, 120, 32, 32}},
        {"Image3", "abt", {80, 88, 32, 32}},
        {"Image2", "abt", {112, 88, 32, 32}},
        {"Image1", "abt", {112, 120, 32, 32}},
        {"Label17", "abt", {64, 64, 97, 17}},
        {"Label16", "abt", {72, 40, 97, 17}},
        {"Text1", "Playoptions", {184, 32, 129, 25}},
        {"Command3D1", "Playoptions", {128, 160, 113, 25}},
        {"op1", "Playoptions", {136, 96, 89, 17}},
        {"Label15", "Playoptions", {64, 32, 97, 17}},
        {"Command1", "highscores", {104, 184, 105, 17}},
    };
    // Five lines of names and scores, 32 pixels apart: the first at 40, the last at 40 + 32 * 4 =
    // 168. The first name box is 8 pixels narrower than the others.
    for (int i = 0; i < 5; ++i) {
        const std::string place = "(" + std::to_string(i) + ")";
        cases.push_back({"high" + place, "highscores", {16, 40 + 32 * i, i == 0 ? 201 : 209, 17}});
        cases.push_back({"scores" + place, "highscores", {216, 40 + 32 * i, 89, 17}});
    }
    // The scorecard from the top: each row's label and its score box.
    const std::vector<std::pair<const char*, const char*>> rows{
        {"Label2", "quintor"}, {"Label3", "lg"},    {"Label4", "sm"},    {"Label5", "fourkind"},
        {"Label6", "full"},    {"Label7", "sixs"},  {"Label8", "fives"}, {"Label9", "fours"},
        {"Label10", "threes"}, {"Label11", "twos"}, {"Label12", "ones"}, {"Label13", "choice"}};
    // The rows are 24 pixels apart, a label and its box sharing one top: Quintor at 64, Choice as
    // the twelfth at 64 + 11 * 24 = 328. The order of the pairs above therefore decides the places
    // expected.
    int top = 64;
    for (const auto& [label, box] : rows) {
        cases.push_back({label, "Scorecard", {272, top, 81, 17}});
        cases.push_back({box, "Scorecard", {400, top, 81, 17}});
        top += 24;
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        const QWidget* widget = control(QString::fromStdString(c.control));
        // Fatal, since the widget is dereferenced in the lines that follow.
        ASSERT_NE(widget, nullptr);
        const QWidget* container = widget->parentWidget();
        EXPECT_EQ(container->objectName(), QString::fromLatin1(c.container));
        // The texts on the scorecard are its children, yet the table gives their places from the
        // board's corner. Label2 at 272 thus lies 8 pixels inside the card, which starts at 264.
        const QWidget* from =
            container->objectName() == QStringLiteral("Scorecard") ? window->board() : container;
        // mapTo() needs an ancestor of the widget as its target. The board is one for the texts on
        // the card too, as the card is the board's own child.
        EXPECT_EQ(QRect(widget->mapTo(from, QPoint(0, 0)), widget->size()), c.pixels);
        // isHidden() looks at the widget's own flag, isVisible() at its parents as well. So the
        // button in the closed "how" panel counts as shown, and only the panel itself as hidden.
        EXPECT_EQ(!widget->isHidden(), c.shown);
    }
    const QWidget* playOptions = control(QStringLiteral("Playoptions"));
    EXPECT_EQ(playOptions->size(), QSize(369, 209));
    EXPECT_EQ(playOptions->parentWidget()->objectName(), QStringLiteral("board"));
    EXPECT_TRUE(playOptions->isVisible());
}

TEST_F(LayoutTest, everyCaptionReadsAsThePlayerSeesIt)
{
    // The comparison is exact: the trailing space in "Orvel's Quintor " belongs to the caption,
    // and so does the one in "Okay " further down.
    const std::vector<std::pair<const char*, const char*>> labels{{"Label1", "Orvel's Quintor"},
                                                                  {"Label2", "Quintor"},
                                                                  {"Label3", "Large Straight"},
                                                                  {"Label4", "Small Straight"},
                                                                  {"Label5", "Four of a Kind"},
                                                                  {"Label6", "Full House"},
                                                                  {"Label7", "Sixes"},
                                                                  {"Label8", "Fives"},
                                                                  {"Label9", "Fours"},
                                                                  {"Label10", "Threes"},
                                                                  {"Label11", "Twos"},
                                                                  {"Label12", "Ones"},
                                                                  {"Label13", "Choice"},
                                                                  {"Label14", "Total Score:"},
                                                                  {"Label15", "Player 1's Name:"},
                                                                  {"Label16", "Orvel's Quintor "},
                                                                  {"Label17", "Ver. 1.00"},
                                                                  {"Scorelabel", "0"}};
    for (const auto& [name, text] : labels) {
        SCOPED_TRACE(name);
        EXPECT_EQ(caption(QString::fromLatin1(name)), QString::fromUtf8(text));
    }
    const std::vector<std::pair<const char*, const char*>> buttons{{"Command1", "Okay "},
                                                                   {"Command2", "Okay"},
                                                                   {"Command3D1", "Okay"},
                                                                   {"Command3D2", "Game on !"},
                                                                   {"op1", "One Player"}};
    for (const auto& [name, text] : buttons) {
        SCOPED_TRACE(name);
        // Read through the common base class, so the test does not depend on which kind of button
        // each control is.
        EXPECT_EQ(control<QAbstractButton>(QString::fromLatin1(name))->text(),
                  QString::fromUtf8(text));
    }
    const std::vector<std::pair<const char*, const char*>> panels{{"how", "How to play"},
                                                                  {"abt", "About Orvel's Quintor"},
                                                                  {"Playoptions", "Play Options"},
                                                                  {"highscores", "High Scores"}};
    for (const auto& [name, text] : panels) {
        SCOPED_TRACE(name);
        // The cast to BevelPanel is needed because a plain QWidget has no caption of its own.
        EXPECT_EQ(control<BevelPanel>(QString::fromLatin1(name))->caption(),
                  QString::fromUtf8(text));
    }
}

// The game keeps positions of its own for the controls it moves. If they differed from the layout
// at the start, a control would jump at its first move.
TEST_F(LayoutTest, controlsTheGameMovesStartWhereTheGamesBoardHasThem)
{
    const Board start;
    EXPECT_EQ(control(QStringLiteral("cup"))->geometry(), QRect(64, 280, 135, 137));
    // The same rectangle is expected of the widget and of a fresh Board, which ties the two to
    // each other for the cup.
    EXPECT_EQ(pixelRect(start.cup), QRect(64, 280, 135, 137));
    EXPECT_EQ(control(QStringLiteral("die1"))->geometry(), QRect(16, 192, 41, 41));
    EXPECT_EQ(control(QStringLiteral("die5"))->geometry(), QRect(208, 192, 41, 41));
    EXPECT_EQ(control(QStringLiteral("blocker"))->geometry(), QRect(0, 0, 497, 417));
    EXPECT_EQ(control(QStringLiteral("how"))->size(), QSize(417, 337));
    EXPECT_EQ(control(QStringLiteral("highscores"))->size(), QSize(329, 209));
}

// Qt paints siblings in the order of the parent's child list, so a later child lies on top. The
// layout table runs the other way, topmost first, hence the expectation that the earlier entry has
// the greater index.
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
        // Only neighbours in the table are compared, and only within one container, since widgets
        // with different parents have no order between them. Entries without a widget are passed
        // over and do not break the chain.
        if (above != nullptr && above->parentWidget() == widget->parentWidget()) {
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
    // A greater index in this list means nearer to the viewer. Each check compares one pair, and
    // together they fix the order of the whole stack from "how" down to the blocker.
    const QObjectList& children = window->board()->children();
    const auto at = [&](const char* name) {
        return children.indexOf(control(QString::fromLatin1(name)));
    };
    EXPECT_GT(at("how"), at("abt"));
    EXPECT_GT(at("abt"), at("Playoptions"));
    EXPECT_GT(at("Playoptions"), at("highscores"));
    EXPECT_GT(at("highscores"), at("blocker"));
    for (const char* below : {"die1", "die5", "Scorecard", "cup"}) {
        SCOPED_TRACE(below);
        // The blocker has to lie above the controls of the board to cover them, but below the
        // panels, which must stay usable while it is up.
        EXPECT_GT(at("blocker"), at(below));
    }
    // The texts on the scorecard lie below the cover with it.
    for (const char* onCard : {"Scorelabel", "Label1", "sm"}) {
        SCOPED_TRACE(onCard);
        // A child is painted with its parent and cannot rise above the parent's siblings. Being
        // inside the card is therefore enough to keep these texts under the blocker.
        EXPECT_TRUE(control(QStringLiteral("Scorecard"))->isAncestorOf(control(onCard)));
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
        // Having no widget at all is as good as having a hidden one, so a null result passes.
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
    // QRect::bottom() is the last row inside the rectangle, so one more is the first row below the
    // menu bar. The board starts there with neither gap nor overlap.
    EXPECT_EQ(window->board()->y(), window->menuBar()->geometry().bottom() + 1);
    // A native menu bar may be shown by the desktop outside the window, and would then take no
    // room above the board.
    EXPECT_FALSE(window->menuBar()->isNativeMenuBar());
    // Equal minimum and maximum sizes keep the window from being resized.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
}

TEST_F(LayoutTest, windowStartsCentredOnTheScreenByItsOuterSize)
{
    const QRect screen = window->screen()->geometry();
    const QRect outer = window->frameGeometry();
    // The calculation goes through twips and back, as whole pixels could round differently. A
    // window 487 wide on a screen of 1024 leaves 8055 twips, half of which is 4027 and a fraction,
    // or 268 pixels.
    const int left = centred(twips(screen.width()), twips(outer.width()));
    const int top = centred(twips(screen.height()), twips(outer.height()));
    // The offset counts from the screen's own corner, which is not (0, 0) on each screen of a
    // desktop with several.
    EXPECT_EQ(outer.topLeft(), screen.topLeft() + QPoint(pixels(left), pixels(top)));
}

// Needs no window, so it can try screens that the machine running it does not have.
TEST(StartPosition, centresByTheOuterSizeButNeverPushesTheMenuBarOffTheScreen)
{
    struct Case {
        const char* name;
        QRect screen;
        QSize outer;
        QPoint expected;
    };
    // On the second screen, 1920 + (1280 - 486) / 2 gives 2317. The low screen would give (400 -
    // 430) / 2 = -15, which is held at 0; the narrow one would give -43 from its left edge and is
    // held at that edge, 100.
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
    // The frame and the menu bar count in this size, although the panel's position is measured
    // from the board. The panel therefore stands lower than the middle of the board: an outer
    // height of 430 puts it at 110, where the board's 409 alone would give 100.
    const Size outer = twipsSize(window->frameGeometry().size());
    const QWidget* panel = control(QStringLiteral("Playoptions"));
    // 5535 by 3135 twips is the panel's size, 369 by 209 pixels at 15 twips each.
    EXPECT_EQ(panel->pos(),
              QPoint(pixels(centred(outer.width, 5535)), pixels(centred(outer.height, 3135))));
    EXPECT_TRUE(panel->isVisible());
    // The blocker is up together with the panel, so the board cannot be used before Play Options
    // is confirmed.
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
        // pixelSize() gives -1 for a font sized in points, so this also proves that the size was
        // set in pixels and does not follow the desktop's font resolution.
        EXPECT_EQ(font.pixelSize(), c.pixels);
        EXPECT_EQ(font.underline(), c.underline);
    }
    // font() tells what was asked for, QFontInfo what the system really found. Only the latter
    // shows that the family is installed and in use.
    EXPECT_EQ(QFontInfo(control(QStringLiteral("Label2"))->font()).family(),
              QStringLiteral("Liberation Sans"));
    EXPECT_TRUE(QFontInfo(control(QStringLiteral("Label2"))->font()).bold());
    // This family is checked only where it is installed; elsewhere Qt puts another in its place,
    // and the test still passes.
    if (QFontDatabase::hasFamily(QStringLiteral("Leckerli One"))) {
        EXPECT_EQ(QFontInfo(control(QStringLiteral("Label1"))->font()).family(),
                  QStringLiteral("Leckerli One"));
    }
}

TEST_F(LayoutTest, boardTextsStayDarkOnLightWhateverTheDesktopPalette)
{
    // Light text on dark ground, the reverse of what the controls must show. A control that took
    // its colours from the application would fail below.
    QPalette dark;
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Window, Qt::black);
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Base, Qt::black);
    // The palette belongs to the whole application, so it is kept here and put back at the end;
    // otherwise later tests in the same process would run with the dark one.
    const QPalette before = QApplication::palette();
    QApplication::setPalette(dark);
    for (const char* name : {"Label2", "Text1", "Playoptions", "Command3D1"}) {
        SCOPED_TRACE(name);
        const QPalette palette = control(QString::fromLatin1(name))->palette();
        // These checks are not fatal on purpose of order: a fatal one would leave the test before
        // the old palette is restored.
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
        // A null pixmap has no size worth comparing, so the test stops here if the picture is
        // missing.
        ASSERT_FALSE(shown.isNull());
        // The size is taken in device-independent pixels, so the expectation holds on a scaled
        // screen too, where the pixmap itself has more pixels.
        EXPECT_EQ(shown.deviceIndependentSize().toSize(), c.picture);
    }
    // The scorecard runs past the inner area and is cut off there.
    const QRect card = control(QStringLiteral("Scorecard"))->geometry();
    // The card covers columns 264 to 487 while the board ends at 485, so 2 are cut off. Its last
    // row is 413 against the board's 408, which leaves 5.
    EXPECT_EQ(card.right() - window->board()->rect().right(), 2);
    EXPECT_EQ(card.bottom() - window->board()->rect().bottom(), 5);
}

} // namespace

} // namespace quintor::testing
