/*
 * Shows the star map as a modal dialog the size of the sky. A label holds the sky image, and
 * transparent labels above it hold every galaxy and conspicuous-star picture; they are made once
 * in the constructor and moved, shown or hidden by prepare. prepare has to run before the window
 * is shown: it computes the sky, places the pictures and tells speech the map is up. Clicks reach
 * eventFilter, which closes the window for the sky, any galaxy or stars 6 and 7. done plays the
 * button sound and hands speech back.
 */
#include "app/progress/ZurireForm.h"

#include <algorithm>
#include <QEvent>
#include <QLabel>

#include "core/platform/random.h"
#include "app/progress/ZurireArt.h"
#include "core/speech/speech_service.h"

namespace veltara::app {

namespace {
const char* const kBirthLines[3] = {
    "・・・　あなたの語彙の宇宙は誕生したばかりで、まだ深い闇におおわれています　・・・",
    "・・・　一つの語の習熟度が高まれば、一つの星が輝きを増してゆくでしょう　・・・",
    "・・・　たくさんの星がきらめく、あなただけの美しい宇宙をつくりましょう　・・・",
};
}  // namespace

TZurireForm::TZurireForm(AppServices& services, QWidget* parent) : QDialog(parent), services_(services) {
    setObjectName(QStringLiteral("ZurireForm"));
    setWindowTitle(QStringLiteral(" Zurire"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    // The size is fixed to the sky's, so the sky label placed at 0,0 covers the whole window.
    setFixedSize(kSkyWidth, kSkyHeight);
    setStyleSheet(QStringLiteral("QDialog { background: black; }"));
    Image_zurire = new QLabel(this);
    Image_zurire->setObjectName(QStringLiteral("Image_zurire"));
    Image_zurire->setGeometry(0, 0, kSkyWidth, kSkyHeight);
    Image_zurire->setAccessibleName(QStringLiteral("Zurire の星空"));
    // The filter is what turns a click on the sky into a close; QLabel would otherwise ignore it.
    Image_zurire->installEventFilter(this);
    // The pictures: transparent labels over the sky, hidden until placed.
    auto picture = [this](const QString& name, const QPixmap& pm, const QString& accessibleName) {
        auto* l = new QLabel(this);
        l->setObjectName(name);
        l->setPixmap(pm);
        l->resize(pm.size());
        l->setAttribute(Qt::WA_TranslucentBackground);
        l->setAccessibleName(accessibleName);
        // Every picture is filtered, but eventFilter closes only for galaxies and the stars 6 and
        // 7; clicks on other stars pass on.
        l->installEventFilter(this);
        l->hide();
        return l;
    };
    for (int i = 0; i < kGalaxies; ++i)
        Image_gal[size_t(i)] =
            picture(QStringLiteral("Image_gal%1").arg(i), ZurireArt::galaxy(i), QStringLiteral("銀河 %1").arg(i + 1));
    for (int i = 0; i < kConspicuousStars; ++i)
        Image_sp[size_t(i)] =
            picture(QStringLiteral("Image_sp%1").arg(i), ZurireArt::star(i), QStringLiteral("目立つ星 %1").arg(i + 1));
    // The three birth lines stand at x 18 and y 660, 680 and 700 near the bottom of the sky.
    for (int i = 0; i < 3; ++i) {
        auto* l = new QLabel(QString::fromUtf8(kBirthLines[i]), this);
        l->setObjectName(QStringLiteral("sLabel%1").arg(i + 1));
        QFont f = l->font();
        f.setPixelSize(14);
        l->setFont(f);
        l->setStyleSheet(QStringLiteral("color: silver; background: transparent;"));
        l->adjustSize();
        l->move(18, 660 + 20 * i);
        sLabel[size_t(i)] = l;
    }
}

void TZurireForm::prepare(const ZurireSky& sky, const QPoint& topLeft) {
    characterShown_ = sky.characterShown;
    move(topLeft);
    // The sky is recomputed on each prepare, drawing from the app's random source, so it can
    // differ between openings.
    model_ = ComputeSky(sky.words, sky.wordTotal, sky.specialStar, sky.galaxy, sky.now, *services_.random);
    Image_zurire->setPixmap(QPixmap::fromImage(ZurireArt::skyImage(model_)));
    // All galaxies are hidden first, since an earlier prepare may have shown a different one.
    for (QLabel* g : Image_gal) g->hide();
    if (model_.galaxy >= 0) {
        QLabel* g = Image_gal[size_t(model_.galaxy)];
        g->move(kGalaxyLeft, kGalaxyTop);
        g->show();
        g->raise();
    }
    for (int i = 0; i < kConspicuousStars; ++i) {
        const PicturePlace& place = model_.stars[size_t(i)];
        QLabel* l = Image_sp[size_t(i)];
        l->move(place.x, place.y);
        l->setVisible(place.visible);
        // Raising in this order stacks the galaxy over the sky, the stars over the galaxy and the
        // birth lines over everything.
        l->raise();
    }
    for (QLabel* l : sLabel) {
        l->setVisible(model_.birthLines);
        l->raise();
    }
    if (services_.speech) services_.speech->setZurireShowing(true);
}

bool TZurireForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        const bool closes = watched == Image_zurire || watched == Image_sp[6] || watched == Image_sp[7] ||
                            std::find(Image_gal.begin(), Image_gal.end(), watched) != Image_gal.end();
        if (closes) {
            reject();
            // Returning true consumes the release, so nothing else handles the closing click.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TZurireForm::done(int result) {
    // Escape, reject and the click filter all end here, so the sound and the speech hand-back
    // happen however the window closes. The character comes back only if it was shown when prepare
    // ran.
    services_.sound->playSound("BUTTON");
    if (services_.speech) {
        services_.speech->setZurireShowing(false);
        if (characterShown_) services_.speech->restore();
    }
    QDialog::done(result);
}

}  // namespace veltara::app
