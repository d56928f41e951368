#pragma once
// The help window of the "情報" menu: one window, five topics. The caller
// writes the topic key ("Operation", "TokushuTyping", "JukugoTyping", "FAQ",
// "Words") into the title label; on showing, the window puts the topic's title
// there and shows the matching text box.
#include <QHash>

#include "app/help/InfoDialog.h"
#include "core/info/help_texts.h"

class QFrame;
class QLabel;
class QPushButton;
class QTextEdit;

namespace veltara::app {

class TInfoForm final : public InfoDialog {
    Q_OBJECT
public:
    TInfoForm(QWidget* owner, SoundOutput* sound);

    // Prepares the topic: key into the title label; for "Words" the page of the
    // open file's kind (code) with its counts. Then exec() or show().
    void setTopic(const QString& key, const std::string& code = {}, const WordsFacts& facts = {});

    QLabel* titleLabel() const { return sLabel_title; }
    // The text box on show, or null (a "Words" page for a user file).
    QTextEdit* shownTextBox() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTextEdit* makeBox(const char* name, const QSize& size, const std::string& text, bool vertical);
    void closeByOk();

    QFrame* sPanel_InfoFrame;
    QFrame* sPanel_Info;
    QLabel* sLabel_title;
    QPushButton* sButton_OK;
    QHash<QString, QTextEdit*> boxes_;
    QString wordsPage_;
};

}  // namespace veltara::app
