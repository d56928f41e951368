#pragma once
// The fonts of the study window: the application's face at a pixel height,
// and the title's decorative face.
#include <QFont>

namespace veltara::app {

QFont PixelFont(int px, bool bold = false);
// A bundled decorative face when present, else a serif italic.
QFont TitleFont(int px);

}  // namespace veltara::app
