#pragma once
// The results notice shown when a learning file opens and some words reached a
// stage verdict: who passed to stage 3, who starts again, who lapsed.
#include <QDialog>

#include "app/platform/AppServices.h"
#include "core/study/stage_verdicts.h"

class QLabel;
class QPushButton;
class QTreeWidget;

namespace veltara::app {

class TNoticeForm : public QDialog {
    Q_OBJECT
public:
    explicit TNoticeForm(AppServices& services, QWidget* parent = nullptr);
    // Fills the three lists (done before showing).
    void setLists(const VerdictLists& lists);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    AppServices& services_;
    QTreeWidget* TreeView_Stage2OK;
    QTreeWidget* TreeView_StageNG;
    QTreeWidget* TreeView_Limbo;
    QPushButton* sButton_close;
};

}  // namespace veltara::app
