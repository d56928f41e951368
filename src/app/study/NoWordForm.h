#pragma once
// The window shown when a file has nothing left to ask: the forecast of the
// coming days, the reminder threshold and the choice between ending the file
// and random questions. It also keeps the tray reminder's autostart entry.
#include <QDialog>
#include <QString>
#include <functional>

#include "app/platform/AppServices.h"
#include "core/progress/forecast.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;
class QTextEdit;

namespace veltara::app {

class TNoWordForm : public QDialog {
    Q_OBJECT
public:
    explicit TNoWordForm(AppServices& services, QWidget* parent = nullptr);

    // Shows the window modally for the model; the model's popUp and threshold
    // carry the learner's choice back. Result 1 "終了", 2 "ランダム出題で続行".
    int run(NoWordsModel& model);

    // ~/.config/autostart/Veltara_tray.desktop (XDG_CONFIG_HOME honoured).
    static QString autostartEntryPath();
    // Writes the autostart entry that starts Veltara_tray from the program folder.
    static bool writeAutostartEntry(const QString& programFolder);
    // Whether the tray reminder program is there to be started at login.
    static bool trayProgramPresent(const QString& programFolder);
    // Whether another file keeps a reminder, so the entry must stay when this
    // file's box is unchecked. The study window answers it from the catalogue.
    void setOtherRemindersQuery(std::function<bool()> query) { otherReminders_ = std::move(query); }

protected:
    void done(int result) override;

private:
    void recompute();
    void showModel();
    void checkBoxClicked();

    AppServices& services_;
    NoWordsModel* model_ = nullptr;
    std::function<bool()> otherReminders_;
    QTextEdit* sRichEdit1;
    QGroupBox* sGroupBox1;
    QCheckBox* sCheckBox_popup;
    QSlider* sTrackBar1;
    QLabel* sLabel_min;
    QLabel* sLabel_max;
    QLabel* sLabel_next;
    QComboBox* sComboBox1;
    QPushButton* sButton_cancel;
    QPushButton* sButton_end;
};

}  // namespace veltara::app
