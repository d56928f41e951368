#pragma once
// A key press as the study loop sees it. The window translates its toolkit's
// key event into this form; the rules never look at scan codes or virtual-key
// numbers, so every keyboard layout types what its keys say.
#include <string>

namespace veltara {

enum class StudyKeyKind {
    Text,            // a printable character: `text` holds what the layout produced
    Enter,
    Escape,
    Tab,
    Delete,
    Space,
    Backspace,
    Up,
    Down,
    Left,
    Right,
    End,
    PageDown,
    Control,         // the Ctrl key pressed on its own (speaks the word)
    HankakuZenkaku,  // the Japanese half/full-width key (flashes the glimpse)
    Meta,            // the Windows / Super key: swallowed
    Other,           // any other key without text (F-keys, Home, ...)
};

struct StudyKey {
    StudyKeyKind kind = StudyKeyKind::Other;
    // For Text: the UTF-8 text of the key under the current layout, with the
    // modifiers applied (Shift+a gives "A").
    std::string text;
    // 1, 2 or 3 when the key is the main-row or keypad key of that digit,
    // whatever the layout prints for it with Shift; 0 otherwise. End, Down and
    // PageDown choose the options 1 to 3 through their kinds.
    int optionKey = 0;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;

    static StudyKey character(std::string t, bool withShift = false) {
        StudyKey k;
        k.kind = StudyKeyKind::Text;
        k.text = std::move(t);
        k.shift = withShift;
        if (k.text.size() == 1 && k.text[0] >= '1' && k.text[0] <= '3' && !withShift) {
            k.optionKey = k.text[0] - '0';
        }
        return k;
    }
    static StudyKey special(StudyKeyKind kind, bool withShift = false) {
        StudyKey k;
        k.kind = kind;
        k.shift = withShift;
        if (kind == StudyKeyKind::Space) k.text = " ";
        return k;
    }
};

}  // namespace veltara
