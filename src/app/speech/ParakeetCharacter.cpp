#include "app/speech/ParakeetCharacter.h"

#include <QApplication>
#include <QBitmap>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "app/speech/ParakeetPainter.h"

#if defined(VELTARA_HAVE_XCB)
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

namespace veltara {
namespace {

// Whether a compositing manager blends see-through windows with the desktop.
// On X11 it owns the selection _NET_WM_CM_S<screen>; other platforms (Wayland,
// offscreen) always composite.
bool compositingActive() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return true;
#if defined(VELTARA_HAVE_XCB)
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) return false;
    const char* name = "_NET_WM_CM_S0";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(std::strlen(name)), name), nullptr);
    if (!atom) return false;
    const xcb_atom_t selection = atom->atom;
    std::free(atom);
    if (selection == XCB_ATOM_NONE) return false;
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr);
    const bool owned = owner && owner->owner != XCB_WINDOW_NONE;
    std::free(owner);
    return owned;
#else
    return false;
#endif
}


constexpr int kTickMs = 33;
constexpr int kBlendInMs = 150;
constexpr int kRestBlendMs = 300;

}  // namespace

bool ParakeetCharacter::knowsAnimation(const QString& name) {
    return ParakeetAnimation(name.toStdString()) != nullptr;
}

ParakeetCharacter::ParakeetCharacter(QWidget* parent) : QWidget(parent) {
    setObjectName("Peedy");
    // Clicking or dragging the bird never takes the keyboard from the study
    // window: Return and 1/2/3 keep answering.
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool | Qt::WindowDoesNotAcceptFocus);
    setFocusPolicy(Qt::NoFocus);
    setComposited(compositingActive());
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(kWidth, kHeight);
    setCursor(Qt::OpenHandCursor);
    timer_.setInterval(kTickMs);
    connect(&timer_, &QTimer::timeout, this, [this] {
        keepBelowModalWindows();
        if (isVisible() || parkedHidden_ || asideForModal_) advance(kTickMs);
    });
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] { keepBelowModalWindows(); });
    timer_.start();
    refresh();
}

bool ParakeetCharacter::load() {
    // The bird is drawn in code: there is nothing that could be missing.
    loaded_ = true;
    return true;
}

void ParakeetCharacter::unload() {
    stopAll();
    parkedHidden_ = false;
    QWidget::hide();
    loaded_ = false;
}

void ParakeetCharacter::appear() {
    refresh();
    QWidget::show();
    raise();
}

void ParakeetCharacter::disappear() {
    parkedHidden_ = false;
    asideForModal_ = false;
    QWidget::hide();
}

void ParakeetCharacter::keepBelowModalWindows() {
    // Always on top, the bird would cover the text and buttons of a message
    // box: it steps off the screen while one is open and comes back after.
    const bool modalOpen = QApplication::activeModalWidget() != nullptr;
    if (modalOpen && isVisible()) {
        asideForModal_ = true;
        QWidget::hide();
    } else if (!modalOpen && asideForModal_) {
        asideForModal_ = false;
        QWidget::show();
    }
}

void ParakeetCharacter::moveTo(int left, int top) {
    if (top >= 2000) {
        // Parked: below every screen, however tall the desktop is. Some window
        // managers pull windows back onto the screen, so a parked bird is also
        // taken off the screen; it still "plays" and speaks from there.
        int bottom = 0;
        for (const QScreen* s : QGuiApplication::screens())
            bottom = std::max(bottom, s->virtualGeometry().bottom());
        top = std::max(top, bottom + 50);
        move(left, top);
        if (isVisible()) {
            parkedHidden_ = true;
            QWidget::hide();
        }
        return;
    }
    move(left, top);
    if (parkedHidden_) {
        parkedHidden_ = false;
        appear();
    }
}

void ParakeetCharacter::playAnimation(const std::string& name) {
    const QString n = QString::fromStdString(name);
    if (!knowsAnimation(n)) return;
    queue_.push_back(n);
    if (current_.isEmpty()) startNext();
    refresh();
}

void ParakeetCharacter::startNext() {
    if (queue_.empty()) return;
    current_ = queue_.front();
    queue_.pop_front();
    elapsedMs_ = 0;
    restFrom_ = pose_;
    if (current_ != "Hide") hidden_ = false;
}

void ParakeetCharacter::stopAll() {
    queue_.clear();
    if (!current_.isEmpty()) {
        restFrom_ = pose_;
        restBlendMs_ = 0;
        current_.clear();
    }
    balloon_.clear();
    balloonLeftMs_ = 0;
    refresh();
}

void ParakeetCharacter::say(const std::string& text) {
    balloon_ = QString::fromStdString(text).trimmed();
    // Long enough to read, about as long as the voice takes.
    balloonLeftMs_ = 1200 + 70 * int(balloon_.size());
    refresh();
}

void ParakeetCharacter::holdBalloon(int ms) {
    if (!balloon_.isEmpty()) balloonLeftMs_ = std::max(balloonLeftMs_, ms + 600);
}

void ParakeetCharacter::advance(int ms) {
    if (ms <= 0) return;
    if (current_.isEmpty() && !queue_.empty()) startNext();
    if (!current_.isEmpty()) {
        const ParakeetTimeline& t = *ParakeetAnimation(current_.toStdString());
        elapsedMs_ += ms;
        ParakeetPose p = PoseAt(t, elapsedMs_);
        if (elapsedMs_ < kBlendInMs) p = BlendPoses(restFrom_, p, double(elapsedMs_) / kBlendInMs);
        pose_ = p;
        if (elapsedMs_ >= t.back().ms) {
            if (current_ == "Hide") hidden_ = true;
            restFrom_ = pose_;
            restBlendMs_ = 0;
            current_.clear();
            startNext();
        }
    } else {
        // Resting: a slow breath and a blink every few seconds.
        restClockMs_ += ms;
        restBlendMs_ = std::min(kRestBlendMs, restBlendMs_ + ms);
        ParakeetPose rest;
        rest.bodyY = 1.5 * std::sin(restClockMs_ / 600.0);
        if (restClockMs_ % 4000 < 150) rest.eyeOpen = 0.05;
        pose_ = BlendPoses(restFrom_, rest, double(restBlendMs_) / kRestBlendMs);
    }
    if (balloonLeftMs_ > 0) {
        balloonLeftMs_ -= ms;
        if (balloonLeftMs_ <= 0) balloon_.clear();
    }
    refresh();
}

void ParakeetCharacter::paintFrame(QPainter& p) const { PaintParakeet(p, pose_, hidden_, balloon_, font()); }

void ParakeetCharacter::setComposited(bool composited) {
    composited_ = composited;
    setAttribute(Qt::WA_TranslucentBackground, composited);
    // The soft edges of the drawing blend into this where nothing blends them
    // with the desktop: a light neutral grey, like the study window's panels.
    setAttribute(Qt::WA_NoSystemBackground, composited);
    if (composited) {
        shape_ = QRegion();
        clearMask();
    }
    refresh();
}

void ParakeetCharacter::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (composited_) {
        paintFrame(p);
        return;
    }
    // The frame drawn once for the shape is the frame shown.
    p.fillRect(rect(), QColor(236, 236, 232));
    p.drawImage(0, 0, frame_);
}

QImage ParakeetCharacter::renderFrame() const {
    QImage frame(size(), QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::transparent);
    QPainter p(&frame);
    paintFrame(p);
    return frame;
}

QRegion ParakeetCharacter::paintedRegion() const { return regionOf(renderFrame()); }

QRegion ParakeetCharacter::regionOf(const QImage& frame) {
    // Half-covered edge pixels belong to the shape; fainter ones would show
    // as dark specks where nothing blends them with the desktop.
    return QRegion(QBitmap::fromImage(frame.createAlphaMask(Qt::ThresholdAlphaDither)));
}

void ParakeetCharacter::refresh() {
    // A see-through window is see-through only where a compositing manager
    // blends it; without one (plain X11 window managers, Xvfb) its unpainted
    // pixels show black. There the window is an ordinary one, cut to the
    // shape of what it paints in this frame.
    if (composited_) {
        update();
        return;
    }
    frame_ = renderFrame();
    QRegion shape = regionOf(frame_);
    // An empty region would lift the mask and show the whole square: a bird
    // that has hidden away keeps one corner pixel instead.
    if (shape.isEmpty()) shape = QRegion(0, 0, 1, 1);
    if (shape != shape_) {
        shape_ = shape;
        setMask(shape_);
    }
    update();
}


void ParakeetCharacter::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    dragging_ = true;
    dragOffset_ = e->globalPosition().toPoint() - frameGeometry().topLeft();
    setCursor(Qt::ClosedHandCursor);
}

void ParakeetCharacter::mouseMoveEvent(QMouseEvent* e) {
    if (dragging_) move(e->globalPosition().toPoint() - dragOffset_);
}

void ParakeetCharacter::mouseReleaseEvent(QMouseEvent*) {
    dragging_ = false;
    setCursor(Qt::OpenHandCursor);
}

}  // namespace veltara
