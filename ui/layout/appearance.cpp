// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/layout/appearance.h"

#include "ui/layout/qt_text.h"

#include <QFontDatabase>
#include <QStringList>

namespace quintor {

QColor colour(const layout::Rgb& rgb)
{
    return {rgb.red, rgb.green, rgb.blue};
}

// Each widget keeps the font it is given, and Qt shares one font engine between equal fonts:
// nothing here needs keeping.  The list of families is read as it stands, without the alias
// resolution of QFontDatabase::hasFamily(), a full fontconfig lookup: the faces are named by
// their own names.
QFont qtFont(layout::Font id)
{
    const layout::FontChoice& chosen = layout::font(id);
    const QString family = qtText(chosen.family);
    const bool missing =
        chosen.boldWhenMissing && !QFontDatabase::families().contains(family, Qt::CaseInsensitive);
    QFont font;
    font.setFamilies({family});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(chosen.pixels);
    font.setBold(chosen.bold || missing);
    font.setUnderline(chosen.underline);
    return font;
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
