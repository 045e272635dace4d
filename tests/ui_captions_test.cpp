// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/layout/layout.h"
#include "ui/widgets/bevel.h"
#include "ui/widgets/bevel_button.h"
#include "ui/widgets/bevel_panel.h"
#include "ui/widgets/option_button.h"
#include "ui_window.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <variant>

namespace quintor::testing {

namespace {

using layout::Control;
using layout::Kind;

// The widest text the game ever writes into a label it fills.
[[nodiscard]] QString widestText(const Control& control)
{
    // What the label is bound to picks the sample: box scores, totals and places in the table are
    // filled in during play, so their text in the layout says nothing about the room they need.
    // Other labels are measured with their own text.
    const layout::Bound& bound = control.bound;
    if (std::holds_alternative<Row>(bound)) {
        return QStringLiteral("50");
    }
    if (std::holds_alternative<layout::Total>(bound) ||
        std::holds_alternative<layout::PlaceScore>(bound)) {
        return QStringLiteral("888");
    }
    if (std::holds_alternative<layout::PlaceName>(bound)) {
        return QStringLiteral("Player 1");
    }
    // The length goes with the pointer, so the conversion does not look for a closing NUL.
    return QString::fromUtf8(control.text.data(), static_cast<qsizetype>(control.text.size()));
}

class CaptionTest : public WindowTest {
  protected:
    void expectLabelFits(const Control& entry)
    {
        const auto* label = control<BoardLabel>(
            QString::fromUtf8(entry.name.data(), static_cast<qsizetype>(entry.name.size())));
        // ASSERT leaves only this helper; the test's loop goes on with the next control.
        ASSERT_NE(label, nullptr);
        const QString text = widestText(entry);
        const QFontMetrics metrics(label->font());
        const QRect box = label->textBox();
        if (label->wraps()) {
            // Wrapped text grows downwards, so the height is the usual limit; the width is
            // exceeded when a single word is wider than the box.
            const QRect laidOut = metrics.boundingRect(box, wrappedTextFlags, text);
            EXPECT_LE(laidOut.height(), box.height());
            EXPECT_LE(laidOut.width(), box.width());
            return;
        }
        EXPECT_LE(metrics.horizontalAdvance(text), box.width());
        // The advance is how far the pen moves, but glyphs can reach past it or above the box, so
        // the ink is checked too. tightBoundingRect() is relative to the baseline: a top of -9
        // drawn at y 12 lies at y 3.
        const QRect ink = metrics.tightBoundingRect(text).translated(
            captionOrigin(box, metrics, text, label->alignment()));
        EXPECT_TRUE(box.contains(ink))
            << "ink " << ink.y() << "+" << ink.height() << " in " << box.height();
    }
};

TEST_F(CaptionTest, everyCaptionFitsItsBoxInItsMappedFont)
{
    for (const Control& entry : layout::controls) {
        const QString name =
            QString::fromUtf8(entry.name.data(), static_cast<qsizetype>(entry.name.size()));
        SCOPED_TRACE(entry.name);
        switch (entry.kind) {
        case Kind::Label:
            expectLabelFits(entry);
            break;
        case Kind::Panel: {
            const auto* frame = control<BevelPanel>(name);
            // Being inside the widget is not enough: the caption must also keep clear of the bevel
            // drawn along its edge.
            EXPECT_TRUE(insideBevel(frame->rect()).contains(frame->captionRect()));
            break;
        }
        case Kind::Command: {
            const auto* button = control<BevelButton>(name);
            EXPECT_TRUE(insideBevel(button->rect()).contains(button->captionRect()));
            break;
        }
        case Kind::Option: {
            const auto* option = control<OptionButton>(name);
            EXPECT_TRUE(option->rect().contains(option->captionRect()));
            // The caption shares its rectangle with the indicator, so fitting inside does not yet
            // mean the two are apart.
            EXPECT_FALSE(option->captionRect().intersects(option->indicatorRect()));
            break;
        }
        case Kind::TextBox: {
            const auto* box = control<QLineEdit>(name);
            const QFontMetrics metrics(box->font());
            // The frame and the text margins take a few pixels on each side.
            EXPECT_LE(metrics.horizontalAdvance(box->text()) + 8, box->width());
            // The font's full line height is used, not the height of the present text, so letters
            // typed later fit as well.
            EXPECT_LE(metrics.height() + 4, box->height());
            break;
        }
        default:
            break;
        }
    }
}

} // namespace

} // namespace quintor::testing
