// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/message_box.h"
#include "ui/widgets/option_button.h"
#include "ui_window.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMetaEnum>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace quintor::testing {

namespace {

// Run once for each screen scale the board must stay clean at (QT_SCALE_FACTOR).
class ScaledBoardTest : public WindowTest {
  protected:
    static constexpr QRgb nothing = 0xffff00ff; // a colour the board never paints
    static constexpr QRgb white = 0xffffffff;
    static constexpr QRgb light = 0xffdfdfdf;
    static constexpr QRgb grey = 0xff808080;
    static constexpr QRgb black = 0xff000000;

    [[nodiscard]] qreal ratio() const { return window->devicePixelRatioF(); }

    void expectBoardPartsToldAsQtsOwn();

    // Device pixels in the thinnest line at this scale.
    [[nodiscard]] int lineWeight() const
    {
        static const std::map<qreal, int> weights{{1.0, 1},  {1.25, 1}, {1.5, 1},
                                                  {1.75, 2}, {2.0, 2},  {3.0, 3}};
        const auto found = weights.find(ratio());
        EXPECT_NE(found, weights.end()) << "no line weight known for scale " << ratio();
        return found == weights.end() ? 1 : found->second;
    }

    // The widget (with what it holds) painted where it stands in the window, on a background
    // it never paints: whatever is not that colour is the widget's own.
    [[nodiscard]] QImage paintedAlone(QWidget* widget) const
    {
        QImage image(window->size() * ratio(), QImage::Format_ARGB32);
        image.setDevicePixelRatio(ratio());
        image.fill(nothing);
        widget->render(&image, widget->mapTo(window.get(), QPoint(0, 0)), QRegion(),
                       QWidget::DrawChildren);
        return image;
    }

    [[nodiscard]] static QRect paintedArea(const QImage& image)
    {
        QRect area;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixel(x, y) != nothing) {
                    area |= QRect(x, y, 1, 1);
                }
            }
        }
        return area;
    }
};

// One band of an edge, outside in: the colour of its top and left sides, and of its bottom
// and right sides.
struct Band {
    QRgb topLeft;
    QRgb bottomRight;
};

struct Edged {
    const char* control;
    std::vector<Band> bands;
};

// Every band must run all the way round, `weight` pixels deep on every side, the shade taking
// the two corners where lit and shaded sides meet: a side that is missing, or thicker than the
// one opposite, fails.
void expectClosedEvenEdge(const QImage& image, const QRect& area, const std::vector<Band>& bands,
                          int weight)
{
    int depth = 0;
    for (const Band& band : bands) {
        const QRect ring = area.adjusted(depth, depth, -depth, -depth);
        int wrong = 0;
        for (int d = 0; d < weight; ++d) {
            for (int x = ring.left(); x <= ring.right(); ++x) {
                const QRgb top = x > ring.right() - weight ? band.bottomRight : band.topLeft;
                wrong += image.pixel(x, ring.top() + d) != top;
                wrong += image.pixel(x, ring.bottom() - d) != band.bottomRight;
            }
            for (int y = ring.top(); y <= ring.bottom(); ++y) {
                const QRgb left = y > ring.bottom() - weight ? band.bottomRight : band.topLeft;
                wrong += image.pixel(ring.left() + d, y) != left;
                wrong += image.pixel(ring.right() - d, y) != band.bottomRight;
            }
        }
        EXPECT_EQ(wrong, 0) << "pixels off band " << depth / weight;
        // The pixel just inside the band is no longer part of it on any side.
        const QRect inside = ring.adjusted(weight, weight, -weight, -weight);
        const QPoint middle = inside.center();
        EXPECT_NE(image.pixel(middle.x(), inside.top()), band.topLeft) << "top too thick";
        EXPECT_NE(image.pixel(inside.left(), middle.y()), band.topLeft) << "left too thick";
        EXPECT_NE(image.pixel(middle.x(), inside.bottom()), band.bottomRight) << "bottom too thick";
        EXPECT_NE(image.pixel(inside.right(), middle.y()), band.bottomRight) << "right too thick";
        depth += weight;
    }
}

TEST_F(ScaledBoardTest, outlinesAndBevelsAreClosedAndEvenOnTheDevicePixels)
{
    const Band outline{black, black};
    const std::vector<Band> raised{{white, black}, {light, grey}};
    const std::vector<Band> sunken{{grey, white}, {black, light}};
    std::vector<Edged> cases{{"Scorelabel", {outline}}, {"Playoptions", raised},
                             {"Command3D1", raised},    {"Text1", sunken},
                             {"highscores", raised},    {"Command1", raised}};
    for (const char* box : {"ones", "twos", "threes", "fours", "fives", "sixs", "full", "fourkind",
                            "sm", "lg", "quintor", "choice"}) {
        cases.push_back({box, {outline}});
    }
    trigger(QStringLiteral("mnu_scores"));
    for (const Edged& c : cases) {
        SCOPED_TRACE(c.control);
        QWidget* widget = control(QString::fromLatin1(c.control));
        const QImage image = paintedAlone(widget);
        const QRect area = paintedArea(image);
        const QSizeF expected = QSizeF(widget->size()) * ratio();
        EXPECT_LE(std::abs(area.width() - expected.width()), 1.0);
        EXPECT_LE(std::abs(area.height() - expected.height()), 1.0);
        if (ratio() == std::round(ratio())) {
            EXPECT_EQ(QSizeF(area.size()), expected);
        }
        expectClosedEvenEdge(image, area, c.bands, lineWeight());
    }
}

TEST_F(ScaledBoardTest, theOptionButtonsRingIsCrispWholeAndRound)
{
    auto* option = control<OptionButton>(QStringLiteral("op1"));
    const QImage image = paintedAlone(option);
    const QRectF logical(option->mapTo(window.get(), option->indicatorRect().topLeft()),
                         option->indicatorRect().size());
    const QRect around =
        QRectF(logical.topLeft() * ratio(), logical.size() * ratio()).toAlignedRect();
    QImage well = image.copy(around.adjusted(-1, -1, 1, 1));
    const QRect ring = paintedArea(well);
    well = well.copy(ring);
    ASSERT_EQ(ring.width(), ring.height());

    const std::set<QRgb> palette{white, light, grey, black, 0xffc0c0c0, nothing};
    int blends = 0;
    int shapeFaults = 0;
    int openings = 0;
    const int n = well.width();
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const QRgb pixel = well.pixel(x, y);
            blends += palette.count(pixel) == 0;
            const bool painted = pixel != nothing;
            // The same outline seen mirrored both ways and turned a quarter.
            for (const QPoint mirror : {QPoint(n - 1 - x, y), QPoint(x, n - 1 - y), QPoint(y, x)}) {
                shapeFaults += painted != (well.pixel(mirror) != nothing);
            }
            // Wherever the well meets the outside, it is the ring that meets it.
            const bool onRim =
                painted && (x == 0 || y == 0 || x == n - 1 || y == n - 1 ||
                            well.pixel(x - 1, y) == nothing || well.pixel(x + 1, y) == nothing ||
                            well.pixel(x, y - 1) == nothing || well.pixel(x, y + 1) == nothing);
            openings += onRim && pixel != grey && pixel != white;
        }
    }
    EXPECT_EQ(blends, 0) << "blurred pixels";
    EXPECT_EQ(shapeFaults, 0) << "the ring is not round";
    EXPECT_EQ(openings, 0) << "the ring has a gap";
    // Selected: a dark dot in the middle.
    EXPECT_EQ(well.pixel(n / 2, n / 2), black);
}

TEST_F(ScaledBoardTest, everyMessageBoxIsPlainFitsTheWindowAndStandsCentredOverIt)
{
    for (const char* text :
         {"You must score now!", "No dice in the cup!", "Thanks for playing!",
          "The high-score table could not be saved.",
          "Orvel's Quintor is freeware.  You are welcome to copy it and share it with your "
          "friends.  If it brings you a smile, the note at the top left of the board tells how "
          "to help, and the address on its right is where to write."}) {
        SCOPED_TRACE(text);
        MessageBox box(QString::fromUtf8(text), window.get());
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        EXPECT_TRUE(box.isModal());
        EXPECT_EQ(box.windowTitle(), QStringLiteral("Orvel's Quintor"));
        EXPECT_EQ(box.findChildren<QPushButton*>().size(), 1);
        EXPECT_EQ(box.okButton().text(), QStringLiteral("OK"));
        EXPECT_TRUE(box.okButton().icon().isNull());
        for (const QLabel* label : box.findChildren<QLabel*>()) {
            EXPECT_TRUE(label == &box.textLabel() || !label->isVisible());
            EXPECT_TRUE(label->pixmap().isNull());
        }
        EXPECT_EQ(box.textLabel().text(), QString::fromUtf8(text));
        EXPECT_LE(box.frameGeometry().width(), window->frameGeometry().width());
        const QRect label = box.textLabel().geometry();
        EXPECT_EQ(label.left(), box.width() - 1 - label.right()) << "uneven side margins";
        const QPoint offCentre = box.frameGeometry().center() - window->frameGeometry().center();
        EXPECT_LE(offCentre.manhattanLength(), 2);
    }
}

} // namespace

} // namespace quintor::testing

namespace quintor::testing {

namespace {

void expectTold(const QAccessibleInterface* told, const QRectF& expected)
{
    ASSERT_NE(told, nullptr);
    const QRect rect = told->rect();
    EXPECT_NEAR(rect.left(), expected.x(), 1.0);
    EXPECT_NEAR(rect.top(), expected.y(), 1.0);
    EXPECT_NEAR(rect.width(), expected.width(), 1.0);
    EXPECT_NEAR(rect.height(), expected.height(), 1.0);
}

// Where the widget stands in Qt's own pixels, in which Qt's bridge tells its own controls.
[[nodiscard]] QRectF inQtsPixels(const QWidget* widget)
{
    return {QPointF(widget->mapToGlobal(QPoint(0, 0))), QSizeF(widget->size())};
}

// A magnifier or a point-to-read tool asks where a control is.  The buttons, the name box, the
// menus and the message boxes are Qt's and tell it in Qt's own pixels, as every Qt and GTK
// program does on a scaled X screen, and as a Wayland compositor, which scales the window
// itself, counts: the board's own pictures and texts are told in that same space, so that one
// window never speaks in two.
void ScaledBoardTest::expectBoardPartsToldAsQtsOwn()
{
    const auto told = [](QWidget* widget) {
        SCOPED_TRACE(widget->objectName().toStdString());
        ASSERT_TRUE(widget->isVisible());
        expectTold(QAccessible::queryAccessibleInterface(widget), inQtsPixels(widget));
    };
    told(control(QStringLiteral("Command3D1"))); // Qt's own, for the space it tells in
    told(control(QStringLiteral("Text1")));
    confirmPlayOptions();
    for (const char* name : {"cup", "Scorelabel", "Scorecard", "Label9", "Label1"}) {
        told(control(QString::fromLatin1(name)));
    }
    told(window->board());
    trigger(QStringLiteral("mnu_about"));
    told(control(QStringLiteral("abt")));
    told(control(QStringLiteral("Image1")));
}

// Offscreen at every scale, and on a scaled X screen (ScaledXScreenTest).
TEST_F(ScaledBoardTest, accessiblePositionsAreInQtsOwnPixels)
{
    expectBoardPartsToldAsQtsOwn();
}

class ScaledXScreenTest : public ScaledBoardTest {};

TEST_F(ScaledXScreenTest, accessiblePositionsAreInQtsOwnPixels)
{
    ASSERT_TRUE(QGuiApplication::platformName() == u"xcb" && ratio() > 1.0)
        << "run on a scaled X screen";
    expectBoardPartsToldAsQtsOwn();
}

// Run on a Wayland output scaled by two.
class ScaledWaylandOutputTest : public ScaledBoardTest {};

TEST_F(ScaledWaylandOutputTest, accessiblePositionsAreInTheCompositorsPixels)
{
    ASSERT_TRUE(QGuiApplication::platformName().startsWith(u"wayland") && ratio() == 2.0)
        << "run on a Wayland output scaled by two";
    expectBoardPartsToldAsQtsOwn();
}

} // namespace

} // namespace quintor::testing

namespace quintor::testing {

namespace {

// What a screen reader is told about a control besides where it is.
[[nodiscard]] std::string described(QAccessibleInterface* told)
{
    std::ostringstream out;
    out << QMetaEnum::fromType<QAccessible::Role>().valueToKey(told->role()) << " name '"
        << told->text(QAccessible::Name).toStdString() << "' description '"
        << told->text(QAccessible::Description).toStdString() << "' value '"
        << told->text(QAccessible::Value).toStdString() << "' states";
    const QAccessible::State state = told->state();
    const std::vector<std::pair<const char*, bool>> flags{
        {"disabled", state.disabled},     {"focusable", state.focusable},
        {"focused", state.focused},       {"checkable", state.checkable},
        {"checked", state.checked},       {"invisible", state.invisible},
        {"editable", state.editable},     {"pressed", state.pressed},
        {"hasPopup", state.hasPopup},     {"readOnly", state.readOnly},
        {"selectable", state.selectable}, {"offscreen", state.offscreen}};
    for (const auto& [flag, on] : flags) {
        if (on) {
            out << " " << flag;
        }
    }
    out << " children " << told->childCount();
    if (QAccessibleActionInterface* actions = told->actionInterface()) {
        out << " actions " << actions->actionNames().join(QLatin1Char(',')).toStdString();
    }
    if (QAccessibleTextInterface* text = told->textInterface()) {
        out << " text '" << text->text(0, text->characterCount()).toStdString() << "' cursor "
            << text->cursorPosition();
    }
    return out.str();
}

// Qt's own controls say all Qt has them say, the board's roles beside them.
TEST_F(ScaledBoardTest, qtsOwnControlsKeepWhatQtTellsOfThem)
{
    QMenuBar* bar = window->menuBar();
    auto* file = control<QMenu>(QStringLiteral("mnu_file"));
    QAccessibleInterface* barTold = QAccessible::queryAccessibleInterface(bar);
    QAccessibleInterface* fileTold = QAccessible::queryAccessibleInterface(file);
    ASSERT_NE(barTold, nullptr);
    ASSERT_NE(fileTold, nullptr);
    const auto named = [this](const char* name) {
        return QAccessible::queryAccessibleInterface(control(QString::fromLatin1(name)));
    };
    using Cases = std::vector<std::pair<QAccessibleInterface*, std::string>>;
    const auto expectDescribed = [](const Cases& cases) {
        for (const auto& [told, expected] : cases) {
            SCOPED_TRACE(expected);
            ASSERT_NE(told, nullptr);
            EXPECT_EQ(described(told), expected);
        }
    };
    Cases cases{
        {QAccessible::queryAccessibleInterface(window.get()),
         "Window name 'Orvel's Quintor' description '' value '' states children 2 actions "},
        {named("Command3D1"),
         "Button name 'Play Options: Okay' description 'Player 1's Name: Player 1' value '' states "
         "focusable children 0 "
         "actions Press,SetFocus"},
        {named("op1"), "RadioButton name 'One Player' description '' value '' states focusable "
                       "checkable checked children 0 actions Toggle,SetFocus"},
        {named("Text1"), "EditableText name 'Player 1's Name' description '' value 'Player 1' "
                         "states focusable focused editable children 0 actions SetFocus text "
                         "'Player 1' cursor 8"},
        {barTold, "MenuBar name '' description '' value '' states children 5 actions "},
        {barTold->child(0),
         "MenuItem name 'File' description '' value '' states children 1 actions ShowMenu"},
        {fileTold, "PopupMenu name '' description '' value '' states invisible children 3 "
                   "actions "},
        {fileTold->child(0),
         "MenuItem name 'Quit' description '' value '' states invisible children 0 actions "
         "Press"},
    };
    expectDescribed(cases);

    MessageBox box(QStringLiteral("No dice in the cup!"), window.get());
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    const auto inBox = [](const QWidget& widget) {
        return QAccessible::queryAccessibleInterface(const_cast<QWidget*>(&widget));
    };
    cases = {
        {inBox(box), "Dialog name 'Orvel's Quintor' description '' value '' states children 2 "
                     "actions "},
        {inBox(box.textLabel()), "StaticText name 'No dice in the cup!' description '' value '' "
                                 "states readOnly children 0 actions "},
        {inBox(box.okButton()), "Button name 'OK' description '' value '' states focusable "
                                "focused children 0 actions Press,SetFocus"},
    };
    expectDescribed(cases);
    box.close();
}

} // namespace

} // namespace quintor::testing
