/*
 * Holds the fixed skin table and turns one skin, with an optional hue and saturation shift, into a
 * Qt style sheet. A skin's window, panel, accent and frame colours are read as 0xRRGGBB through
 * shifted. The text colour and the curve colours are read with the low byte as red through
 * fromWindowsColour and are never shifted. styleSheet derives lighter and darker variants and
 * fills four templates, and curveColours picks four curve colours by skin name with a fallback
 * row.
 */
#include "app/study/Skins.h"

#include <algorithm>

namespace veltara::app {

namespace {

// Base colours chosen to echo the skins the learners know: a warm neutral, a
// blue gauze, an icy candy, a plain neutral, grey plastic, brushed metal, sand,
// a frog green and topaz.
const SkinInfo kSkins[] = {
    {"smAthena", "Athena", 8018019, 14211288, "_A", 0xECEAE6, 0xF8F7F4, 0x8C7FA0, 0xC9C3CF},
    {"smTritogeneia", "Tritogeneia", 6513507, 14342360, "_C", 0xDCE6F1, 0xF3F7FC, 0x4A78A8, 0xB4C6DA},
    {"smZeus", "Zeus", 6513507, 13618895, "_B", 0xE0F0F3, 0xF9FDFE, 0x3FA3B8, 0xA9D6DF},
    {"smMetis", "Metis", 6513507, 13356236, "_B", 0xE5E5E5, 0xF5F5F5, 0x7D7D7D, 0xC4C4C4},
    {"smHephaestus", "Hephaestus", 5063234, 12500413, "_C", 0xC8CBD0, 0xE1E3E6, 0x58616D, 0x9EA4AC},
    {"smNike", "Nike", 5068888, 13224394, "_C", 0xD3D5D8, 0xEDEEF0, 0x6E7B8B, 0xA9AFB7},
    {"smAegean", "Aegean", 6513507, 13948116, "_B", 0xE8DEC8, 0xF7F1E3, 0xAD8648, 0xD2C3A2},
    {"smOlive", "Olive", 6513507, 14606046, "_B", 0xDCE5C8, 0xF1F5E6, 0x6B8E23, 0xB9C99A},
    {"smEos", "Eos", 6513507, 14342360, "_B", 0xF2E1C2, 0xFCF4E4, 0xD08A2E, 0xE2C48F},
};

// Gives #rrggbb, the form the style-sheet templates expect.
QString css(const QColor& c) { return c.name(QColor::HexRgb); }

}  // namespace

// Points to the first of the table's nine entries.
const SkinInfo* Skins::all() { return kSkins; }

// Exact, case-sensitive match on each entry's name field; no match gives nullptr.
const SkinInfo* Skins::find(const QString& name) {
    for (const auto& s : kSkins)
        if (name == QLatin1String(s.name)) return &s;
    return nullptr;
}

QColor Skins::fromWindowsColour(unsigned bgr) {
    // The low byte is red. Example: 0x0000FF gives red 255 and 0xFF0000 gives blue 255.
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

QColor Skins::shifted(unsigned rgb, ColourShift shift) {
    // Here the high byte is red. A zero shift returns the colour as read, with no HSV round trip.
    QColor c(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
    if (shift.hue == 0 && shift.saturation == 0) return c;
    int h, s, v;
    c.getHsv(&h, &s, &v);
    // getHsv reports hue -1 for greys; treating it as 0 lets the shift still give them a hue.
    if (h < 0) h = 0;  // achromatic colours take the hue of the shift
    // Wraps into 0–359 for either sign. Example: 350+20 gives 10; 10−30 gives −20, then 340.
    h = ((h + shift.hue) % 360 + 360) % 360;
    // Scales by the percentage and adds a quarter of it, then clamps. Example: s=100 with +20
    // gives 100+20+5=125; s=200 with −100 gives 200−200−25, clamped to 0.
    s = std::clamp(s + s * shift.saturation / 100 + shift.saturation / 4, 0, 255);
    return QColor::fromHsv(h, s, v);
}

QString Skins::styleSheet(const SkinInfo& skin, ColourShift shift) {
    const QColor window = shifted(skin.window, shift);
    const QColor panel = shifted(skin.panel, shift);
    const QColor accent = shifted(skin.accent, shift);
    const QColor frame = shifted(skin.frame, shift);
    const QColor text = fromWindowsColour(skin.textColour);
    // Slightly lighter panel and slightly darker window shades serve as gradient ends for panels
    // and buttons.
    const QColor light = panel.lighter(104);
    const QColor dark = window.darker(108);
    QString s;
    // Placeholders used twice reuse one colour: %4 is the panel both at the panel gradient's end
    // and behind progress bars.
    s += QStringLiteral(
             "QMainWindow, QDialog, QWidget#client { background: %1; }\n"
             "QWidget { color: %2; }\n"
             "QFrame[skinPanel=\"true\"] { background: qlineargradient(x1:0,y1:0,x2:0,y2:1, stop:0 %3, stop:1 %4);"
             " border: 1px solid %5; border-radius: 3px; }\n"
             "QLabel { background: transparent; border: none; }\n"
             "QProgressBar { background: %4; border: 1px solid %5; border-radius: 2px; }\n"
             "QProgressBar::chunk { background: qlineargradient(x1:0,y1:0,x2:0,y2:1, stop:0 %6, stop:1 %7); }\n")
             .arg(css(window), css(text), css(light), css(panel), css(frame), css(accent.lighter(130)),
                  css(accent));
    s += QStringLiteral(
             "QPushButton, QToolButton { background: qlineargradient(x1:0,y1:0,x2:0,y2:1, stop:0 %1, stop:1 %2);"
             " border: 1px solid %3; border-radius: 3px; padding: 2px 8px; color: %4; }\n"
             "QPushButton:hover, QToolButton:hover { border-color: %5; }\n"
             "QPushButton:pressed, QToolButton:pressed { background: %2; }\n"
             "QPushButton:disabled { color: %6; }\n"
             "QPushButton:focus { border: 1px solid %5; }\n"
             "QToolButton[optionButton=\"true\"] { padding: 0px; }\n")
             .arg(css(light), css(dark), css(frame), css(text), css(accent), css(frame.darker(120)));
    s += QStringLiteral(
             "QMenuBar { background: %1; border-bottom: 1px solid %2; }\n"
             "QMenuBar::item { padding: 3px 10px; background: transparent; }\n"
             "QMenuBar::item:selected { background: %3; color: white; }\n"
             "QMenu { background: %4; border: 1px solid %2; }\n"
             "QMenu::item { padding: 4px 24px 4px 24px; }\n"
             "QMenu::item:selected { background: %3; color: white; }\n"
             "QMenu::item:disabled { color: %5; }\n")
             .arg(css(window), css(frame), css(accent), css(light), css(frame.darker(125)));
    s += QStringLiteral(
             "QTabWidget::pane { background: %1; border: 1px solid %2; border-radius: 3px; top: -1px; }\n"
             "QTabBar::tab { background: %3; border: 1px solid %2; border-bottom: none; padding: 2px 12px; min-height: 18px;"
             " margin-right: 2px; border-top-left-radius: 4px; border-top-right-radius: 4px; }\n"
             "QTabBar::tab:selected { background: %1; }\n"
             "QTabBar::tab:disabled { color: %4; }\n"
             "QTreeWidget, QTreeView, QTextEdit, QComboBox { background: %5; border: 1px solid %2; }\n"
             "QGroupBox { border: none; }\n")
             .arg(css(panel), css(frame), css(dark), css(frame.darker(120)), css(light.lighter(103)));
    return s;
}

// Rows are matched by skin name; an unmatched name keeps the fallback row. All four values go
// through fromWindowsColour.
Skins::CurveColours Skins::curveColours(const QString& skinName) {
    struct Row {
        const char* name;
        unsigned co, cc, eo, ec;
    };
    static const Row rows[] = {
        {"Athena", 15127250, 9868950, 15315360, 16757091},
        {"Hephaestus", 11184810, 7303023, 14606046, 14606046},
        {"Nike", 13092807, 10526880, 11645361, 2894892},
        {"Olive", 14277081, 13882323, 10197915, 7303023},
        {"Eos", 14606046, 13882323, 16711422, 16711422},
    };
    Row r{"", 13882323, 13882323, 12369084, 5789784};
    for (const auto& row : rows)
        if (skinName == QLatin1String(row.name)) r = row;
    return {fromWindowsColour(r.co), fromWindowsColour(r.cc), fromWindowsColour(r.eo), fromWindowsColour(r.ec)};
}

}  // namespace veltara::app
