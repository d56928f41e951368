#pragma once
// "Veltara について": the essay on the forgetting curve and the three stages,
// twelve footnote buttons whose text appears while the mouse is on them, and
// three buttons that show diagrams of the forgetting curve drawn with the
// learning panel's own geometry.
#include "app/help/InfoDialog.h"

class QLabel;
class QPushButton;
class QTextEdit;

namespace veltara::app {

class TAboutVeltaraForm final : public InfoDialog {
    Q_OBJECT
public:
    TAboutVeltaraForm(QWidget* owner, SoundOutput* sound);

    QPushButton* footnoteButton(int n) const { return footnoteButtons_[n - 1]; }  // 1..12
    QPushButton* diagramButton(int n) const { return diagramButtons_[n - 1]; }    // 1..3
    QLabel* footnoteLabel() const { return sLabel1; }
    QLabel* diagram(int n) const { return diagrams_[n - 1]; }                      // 1..3
    // Shows footnote n (1..12) or diagram n (1..3), as the mouse does.
    void showFootnote(int n);
    void showDiagram(int n);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTextEdit* sRichEdit1;
    QLabel* sLabel1;
    QLabel* diagrams_[3] = {};
    QPushButton* footnoteButtons_[12] = {};
    QPushButton* diagramButtons_[3] = {};
    QPushButton* closeButton_;
};

}  // namespace veltara::app
