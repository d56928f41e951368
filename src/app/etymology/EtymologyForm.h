#pragma once
// TEtymologyForm (" Etymology", 800 x 600): paints the chart the core lays out
// (core/etymology/chart_layout.h) over one of five chart types, places the
// twelve hot labels, pops up related words after 77 ms and shows a chosen word.
// Created once by the study window and reused; closing only hides it.
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/etymology/chart_layout.h"
#include "core/etymology/etymology_data.h"

class QLabel;
class QLineEdit;
class QMenu;
class QTimer;

namespace veltara {
class Dialogs;
}

namespace veltara::app {

struct EtymologyChartColours {
    QColor origin, main, sub, line, hover, note;
};
// The colours of chart type 1..5 (anything else reads as 3).
EtymologyChartColours ChartColoursOf(int chartType);

class TEtymologyForm : public QWidget {
    Q_OBJECT
public:
    struct Context {
        std::filesystem::path dataFile;           // resource/Etymology_enc.dat
        Dialogs* dialogs = nullptr;               // for the database messages
        std::function<std::string(int)> wordOf;   // a learning-file word's Word text
        std::function<void()> focusStudyWindow;   // Space
        std::function<void()> chartTypeChanged;   // the chart type is saved with the window places
        std::function<void(int version)> dataLoaded;  // the data's version, for the catalogue
        QString programFolder;
    };

    explicit TEtymologyForm(Context context, QWidget* parent = nullptr);

    // Position and chart type from FormPosition.dat (lines 3 to 6); missing
    // values give a window centred over `over` and chart type 3.
    void restorePlacement(std::optional<int> top, std::optional<int> left, std::optional<int> option,
                          std::optional<int> chartType, const QRect& over);
    int chartType() const { return chartType_; }
    int optionValue() const { return option_; }

    // Draws the chart of an entry slot, or with fromWordTable of the word with
    // that number in the current learning file. Does nothing while the chart is valid.
    void ShowEntry(int index, bool fromWordTable);
    void invalidate() { chartValid_ = false; }
    // Loads the data file the first time (a missing or damaged file is tried
    // again next time).
    void ensureData();

    // The chart on white, for the study window's preview.
    QImage chartPicture() const;
    int currentEntry() const { return layout_.entry; }
    const ChartLayout& layout() const { return layout_; }
    const EtymologyData& data() const { return data_; }
    std::string originText() const;

    // Days since the learning start (plus 1): the hints show below 5.
    void setDayCount(int days) { dayCount_ = days; }

    // Hot labels and the related-word popup (tests drive these as the mouse would).
    QLabel* hotLabel(int i) const { return labels_[static_cast<size_t>(i)]; }
    const std::vector<std::string>& relatedWords() const { return related_; }
    QMenu* popup() const { return PopupActionBar1; }
    QTimer* popupTimer() const { return popupTimer_; }
    void showPopup();  // what the 77 ms timer runs
    void Image_forAthenaClickClick();
    void search(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

signals:
    void moved();

private:
    void ApplyChartType();
    void paintChart();
    void placeLabels();
    void GetRelWords(int label);
    void labelLeft(int label);
    void MenuItemClick(const QString& caption);
    void FormActivate();
    void Timer1Timer();
    bool handleKey(int key);

    Context context_;
    EtymologyData data_;
    bool loaded_ = false;
    bool damagedShown_ = false;
    ChartLayout layout_;
    QImage canvas_;  // transparent, the chart only
    bool chartValid_ = false;
    int pendingSearch_ = 0;
    int chartType_ = 3;
    int option_ = 0;
    int dayCount_ = 1000;
    bool activatedOnce_ = false;
    EtymologyChartColours colours_;
    std::vector<std::string> related_;
    int hovered_ = -1;

    QLabel* Image_BG = nullptr;
    QLabel* Image_white = nullptr;
    QLabel* Image = nullptr;
    QLabel* Image_Athena_Rich = nullptr;
    QLabel* Image_Athena_Simple = nullptr;
    QLabel* Image_Athena_SimpleWhite = nullptr;
    QLabel* Image_forAthenaClick = nullptr;
    QLabel* sLabel_from = nullptr;
    QLabel* sLabelFX_from = nullptr;
    std::array<QLabel*, kChartHotLabels> labels_{};
    QLabel* Label_remark = nullptr;
    QLabel* Label_remark2 = nullptr;
    QLabel* Label_remark3 = nullptr;
    QLineEdit* sEdit_search = nullptr;
    QMenu* PopupActionBar1 = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* popupTimer_ = nullptr;
};

}  // namespace veltara::app
