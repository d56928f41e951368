#pragma once
// " Preferences": the per-file settings that shape the study, on four pages
// ("全般", "出題システム", "ノルマ", "音声"). The mappings and what OK changes
// are the core's (preference_rules.h); this window fills its controls, hands
// them over on OK and carries out what that asks for.
#include <QComboBox>
#include <QDialog>
#include <QUrl>
#include <functional>
#include <string>
#include <vector>

#include "app/platform/AppServices.h"
#include "core/preferences/preference_rules.h"
#include "core/speech/engine_list.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QRadioButton;
class QSlider;
class QTabWidget;
class QToolButton;

namespace veltara {
struct TUD;
}

namespace veltara::app {

// A combo box that says when its list opens and closes (the engine boxes
// fill their lists only when opened).
class DropDownComboBox final : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void showPopup() override;
    void hidePopup() override;
signals:
    void droppedDown();
    void closedUp();
};

class TPreferencesForm final : public QDialog {
    Q_OBJECT
public:
    explicit TPreferencesForm(AppServices& services, QWidget* parent = nullptr);

    // What the window needs from the study window.
    struct Context {
        TUD* settings = nullptr;
        std::string code;                                  // learning-file code
        std::function<QPoint()> studyWindowTopLeft;       // x = left, y = top
        std::function<void(int newNorm)> changeNorm;      // the remaining norm follows
        std::function<void()> clearAskedAgain;
        std::function<void()> settingsChanged;            // norm display, top-right picture
        std::function<void()> saveSettings;
        std::function<void()> restoreDefaults;            // the defaults of a file's settings
        std::function<void()> centreStudyWindow;
    };
    void setContext(Context context);

    // Replaceable for tests and other machines.
    void setInventory(std::function<VoiceInventory()> inventory) { inventory_ = std::move(inventory); }
    void setComponentsPresent(std::function<bool(int fileNumber)> check) { componentsPresent_ = std::move(check); }
    void setUrlOpener(std::function<void(const QUrl&)> open) { openUrl_ = std::move(open); }
    // Runs the installation window for packages (the real one opens
    // TDownloadAgentForm with the command).
    void setPackageInstaller(std::function<void(const std::vector<std::string>& packages)> install) {
        installPackages_ = std::move(install);
    }

    // sComboBox_TTSDropDown / ...CloseUp and the download box's pair.
    void sComboBox_TTSDropDown();
    void sComboBox_TTSCloseUp(int index);
    void sComboBox_TTS_downloadDropDown();
    void sComboBox_TTS_downloadCloseUp(int index);
    void sSpeedButton_OKClick();
    void sSpeedButton_defClick();
    void openHelpLink();

protected:
    void showEvent(QShowEvent*) override;
    void closeEvent(QCloseEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    void FormActivate();
    void fillControls();
    PreferencesChoice choice() const;
    void speechRadioClicked(QRadioButton* button);
    int fileNumber() const;

    AppServices& services_;
    Context context_;
    std::function<VoiceInventory()> inventory_;
    std::function<bool(int)> componentsPresent_;
    std::function<void(const QUrl&)> openUrl_;
    std::function<void(const std::vector<std::string>&)> installPackages_;
    std::vector<EngineMode> engineModes_;
    std::vector<VoicePackageEntry> packageOffers_;
    std::string engineHint_;  // the chosen mode while the box holds one

    QTabWidget* sPageControl1;
    QSlider* sTrackBar_Speed;
    QSlider* sTrackBar_Wait;
    QRadioButton* sRadioButton_EJ;
    QRadioButton* sRadioButton_JE;
    QRadioButton* sRadioButton_R_n;
    QRadioButton* sRadioButton_R_P;
    QRadioButton* sRadioButton_R_G;
    QCheckBox* sCheckBox_QRT;
    QSlider* sTrackBar_CaG;
    QRadioButton* sRadioButton_LV6;
    QRadioButton* sRadioButton_LV2;
    QRadioButton* sRadioButton_LV1;
    QRadioButton* sRadioButton_GlimpseYes;
    QRadioButton* sRadioButton_GlimpseNo;
    QSlider* sTrackBar_norm;
    QPlainTextEdit* sMemo_norm;
    QRadioButton* sRadioButton_PRO0;
    QRadioButton* sRadioButton_PRO1;
    QRadioButton* sRadioButton_PRO2;
    QCheckBox* sCheckBox_PRO1;
    QCheckBox* sCheckBox_PRO2;
    QCheckBox* sCheckBox_IdleBan;
    DropDownComboBox* sComboBox_TTS;
    DropDownComboBox* sComboBox_TTS_download;
    QSlider* sTrackBar_SoundVol;
    QSlider* sTrackBar_TypingVol;
    QLabel* sLabel_help;
    QGroupBox* sGroupBox_TypingSound;
    QToolButton* sSpeedButton_OK;
    QToolButton* sSpeedButton_def;
};

}  // namespace veltara::app
