#pragma once
// Our parakeet: a frameless, translucent, always-on-top little window that we
// draw ourselves. Every named animation is a short sequence of key poses that
// the widget blends between; a speech balloon shows what the bird says.
// Animations queue behind each other; stopAll() drops them and the balloon.
// The user may drag the bird anywhere; moveTo() puts it back.
#include <QElapsedTimer>
#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <deque>

#include "core/platform/media.h"
#include "app/speech/ParakeetPainter.h"
#include "core/speech/parakeet_motion.h"

namespace veltara {

class ParakeetCharacter final : public QWidget, public Character {
    Q_OBJECT
public:
    explicit ParakeetCharacter(QWidget* parent = nullptr);

    // Character
    void playAnimation(const std::string& name) override;
    void say(const std::string& text) override;
    void appear() override;
    void disappear() override;
    bool load() override;
    void unload() override;
    void moveTo(int left, int top) override;
    void stopAll() override;

    // The animation playing ("" when resting) and the text in the balloon.
    QString currentAnimation() const { return current_; }
    QString balloonText() const { return balloon_; }
    bool parked() const { return parkedHidden_; }
    // Off the screen while a modal window is open, back when it has closed
    // (run on every frame and whenever the focus window changes).
    void keepBelowModalWindows();
    bool asideForModal() const { return asideForModal_; }
    int queuedAnimations() const { return int(queue_.size()); }
    static bool knowsAnimation(const QString& name);
    // Keeps the balloon up for at least this long (the voice's real length).
    void holdBalloon(int ms);
    // Moves the animation clock on (the widget's own timer does this every
    // 33 ms; tests call it directly).
    void advance(int ms);
    // The pose drawn now.
    ParakeetPose pose() const { return pose_; }
    // The pixels the current frame paints: the window's shape.
    QRegion paintedRegion() const;
    // See-through window blended by a compositing manager (true), or an
    // ordinary window cut to the painted shape (false, without a compositor).
    // Found out at creation; to be changed only before the window is shown.
    void setComposited(bool composited);
    bool composited() const { return composited_; }
    // Where the bird stands inside the widget (its feet), for placing.
    static constexpr int kWidth = kParakeetWidth;
    static constexpr int kHeight = kParakeetHeight;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    void startNext();
    void paintFrame(class QPainter& p) const;
    QImage renderFrame() const;
    static QRegion regionOf(const QImage& frame);
    // Redraws and cuts the window to the painted shape.
    void refresh();

    QTimer timer_;
    std::deque<QString> queue_;
    QString current_;
    int elapsedMs_ = 0;     // into the current animation
    int restClockMs_ = 0;   // drives breathing and blinking while resting
    ParakeetPose pose_;
    ParakeetPose restFrom_; // where the bird was when the rest blend began
    int restBlendMs_ = 0;
    bool hidden_ = false;   // after "Hide" until the next animation
    QString balloon_;
    int balloonLeftMs_ = 0;
    bool loaded_ = false;
    bool parkedHidden_ = false;  // taken off the screen by parking
    bool asideForModal_ = false;  // off the screen while a modal window is open
    bool dragging_ = false;
    QPoint dragOffset_;
    QRegion shape_;
    QImage frame_;  // the frame shown when cut to shape
    bool composited_ = true;
};

}  // namespace veltara
