#pragma once
// Zurire: the star map of the current learning file. The core computes the
// sky pixel by pixel and where the pictures go; this window paints them.
// Closed by Escape or a click on the sky, a galaxy or the stars 6 and 7.
#include <QDialog>
#include <array>
#include <vector>

#include "app/platform/AppServices.h"
#include "core/progress/star_map.h"

class QLabel;

namespace veltara::app {

struct ZurireSky {
    std::vector<StarRecord> words;
    int wordTotal = 0;
    int specialStar = 5;
    int galaxy = 0;
    double now = 0;  // day serial with the time of day as fraction
    bool characterShown = false;  // speech mode 2: the character comes back on close
};

class TZurireForm : public QDialog {
    Q_OBJECT
public:
    explicit TZurireForm(AppServices& services, QWidget* parent = nullptr);
    // FormShow: draws the sky; the window's top-left corner goes to topLeft.
    void prepare(const ZurireSky& sky, const QPoint& topLeft);
    const SkyModel& sky() const { return model_; }

protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AppServices& services_;
    bool characterShown_ = false;
    SkyModel model_;
    QLabel* Image_zurire;
    std::array<QLabel*, kConspicuousStars> Image_sp{};
    std::array<QLabel*, kGalaxies> Image_gal{};
    std::array<QLabel*, 3> sLabel{};
};

}  // namespace veltara::app
