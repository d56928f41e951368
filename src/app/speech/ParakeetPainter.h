#pragma once
// Draws one frame of the parakeet with QPainter: the bird in a pose, the
// symbol beside it and the speech balloon. Knows nothing of windows or time.
#include <QFont>
#include <QPainter>
#include <QString>

#include "core/speech/parakeet_motion.h"

namespace veltara {

// The frame's size; the bird stands at the bottom middle, the balloon above.
inline constexpr int kParakeetWidth = 230;
inline constexpr int kParakeetHeight = 250;

// Paints a frame onto p (antialiased); a hidden bird leaves only the balloon.
void PaintParakeet(QPainter& p, const ParakeetPose& pose, bool birdHidden, const QString& balloon,
                   const QFont& baseFont);

}  // namespace veltara
