#include "speech/ParakeetCharacter.h"

#include <QApplication>
#include <QWindow>

#include <QBitmap>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <vector>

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

struct Key {
    int ms;
    ParakeetPose pose;
};
using Timeline = std::vector<Key>;

ParakeetPose P(const std::function<void(ParakeetPose&)>& f) {
    ParakeetPose p;
    f(p);
    return p;
}
const ParakeetPose R{};

double mix(double a, double b, double t) { return a + (b - a) * t; }

ParakeetPose blend(const ParakeetPose& a, const ParakeetPose& b, double t) {
    ParakeetPose o;
    o.bodyX = mix(a.bodyX, b.bodyX, t);
    o.bodyY = mix(a.bodyY, b.bodyY, t);
    o.bodyTilt = mix(a.bodyTilt, b.bodyTilt, t);
    o.headTilt = mix(a.headTilt, b.headTilt, t);
    o.headDip = mix(a.headDip, b.headDip, t);
    o.wingLeft = mix(a.wingLeft, b.wingLeft, t);
    o.wingRight = mix(a.wingRight, b.wingRight, t);
    o.eyeOpen = mix(a.eyeOpen, b.eyeOpen, t);
    o.lookX = mix(a.lookX, b.lookX, t);
    o.lookY = mix(a.lookY, b.lookY, t);
    o.beakOpen = mix(a.beakOpen, b.beakOpen, t);
    o.crest = mix(a.crest, b.crest, t);
    o.scale = mix(a.scale, b.scale, t);
    o.opacity = mix(a.opacity, b.opacity, t);
    o.happy = t < 0.5 ? a.happy : b.happy;
    o.prop = t < 0.5 ? a.prop : b.prop;
    return o;
}

// A wing flapping between two heights every `step` ms.
void flap(Timeline& t, int from, int to, int step, double high, double low,
          const std::function<void(ParakeetPose&, double)>& set) {
    bool up = true;
    for (int ms = from; ms <= to; ms += step, up = !up)
        t.push_back({ms, P([&](ParakeetPose& p) { set(p, up ? high : low); })});
}

const std::map<QString, Timeline>& animations() {
    static const std::map<QString, Timeline> table = [] {
        std::map<QString, Timeline> m;
        {
            Timeline t{{0, R}};
            flap(t, 200, 1000, 200, 110, 60, [](ParakeetPose& p, double w) {
                p.wingRight = w; p.beakOpen = 0.6; p.crest = 0.8; p.happy = 1; p.prop = "♪";
            });
            t.push_back({1300, P([](ParakeetPose& p) { p.headDip = 9; p.wingRight = 20; p.happy = 1; })});
            t.push_back({1800, R});
            m["Greet"] = t;
        }
        m["RestPose"] = {{0, R}, {300, P([](ParakeetPose& p) { p.eyeOpen = 0; })}, {450, R}, {600, R}};
        m["Alert"] = {{0, R},
                      {250, P([](ParakeetPose& p) { p.bodyY = -10; p.crest = 1; p.eyeOpen = 1.35; p.prop = "!"; })},
                      {1000, P([](ParakeetPose& p) { p.bodyY = -10; p.crest = 1; p.eyeOpen = 1.35; p.prop = "!"; })},
                      {1200, P([](ParakeetPose& p) { p.crest = 0.8; p.eyeOpen = 1.2; })}};
        auto hearing = [](int side) {
            auto pose = P([side](ParakeetPose& p) {
                p.headTilt = 18 * side;
                (side > 0 ? p.wingRight : p.wingLeft) = 70;
                p.lookX = side;
                p.prop = side > 0 ? "ear-right" : "ear-left";
            });
            return Timeline{{0, R}, {300, pose}, {1300, pose}, {1600, R}};
        };
        m["Hearing_1"] = hearing(1);
        m["Hearing_2"] = hearing(-1);
        m["Think"] = {{0, R},
                      {400, P([](ParakeetPose& p) { p.headTilt = -10; p.lookX = 0.6; p.lookY = -1; p.wingRight = 45; p.prop = "…"; })},
                      {1600, P([](ParakeetPose& p) { p.headTilt = -10; p.lookX = -0.3; p.lookY = -1; p.wingRight = 45; p.prop = "…"; })},
                      {2000, R}};
        {
            Timeline t{{0, R}};
            flap(t, 200, 950, 250, -18, 0, [](ParakeetPose& p, double y) {
                p.bodyY = y; p.wingLeft = y < 0 ? 90 : 40; p.wingRight = p.wingLeft;
                p.happy = 1; p.beakOpen = 0.5; p.crest = 0.9; p.prop = "♪";
            });
            t.push_back({1500, R});
            m["Pleased"] = t;
        }
        {
            Timeline t{{0, R}};
            flap(t, 200, 800, 200, 14, -3, [](ParakeetPose& p, double d) {
                p.headDip = d; p.eyeOpen = d > 0 ? 0.6 : 1;
            });
            t.push_back({1100, R});
            m["Acknowledge"] = t;
        }
        {
            auto shock = P([](ParakeetPose& p) {
                p.bodyY = -4; p.eyeOpen = 1.5; p.beakOpen = 0.8; p.crest = 1; p.prop = "!";
            });
            m["Surprised"] = {{0, R},
                              {150, P([](ParakeetPose& p) {
                                   p.bodyY = -26; p.eyeOpen = 1.5; p.beakOpen = 1; p.crest = 1;
                                   p.wingLeft = 60; p.wingRight = 60; p.prop = "!";
                               })},
                              {500, shock}, {1000, shock}, {1300, R}};
        }
        {
            Timeline t{{0, R}};
            flap(t, 150, 1950, 180, 105, 25, [](ParakeetPose& p, double w) {
                p.wingLeft = w; p.wingRight = 130 - w; p.bodyY = w > 60 ? -10 : 0;
                p.beakOpen = 0.7; p.crest = 1; p.eyeOpen = 1.2; p.prop = "!";
            });
            t.push_back({2200, R});
            m["GetAttentionContinued"] = t;
        }
        {
            auto sad = P([](ParakeetPose& p) {
                p.bodyY = 6; p.headDip = 16; p.eyeOpen = 0.45; p.lookY = 1; p.crest = 0;
                p.wingLeft = -8; p.wingRight = -8; p.prop = "tear";
            });
            m["Sad"] = {{0, R}, {400, sad}, {1700, sad}, {2000, R}};
        }
        {
            Timeline t{{0, R}};
            flap(t, 200, 800, 200, 15, -15, [](ParakeetPose& p, double a) {
                p.headTilt = a; p.bodyX = a / 4; p.eyeOpen = 0.7; p.prop = "×";
            });
            t.push_back({1000, P([](ParakeetPose& p) { p.eyeOpen = 0.7; })});
            t.push_back({1400, R});
            m["Decline"] = t;
        }
        {
            auto shrug = P([](ParakeetPose& p) {
                p.headTilt = 12; p.wingLeft = 45; p.wingRight = 45; p.bodyY = -4; p.lookX = 0.8;
                p.prop = "?";
            });
            m["Uncertain"] = {{0, R}, {300, shrug}, {1200, shrug}, {1600, R}};
        }
        {
            Timeline t{{0, R}};
            flap(t, 300, 1500, 200, 100, 80, [](ParakeetPose& p, double w) {
                p.headTilt = -14; p.wingRight = w; p.lookY = -0.6; p.prop = "?";
            });
            t.push_back({1800, R});
            m["DontRecognize"] = t;
        }
        {
            auto shut = P([](ParakeetPose& p) {
                p.wingLeft = 100; p.wingRight = 100; p.eyeOpen = 0; p.headDip = 6; p.crest = 0;
                p.prop = "mute";
            });
            m["StopListening"] = {{0, R}, {300, shut}, {1300, shut}, {1600, R}};
        }
        {
            Timeline t{{0, R}};
            flap(t, 200, 1400, 200, 118, 70, [](ParakeetPose& p, double w) {
                p.wingRight = w; p.beakOpen = 0.5; p.happy = 1; p.prop = "♪";
            });
            t.push_back({1800, P([](ParakeetPose& p) { p.wingRight = 20; p.happy = 1; })});
            m["Wave"] = t;
        }
        m["Hide"] = {{0, R},
                     {300, P([](ParakeetPose& p) { p.bodyY = 8; p.scale = 0.9; p.eyeOpen = 0.5; })},
                     {900, P([](ParakeetPose& p) { p.bodyY = 60; p.scale = 0.05; p.opacity = 0; })}};
        return m;
    }();
    return table;
}

ParakeetPose poseAt(const Timeline& t, int ms) {
    if (t.empty()) return R;
    if (ms <= t.front().ms) return t.front().pose;
    for (size_t i = 0; i + 1 < t.size(); ++i) {
        if (ms < t[i + 1].ms) {
            const double span = t[i + 1].ms - t[i].ms;
            double f = span > 0 ? (ms - t[i].ms) / span : 1;
            f = f * f * (3 - 2 * f);  // ease in and out
            ParakeetPose p = blend(t[i].pose, t[i + 1].pose, f);
            p.prop = t[i].pose.prop;
            p.happy = std::max(t[i].pose.happy, f > 0.5 ? t[i + 1].pose.happy : 0.0);
            return p;
        }
    }
    return t.back().pose;
}

constexpr int kTickMs = 33;
constexpr int kBlendInMs = 150;
constexpr int kRestBlendMs = 300;
constexpr int kFeetX = ParakeetCharacter::kWidth / 2;
constexpr int kFeetY = ParakeetCharacter::kHeight - 10;

}  // namespace

bool ParakeetCharacter::knowsAnimation(const QString& name) { return animations().count(name) > 0; }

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

void ParakeetCharacter::show() {
    refresh();
    QWidget::show();
    raise();
}

void ParakeetCharacter::hide() {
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
        show();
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
        const Timeline& t = animations().at(current_);
        elapsedMs_ += ms;
        ParakeetPose p = poseAt(t, elapsedMs_);
        if (elapsedMs_ < kBlendInMs) p = blend(restFrom_, p, double(elapsedMs_) / kBlendInMs);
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
        pose_ = blend(restFrom_, rest, double(restBlendMs_) / kRestBlendMs);
    }
    if (balloonLeftMs_ > 0) {
        balloonLeftMs_ -= ms;
        if (balloonLeftMs_ <= 0) balloon_.clear();
    }
    refresh();
}

void ParakeetCharacter::paintFrame(QPainter& p) const {
    p.setRenderHint(QPainter::Antialiasing);
    if (!hidden_) {
        drawBird(p);
        drawProp(p);
    }
    drawBalloon(p);
}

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

void ParakeetCharacter::drawBird(QPainter& p) const {
    const ParakeetPose& s = pose_;
    p.save();
    p.setOpacity(std::clamp(s.opacity, 0.0, 1.0));
    p.translate(kFeetX + s.bodyX, kFeetY);
    p.scale(s.scale, s.scale);
    p.translate(0, s.bodyY);
    p.rotate(s.bodyTilt);
    const QPen outline(QColor(40, 70, 30), 1.5);

    // Tail feathers behind the body.
    // Long tail feathers reaching down behind the perch, to one side.
    QPainterPath tail;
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
    p.drawEllipse(QPointF(0, -52), 31, 42);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(160, 228, 110));
    p.drawEllipse(QPointF(3, -42), 19, 28);

    // Wings hang from the shoulders and swing out and up.
    auto wing = [&](double side, double raise) {
        p.save();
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
    p.translate(0, -104 + s.headDip);
    p.rotate(s.headTilt);
    p.setPen(outline);
    p.setBrush(QColor(246, 224, 74));
    p.drawEllipse(QPointF(0, 0), 27, 26);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(98, 178, 60));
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
        if (s.happy > 0.5) {
            p.setPen(QPen(Qt::black, 2.2, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            p.drawArc(QRectF(c.x() - 6, c.y() - 3, 12, 10), 20 * 16, 140 * 16);
            continue;
        }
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
    p.restore();
}

void ParakeetCharacter::drawProp(QPainter& p) const {
    const QString& prop = pose_.prop;
    if (prop.isEmpty()) return;
    p.save();
    const QPointF head(kFeetX + pose_.bodyX, kFeetY + pose_.bodyY - 104 * pose_.scale);
    if (prop == "ear-right" || prop == "ear-left" || prop == "mute") {
        p.setPen(QPen(QColor(60, 90, 200), 2.5, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        for (double side : {-1.0, 1.0}) {
            if ((prop == "ear-right" && side < 0) || (prop == "ear-left" && side > 0)) continue;
            for (int i = 0; i < 3; ++i) {
                const double r = 10 + 8 * i;
                const QPointF c = head + QPointF(side * 34, 0);
                p.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), side > 0 ? -40 * 16 : 140 * 16, 80 * 16);
            }
            if (prop == "mute") {
                p.setPen(QPen(QColor(210, 40, 40), 3, Qt::SolidLine, Qt::RoundCap));
                const QPointF c = head + QPointF(side * 48, 0);
                p.drawLine(c + QPointF(-12, -14), c + QPointF(12, 14));
                p.setPen(QPen(QColor(60, 90, 200), 2.5, Qt::SolidLine, Qt::RoundCap));
            }
        }
    } else if (prop == "tear") {
        QPainterPath drop;
        const QPointF c = head + QPointF(-20, 14 + pose_.headDip);
        drop.moveTo(c);
        drop.quadTo(c + QPointF(6, 10), c + QPointF(0, 13));
        drop.quadTo(c + QPointF(-6, 10), c);
        p.setPen(QPen(QColor(40, 100, 200), 1));
        p.setBrush(QColor(120, 180, 255));
        p.drawPath(drop);
    } else {
        QFont f = font();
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

void ParakeetCharacter::drawBalloon(QPainter& p) const {
    if (balloon_.isEmpty()) return;
    p.save();
    QFont f = font();
    f.setPixelSize(13);
    p.setFont(f);
    const QRectF area(6, 4, kWidth - 12, 78);
    QRectF text = p.boundingRect(area.adjusted(8, 6, -8, -6), Qt::AlignCenter | Qt::TextWordWrap, balloon_);
    text = text.intersected(area.adjusted(8, 6, -8, -6));
    QRectF box = text.adjusted(-8, -6, 8, 6);
    box.moveBottom(area.bottom());
    QPainterPath path;
    path.addRoundedRect(box, 10, 10);
    QPainterPath tail;
    tail.moveTo(box.center().x() - 8, box.bottom() - 1);
    tail.lineTo(kFeetX + pose_.bodyX - 2, box.bottom() + 16);
    tail.lineTo(box.center().x() + 8, box.bottom() - 1);
    tail.closeSubpath();
    path = path.united(tail);
    p.setPen(QPen(QColor(60, 60, 60), 1.5));
    p.setBrush(QColor(255, 255, 238));
    p.drawPath(path);
    p.setPen(Qt::black);
    p.drawText(box.adjusted(8, 6, -8, -6), Qt::AlignCenter | Qt::TextWordWrap, balloon_);
    p.restore();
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
