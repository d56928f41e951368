#pragma once
// " Veltara-QR": the quick-response drill offered when the daily norm is done.
// The drill itself (order, timing, marks, counts) is QuickResponseDrill of the
// core; this window paints its frames on a timer that follows the screen's
// refresh rate, passes keys to it and shows the results.
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include "app/platform/AppServices.h"
#include "core/training/quick_response.h"

class QCheckBox;
class QFontComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace veltara {
struct TUD;
}

namespace veltara::app {

// The white display area: draws the current item's text in its grey.
class QrDisplayArea final : public QWidget {
    Q_OBJECT
public:
    explicit QrDisplayArea(QWidget* parent);
    void setItem(const QString& text, int grey, const QFont& font);
    void clear();
    void setWhite(bool white);
    QString text() const { return text_; }
    int grey() const { return grey_; }
    QFont itemFont() const { return font_; }
    int paints() const { return paints_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString text_;
    int grey_ = 0;
    QFont font_;
    bool white_ = false;
    int paints_ = 0;
};

// Frame timing of the last round, for the measurement of the fade.
struct QrFrameStats {
    int frames = 0;         // frames drawn
    qint64 firstMs = -1;    // steady clock of the first and last frame
    qint64 lastMs = -1;
    qint64 longestGapMs = 0;
    int lateFrames = 0;     // frames that came more than one and a half periods after the previous
    double periodMs = 0;    // the refresh period the timer aims at
};

class TQR_Form final : public QDialog {
    Q_OBJECT
public:
    explicit TQR_Form(AppServices& services, QWidget* parent = nullptr);
    ~TQR_Form() override;

    // What the drill needs from the study window: the file's settings (kept
    // and changed here), its items, and how to speak and save.
    struct Context {
        TUD* settings = nullptr;
        std::vector<QrItem> items;
        bool phraseFile = false;
        std::function<void(int word)> speakWord;     // a word of the table, in the file's voice
        std::function<void(const std::string&)> speak;  // a result line
        std::function<void()> saveSettings;
    };
    void setContext(Context context);

    // The drill's frames follow this clock's elapsedMs (the real clock in the
    // program; tests move a fake one and call advanceFrame()).
    void setAutoFrames(bool on);
    void advanceFrame();
    const QuickResponseDrill* drill() const { return drill_.get(); }
    const QrFrameStats& frameStats() const { return stats_; }
    QrDisplayArea* displayArea() const { return display_; }
    // The timer's period: one frame per refresh of the screen the window is on.
    double framePeriodMs() const;

signals:
    void roundFinished();

protected:
    void showEvent(QShowEvent*) override;
    void closeEvent(QCloseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    void FormShow();
    void sButton_startClick();
    void startDirection(QrDirection direction);
    void runDrill(bool missesOnlyRepeat, bool repeat);
    void onFrame();
    void showResults();
    void sButton_finClick();
    void sButton_pauseClick();
    void sButton_cancelClick();
    void sTrackBar_speedChange(int position);
    void sSpeedButton_fontClick();
    void sFontComboBox1Change();
    void sSpinEdit1Change(int size);
    void sButton_defaultClick();
    void TntTreeViewClick(QTreeWidgetItem* item);
    bool handleDrillKey();
    int* speedField(QrDirection direction) const;
    QFont itemFont(const QString& text) const;
    void setInstructions(bool instructions);
    void finishClose();

    AppServices& services_;
    Context context_;
    std::unique_ptr<QuickResponseDrill> drill_;
    QTimer frameTimer_;
    QElapsedTimer steady_;
    bool autoFrames_ = true;
    bool directionChosen_ = false;
    QrFrameStats stats_;
    bool closing_ = false;

    QFrame* sPanel_start;
    QLabel* sLabel0;
    QPushButton* sButton_FtoJ;
    QPushButton* sButton_FPtoJ;
    QPushButton* sButton_JtoF;
    QPushButton* sButton_start;
    QPushButton* sButton_fin;
    QCheckBox* sCheckBox_everyday;
    QPushButton* sButton_pause;
    QPushButton* sButton_cancel;
    QPushButton* sButton_again;
    QPushButton* sButton_again_miss;
    QGroupBox* sGroupBox_gauge;
    QSlider* sTrackBar_speed;
    QLabel* sPanel_top;
    QLabel* sPanel_bottom;
    QFrame* sPanel_side[6];
    QFrame* sPanel_result;
    QTreeWidget* TntTreeView;
    QToolButton* sSpeedButton_font;
    QFrame* sPanel_font;
    QFontComboBox* sFontComboBox1;
    QSpinBox* sSpinEdit1;
    QLabel* sLabel_font;
    QPushButton* sButton_default;
    QrDisplayArea* display_;
};

}  // namespace veltara::app
