/*
 * Paints one frame of the parakeet into a widget-sized area: the bird, its prop and the speech
 * balloon, all from a pose. The bird is drawn around a feet point. The body moves, scales, bobs
 * and tilts through nested save and restore steps, and the head and wings add their own rotations.
 * Props are placed from the pose without those rotations. The balloon is laid out at the top of
 * the area, with its tail pointing to the feet. When the bird is hidden, only the balloon is
 * painted.
 */
#include "app/speech/ParakeetPainter.h"

#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace veltara {
namespace {

// The anchor is horizontally centred, 10 px above the bottom edge.
constexpr int kFeetX = kParakeetWidth / 2;
constexpr int kFeetY = kParakeetHeight - 10;

void drawBird(QPainter& p, const ParakeetPose& s) {
    p.save();
    p.setOpacity(std::clamp(s.opacity, 0.0, 1.0));
    p.translate(kFeetX + s.bodyX, kFeetY);
    // Scaling before the bodyY shift makes the bob scale with the bird. The tilt then turns the
    // bird about the shifted feet point.
    p.scale(s.scale, s.scale);
    p.translate(0, s.bodyY);
    p.rotate(s.bodyTilt);
    const QPen outline(QColor(40, 70, 30), 1.5);

    // Tail feathers behind the body.
    // Long tail feathers reaching down behind the perch, to one side.
    QPainterPath tail;
    // The tail is painted first, so the body covers its upper end.
    tail.moveTo(-4, -30);
    tail.lineTo(-40, 4);
    tail.lineTo(-33, 9);
    tail.lineTo(-26, 5);
    tail.lineTo(8, -22);
    tail.closeSubpath();
    p.setPen(QPen(QColor(20, 60, 110), 1.5));
    p.setBrush(QColor(47, 111, 191));
    p.drawPath(tail);

    // Feet on the perch line.
    p.setPen(QPen(QColor(150, 130, 140), 3, Qt::SolidLine, Qt::RoundCap));
    for (int x : {-10, 10}) {
        p.drawLine(QPointF(x, -14), QPointF(x, -2));
        p.drawLine(QPointF(x - 5, -1), QPointF(x + 5, -1));
    }

    // Body with a lighter belly.
    QRadialGradient bodyGrad(QPointF(-8, -62), 50);
    bodyGrad.setColorAt(0, QColor(130, 214, 90));
    bodyGrad.setColorAt(1, QColor(62, 160, 44));
    p.setPen(outline);
    p.setBrush(bodyGrad);
    // The body ellipse spans y from -94 to -10, sitting on the legs drawn above it.
    p.drawEllipse(QPointF(0, -52), 31, 42);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(160, 228, 110));
    p.drawEllipse(QPointF(3, -42), 19, 28);

    // Wings hang from the shoulders and swing out and up.
    auto wing = [&](double side, double raise) {
        p.save();
        // With side -1 (left) or +1 (right), rotate(-side*raise) swings each wing tip outward for
        // a positive raise, mirrored on the two sides.
        p.translate(24 * side, -76);
        p.rotate(-side * raise);
        QPainterPath w;
        w.moveTo(0, -4);
        w.cubicTo(14 * side, 6, 12 * side, 40, 2 * side, 54);
        w.cubicTo(-6 * side, 40, -8 * side, 10, 0, -4);
        p.setPen(outline);
        p.setBrush(QColor(52, 140, 40));
        p.drawPath(w);
        p.setPen(QPen(QColor(25, 80, 20), 1.2));
        for (int i = 0; i < 4; ++i) p.drawLine(QPointF(2 * side, 14 + i * 9), QPointF(9 * side, 20 + i * 9));
        p.restore();
    };
    wing(-1, s.wingLeft);
    wing(1, s.wingRight);

    // Head: yellow face, green crown and crest.
    p.save();
    // The head centre sits 104 px above the feet; a positive headDip lowers it.
    p.translate(0, -104 + s.headDip);
    p.rotate(s.headTilt);
    p.setPen(outline);
    p.setBrush(QColor(246, 224, 74));
    p.drawEllipse(QPointF(0, 0), 27, 26);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(98, 178, 60));
    // Angles are in sixteenths of a degree: 30° to 150° paints the green crown cap.
    p.drawChord(QRectF(-27, -26, 54, 30), 30 * 16, 120 * 16);
    p.setPen(QPen(QColor(70, 150, 40), 3, Qt::SolidLine, Qt::RoundCap));
    for (int i = -1; i <= 1; ++i)
        p.drawLine(QPointF(i * 5, -24), QPointF(i * 8 + 2, -30 - 12 * s.crest));
    // Blue cheek spots and the throat dots of a budgie.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(80, 70, 200));
    p.drawEllipse(QPointF(-17, 12), 4, 4.5);
    p.drawEllipse(QPointF(17, 12), 4, 4.5);
    p.setBrush(Qt::black);
    for (int x : {-8, 0, 8}) p.drawEllipse(QPointF(x, 22), 1.8, 1.8);

    // Eyes.
    for (double side : {-1.0, 1.0}) {
        const QPointF c(11 * side, -4);
        // A happy pose above 0.5 replaces the eyes with smiling arcs.
        if (s.happy > 0.5) {
            p.setPen(QPen(Qt::black, 2.2, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            p.drawArc(QRectF(c.x() - 6, c.y() - 3, 12, 10), 20 * 16, 140 * 16);
            continue;
        }
        // Below 0.15 the eye is a closed line. Above 1 it grows: open 1.6 gives half-width 9.36
        // and half-height 10.4, while the pupil's height stops growing at 1.
        const double open = std::clamp(s.eyeOpen, 0.0, 1.6);
        if (open < 0.15) {
            p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(c.x() - 5, c.y()), QPointF(c.x() + 5, c.y()));
            continue;
        }
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::white);
        p.drawEllipse(c, 6.5 * std::max(1.0, open * 0.9), 6.5 * open);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        const QPointF pupil(c.x() + 2.2 * s.lookX, c.y() + 2.2 * s.lookY * std::min(open, 1.0));
        p.drawEllipse(pupil, 3.6, 3.6 * std::min(open, 1.0));
        p.setBrush(Qt::white);
        p.drawEllipse(pupil + QPointF(-1.2, -1.2), 1.1, 1.1);
    }

    // Cere and the hooked beak, opening downwards.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(74, 123, 214));
    p.drawEllipse(QPointF(0, 3), 6, 3);
    // The mouth and lower mandible are drawn before the upper beak, so the upper beak covers their
    // top edge.
    if (s.beakOpen > 0.05) {
        p.setBrush(QColor(120, 30, 30));
        p.drawEllipse(QPointF(0, 10 + 3 * s.beakOpen), 4.5, 3 + 3 * s.beakOpen);
        QPainterPath lower;
        lower.moveTo(-4, 10 + 5 * s.beakOpen);
        lower.lineTo(4, 10 + 5 * s.beakOpen);
        lower.lineTo(0, 15 + 6 * s.beakOpen);
        lower.closeSubpath();
        p.setBrush(QColor(225, 190, 120));
        p.drawPath(lower);
    }
    QPainterPath beak;
    beak.moveTo(-6, 5);
    beak.quadTo(0, 3, 6, 5);
    beak.quadTo(4, 13, 0, 16);
    beak.quadTo(-4, 13, -6, 5);
    p.setPen(QPen(QColor(150, 110, 50), 1));
    p.setBrush(QColor(240, 205, 130));
    p.drawPath(beak);
    p.restore();
    // The two restores undo the head and the bird transforms, so the caller's painter is left
    // unchanged.
    p.restore();
}

void drawProp(QPainter& p, const ParakeetPose& pose, const QFont& baseFont) {
    if (pose.prop.empty()) return;
    const QString prop = QString::fromStdString(pose.prop);
    p.save();
    // The head point takes the body offset and scale but ignores tilt and headTilt, so props do
    // not rotate with the bird.
    const QPointF head(kFeetX + pose.bodyX, kFeetY + pose.bodyY - 104 * pose.scale);
    if (prop == "ear-right" || prop == "ear-left" || prop == "mute") {
        p.setPen(QPen(QColor(60, 90, 200), 2.5, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        for (double side : {-1.0, 1.0}) {
            // ear-right draws only on the right (+1) side and ear-left only on the left; mute
            // draws on both sides.
            if ((prop == "ear-right" && side < 0) || (prop == "ear-left" && side > 0)) continue;
            for (int i = 0; i < 3; ++i) {
                const double r = 10 + 8 * i;
                const QPointF c = head + QPointF(side * 34, 0);
                // Three arcs of radius 10, 18 and 26, each spanning 80°, face outward: -40° to 40°
                // on the right and 140° to 220° on the left.
                p.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), side > 0 ? -40 * 16 : 140 * 16, 80 * 16);
            }
            if (prop == "mute") {
                // The red slash is drawn 48 px out on each side; afterwards the blue pen is
                // restored for the next side's arcs.
                p.setPen(QPen(QColor(210, 40, 40), 3, Qt::SolidLine, Qt::RoundCap));
                const QPointF c = head + QPointF(side * 48, 0);
                p.drawLine(c + QPointF(-12, -14), c + QPointF(12, 14));
                p.setPen(QPen(QColor(60, 90, 200), 2.5, Qt::SolidLine, Qt::RoundCap));
            }
        }
    } else if (prop == "tear") {
        QPainterPath drop;
        const QPointF c = head + QPointF(-20, 14 + pose.headDip);
        drop.moveTo(c);
        drop.quadTo(c + QPointF(6, 10), c + QPointF(0, 13));
        drop.quadTo(c + QPointF(-6, 10), c);
        p.setPen(QPen(QColor(40, 100, 200), 1));
        p.setBrush(QColor(120, 180, 255));
        p.drawPath(drop);
    } else {
        // Any other prop string is drawn as 30 px bold text, coloured by its value; unknown text
        // is blue.
        QFont f = baseFont;
        f.setPixelSize(30);
        f.setBold(true);
        p.setFont(f);
        const QColor colour = prop == "!" ? QColor(220, 60, 40)
                              : prop == "×" ? QColor(200, 40, 40)
                              : prop == "♪" ? QColor(230, 120, 20)
                                            : QColor(50, 80, 200);
        p.setPen(colour);
        p.drawText(QRectF(head.x() + 28, head.y() - 48, 40, 40), Qt::AlignCenter, prop);
    }
    p.restore();
}

void drawBalloon(QPainter& p, const ParakeetPose& pose, const QString& balloon, const QFont& baseFont) {
    if (balloon.isEmpty()) return;
    p.save();
    QFont f = baseFont;
    f.setPixelSize(13);
    p.setFont(f);
    const QRectF area(6, 4, kParakeetWidth - 12, 78);
    QRectF text = p.boundingRect(area.adjusted(8, 6, -8, -6), Qt::AlignCenter | Qt::TextWordWrap, balloon);
    // Clipping to the area cuts off text too long for the 78 px band.
    text = text.intersected(area.adjusted(8, 6, -8, -6));
    QRectF box = text.adjusted(-8, -6, 8, 6);
    // Bottom-aligning the box keeps short balloons low, near the bird.
    box.moveBottom(area.bottom());
    QPainterPath path;
    path.addRoundedRect(box, 10, 10);
    QPainterPath tail;
    tail.moveTo(box.center().x() - 8, box.bottom() - 1);
    // The tail tip points 2 px left of the feet x and 16 px below the box.
    tail.lineTo(kFeetX + pose.bodyX - 2, box.bottom() + 16);
    tail.lineTo(box.center().x() + 8, box.bottom() - 1);
    tail.closeSubpath();
    // The union makes one outline with no line between the box and the tail.
    path = path.united(tail);
    p.setPen(QPen(QColor(60, 60, 60), 1.5));
    p.setBrush(QColor(255, 255, 238));
    p.drawPath(path);
    p.setPen(Qt::black);
    p.drawText(box.adjusted(8, 6, -8, -6), Qt::AlignCenter | Qt::TextWordWrap, balloon);
    p.restore();
}

}  // namespace

void PaintParakeet(QPainter& p, const ParakeetPose& pose, bool birdHidden, const QString& balloon,
                   const QFont& baseFont) {
    p.setRenderHint(QPainter::Antialiasing);
    // A hidden bird still speaks: its balloon is painted without the bird or its prop.
    if (!birdHidden) {
        drawBird(p, pose);
        drawProp(p, pose, baseFont);
    }
    drawBalloon(p, pose, balloon, baseFont);
}

}  // namespace veltara
