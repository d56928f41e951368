#pragma once
// " Zurire について": what the star map is, its rules, and four sample skies.
// The samples are real: a 3000-word file run through the goal simulation's
// engine for 90, 200, 360 and 700 days, drawn by the star map's own code the
// first time each is asked for.
#include <QDialog>
#include <QPixmap>
#include <array>
#include <functional>

#include "app/platform/AppServices.h"

class QLabel;
class QPushButton;
class QTextEdit;

namespace veltara::app {

class TAboutZurireForm : public QDialog {
    Q_OBJECT
public:
    explicit TAboutZurireForm(AppServices& services, QWidget* parent = nullptr);
    // Where the window centres and where a sample's top-left goes (the study
    // window); whether the character is shown (speech mode 2).
    void setPlacement(std::function<QRect()> studyWindow, std::function<bool()> characterShown);
    // The sample picture i (0..3), drawn on first use.
    QPixmap sample(int index);
    void showSample(int index);
    void hideSample();
    static QString explanationText();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void centre(QSize size);

    AppServices& services_;
    std::function<QRect()> studyWindow_;
    std::function<bool()> characterShown_;
    std::array<QPixmap, 4> samples_;
    bool switchingToSample_ = false;
    QTextEdit* sMemo1;
    std::array<QPushButton*, 4> sButton_sample{};
    QPushButton* sButton_OK;
    std::array<QLabel*, 4> Image_sample{};
};

}  // namespace veltara::app
