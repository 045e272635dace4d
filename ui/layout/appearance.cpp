// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/layout/appearance.h"

#include "ui/layout/qt_text.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QStringList>
#include <array>
#include <memory>

namespace quintor {

QColor colour(const layout::Rgb& rgb)
{
    return {rgb.red, rgb.green, rgb.blue};
}

namespace {

using Fonts = std::array<QFont, layout::fonts.size()>;

// Asking the font database about a family is a full fontconfig lookup each time, and the
// board asks for a font once for every control: each face is looked for once, and each font
// is made once.  The list of families is read as it stands, without the alias resolution of
// QFontDatabase::hasFamily(): the faces are named by their own names.
[[nodiscard]] Fonts buildFonts()
{
    const QStringList installed = QFontDatabase::families();
    Fonts built;
    for (std::size_t i = 0; i < built.size(); ++i) {
        const layout::FontChoice& chosen = layout::fonts[i];
        const QString family = qtText(chosen.family);
        const bool missing =
            chosen.boldWhenMissing && !installed.contains(family, Qt::CaseInsensitive);
        QFont& font = built[i];
        font.setFamilies({family});
        font.setStyleHint(QFont::SansSerif);
        font.setPixelSize(chosen.pixels);
        font.setBold(chosen.bold || missing);
        font.setUnderline(chosen.underline);
    }
    return built;
}

// Fonts belong to the application and may not outlive it, nor be made before it.
std::unique_ptr<Fonts> fonts;

void dropFonts()
{
    fonts.reset();
}

} // namespace

QFont qtFont(layout::Font id)
{
    if (!fonts) {
        fonts = std::make_unique<Fonts>(buildFonts());
        qAddPostRoutine(dropFonts);
    }
    return (*fonts)[static_cast<std::size_t>(id)];
}

QPalette boardPalette()
{
    QPalette palette;
    const auto set = [&palette](QPalette::ColorRole role, const layout::Rgb& rgb) {
        palette.setColor(role, colour(rgb));
    };
    set(QPalette::Window, layout::face);
    set(QPalette::Button, layout::face);
    set(QPalette::WindowText, layout::ink);
    set(QPalette::ButtonText, layout::ink);
    set(QPalette::Text, layout::ink);
    set(QPalette::Base, layout::background);
    set(QPalette::AlternateBase, layout::halfLit);
    set(QPalette::Light, layout::lit);
    set(QPalette::Midlight, layout::halfLit);
    set(QPalette::Mid, layout::shade);
    set(QPalette::Dark, layout::shade);
    set(QPalette::Shadow, layout::deepShade);
    set(QPalette::BrightText, layout::lit);
    set(QPalette::Highlight, layout::selection);
    set(QPalette::HighlightedText, layout::lit);
    set(QPalette::PlaceholderText, layout::shade);
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
        palette.setColor(QPalette::Disabled, role, colour(layout::shade));
    }
    return palette;
}

} // namespace quintor
