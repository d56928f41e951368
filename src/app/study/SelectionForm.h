#pragma once
// The words of the current file at one mastery level, as a one-level tree;
// choosing an entry speaks the word. The list is filled a moment after the
// window shows, so its wait text is painted first.
#include <QDialog>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "app/platform/AppServices.h"

class QLabel;
class QPushButton;
class QTreeWidget;

#include "core/study/learning_panel.h"

namespace veltara::app {

using LevelListEntry = veltara::LevelListLine;  // (study/learning_panel.h)

class TSelectionForm : public QDialog {
    Q_OBJECT
public:
    explicit TSelectionForm(AppServices& services, QWidget* parent = nullptr);
    // Caption "習熟レベル n の単語" (" の熟語" for phrase files) and the entries;
    // shows nothing and returns false with the information box when there are none.
    bool PrepareLevelList(int level, bool phraseFile, std::vector<LevelListEntry> entries);
    // Speaks the chosen entry (SpeakTreeEntry: the text before its "（ ").
    void setSpeaker(std::function<void(const std::string&, int flagImage)> speaker) { speaker_ = std::move(speaker); }
    QTreeWidget* tree() const { return TntTreeView; }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void fill();

    AppServices& services_;
    std::vector<LevelListEntry> entries_;
    std::function<void(const std::string&, int)> speaker_;
    QTreeWidget* TntTreeView;
    QPushButton* sButton_close;
    QLabel* sLabel1;
    QTimer Timer1;
};

}  // namespace veltara::app
