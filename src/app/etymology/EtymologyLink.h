#pragma once
// What the study window needs of the etymology window: it owns the one
// TEtymologyForm of the run, opens it for the current word (Space or a click
// on the preview), fills the learning panel's preview, and reports the
// window's place and chart type for FormPosition.dat.
#include <QObject>
#include <QRect>

#include <functional>
#include <string>

#include "app/etymology/EtymologyForm.h"
#include "core/store/settings.h"

class QLabel;
class QWidget;

namespace veltara::app {

class EtymologyLink : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        std::function<std::string(int)> wordOf;    // Word text of a word of the current file
        std::function<int()> currentWord;          // the word the panel shows, 0 for none
        std::function<int()> dayCount;             // days since the learning start, plus 1
        std::function<void()> placesChanged;       // position or chart type moved
        std::function<void(int)> versionLoaded;    // the data's version (catalogue)
    };
    EtymologyLink(QWidget* studyWindow, TEtymologyForm::Context context, Hooks hooks);

    TEtymologyForm* form() const { return form_; }
    void restore(const FormPositions& saved, const QRect& studyWindow);
    // Opens the chart of a word of the current file and gives it the focus.
    void open(int word);
    // The learning panel's etymology tab: the chart's top-left part for English
    // word files, the note for the others. A click on the preview opens the chart.
    void fillPreview(QLabel* image, QLabel* spaceHint, QLabel* note, bool englishWordFile, int word);
    // Every new question draws afresh.
    void invalidate() { form_->invalidate(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* studyWindow_;
    Hooks hooks_;
    TEtymologyForm* form_;
    QLabel* preview_ = nullptr;
};

}  // namespace veltara::app
