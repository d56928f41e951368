/*
 * Shows a fixed-layout modal dialog with a forecast list, a reminder checkbox and a 5–30 question
 * threshold slider, and returns whether the learner ends the file or continues with random
 * questions. run binds a NoWordsModel for one exec. Slider and checkbox edits write into that
 * model, recompute refreshes it from the clock, and showModel pushes its caption, next label and
 * popUp state back into the widgets. done copies the final widget values into the model and then
 * writes or removes the tray autostart entry before closing with 1 or 2.
 */
#include "app/study/NoWordForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <algorithm>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QSlider>
#include <QStandardPaths>
#include <QTextEdit>
#include <QToolTip>

#include "core/tray/autostart_entry.h"

namespace veltara::app {

namespace {

// Each run and every list choice resets the combo's edit text to this, so the box reads as a
// heading over its dropdown list rather than showing a selection.
const QString kComboText = QStringLiteral(" 今後の出題発生状況");

}  // namespace

TNoWordForm::TNoWordForm(AppServices& services, QWidget* parent) : QDialog(parent), services_(services) {
    setObjectName(QStringLiteral("NoWordForm"));
    setFixedSize(716, 478);

    sRichEdit1 = new QTextEdit(this);
    sRichEdit1->setObjectName(QStringLiteral("sRichEdit1"));
    sRichEdit1->setGeometry(16, 14, 684, 196);
    sRichEdit1->setReadOnly(true);
    sRichEdit1->setFocusPolicy(Qt::NoFocus);
    sRichEdit1->setHtml(QStringLiteral(
        "<p style='font-size:15px; font-weight:bold; margin-bottom:10px'>☆ 忘却曲線にもとづいて出題すべき語がありませんので、終了します</p>"
        "<p style='font-size:13px; line-height:150%'>このウインドウが表示されているということは、すべての語が Stage 2 に達していることを意味します。<br>"
        "今後は各語の出題頻度がどんどん低くなりますので、Veltara を毎日起動する必要はありません。<br>"
        "これからは語彙力を実践的なものに変換していく作業が大切です。<br>"
        "単語や熟語の意味を単純に記憶しているだけでは、本当の語彙力を獲得したとは言えません。<br>"
        "Veltara で記憶を維持しつつ、多読や多聴をこなしていきましょう！</p>"));

    sGroupBox1 = new QGroupBox(this);
    sGroupBox1->setObjectName(QStringLiteral("sGroupBox1"));
    sGroupBox1->setGeometry(16, 220, 684, 120);
    // Focus rests on the group box rather than on a button; run and the combo handler hand focus
    // back here.
    sGroupBox1->setFocusPolicy(Qt::StrongFocus);
    sCheckBox_popup = new QCheckBox(
        QStringLiteral("出題可能な語が一定数に達したら、ログイン時にポップアップで知らせる"), sGroupBox1);
    sCheckBox_popup->setObjectName(QStringLiteral("sCheckBox_popup"));
    sCheckBox_popup->setGeometry(12, 10, 660, 24);
    sTrackBar1 = new QSlider(Qt::Horizontal, sGroupBox1);
    sTrackBar1->setObjectName(QStringLiteral("sTrackBar1"));
    sTrackBar1->setGeometry(70, 48, 360, 28);
    // run clamps the model's threshold into this same range, so a stored 3 shows as 5 and a stored
    // 40 as 30.
    sTrackBar1->setRange(5, 30);
    sTrackBar1->setTickPosition(QSlider::TicksBelow);
    sTrackBar1->setTickInterval(5);
    sLabel_min = new QLabel(QStringLiteral("5 問"), sGroupBox1);
    sLabel_min->setObjectName(QStringLiteral("sLabel_min"));
    sLabel_min->setGeometry(24, 52, 44, 20);
    sLabel_max = new QLabel(QStringLiteral("30 問"), sGroupBox1);
    sLabel_max->setObjectName(QStringLiteral("sLabel_max"));
    sLabel_max->setGeometry(440, 52, 50, 20);
    sLabel_next = new QLabel(sGroupBox1);
    sLabel_next->setObjectName(QStringLiteral("sLabel_next"));
    sLabel_next->setGeometry(510, 50, 170, 24);
    QFont nf = sLabel_next->font();
    nf.setPixelSize(15);
    nf.setBold(true);
    sLabel_next->setFont(nf);

    sComboBox1 = new QComboBox(this);
    sComboBox1->setObjectName(QStringLiteral("sComboBox1"));
    sComboBox1->setGeometry(16, 356, 300, 28);
    sComboBox1->setEditable(true);
    // Editable with a read-only line edit, so custom text can stand in the box while list items
    // stay pickable but nothing can be typed.
    sComboBox1->lineEdit()->setReadOnly(true);
    sComboBox1->setEditText(kComboText);

    sButton_cancel = new QPushButton(QStringLiteral("ランダム出題で続行"), this);
    sButton_cancel->setObjectName(QStringLiteral("sButton_cancel"));
    sButton_cancel->setGeometry(368, 428, 190, 34);
    sButton_cancel->setToolTip(QStringLiteral(
        "忘却曲線に基づく出題がない場合に、無作為に語を選んで出題します。これは非効率的な学習方法なのでお勧めしません。　※学習記録にも反映されません"));
    sButton_end = new QPushButton(QStringLiteral("終了"), this);
    sButton_end->setObjectName(QStringLiteral("sButton_end"));
    sButton_end->setGeometry(572, 428, 128, 34);

    connect(sButton_cancel, &QPushButton::clicked, this, [this] { done(2); });
    connect(sButton_end, &QPushButton::clicked, this, [this] { done(1); });
    connect(sCheckBox_popup, &QCheckBox::clicked, this, &TNoWordForm::checkBoxClicked);
    // The model changes only when the value differs. In run, setValue with an unchanged threshold
    // triggers nothing, but a stored 3 clamped to 5 writes 5 back and recomputes. With no model
    // bound, only the tooltip updates.
    connect(sTrackBar1, &QSlider::valueChanged, this, [this](int v) {
        sTrackBar1->setToolTip(QString::number(v));
        if (model_ && model_->threshold != v) {
            model_->threshold = v;
            recompute();
        }
    });
    connect(sComboBox1, qOverload<int>(&QComboBox::activated), this, [this](int) {
        sComboBox1->setEditText(kComboText);
        sGroupBox1->setFocus();
    });
}

int TNoWordForm::run(NoWordsModel& model) {
    model_ = &model;
    if (sComboBox1->count() == 0) {
        // Filled once per run: later showings keep the first forecast list.
        for (const auto& item : model.items) sComboBox1->addItem(QString::fromStdString(item));
    }
    sComboBox1->setEditText(kComboText);
    sTrackBar1->setValue(std::clamp(model.threshold, 5, 30));
    showModel();
    // Centres by subtracting this dialog's rect centre from the parent's geometry centre.
    if (parentWidget()) move(parentWidget()->geometry().center() - rect().center());
    sGroupBox1->setFocus();
    const int result = exec();
    // Cleared after exec so slider or checkbox signals arriving later cannot write into a model
    // the caller may already have discarded.
    model_ = nullptr;
    return result;
}

void TNoWordForm::recompute() {
    if (!model_) return;
    // UpdateNoWordsModel recalculates the model for the current time and threshold, then the
    // widgets are refreshed from it.
    UpdateNoWordsModel(*model_, services_.clock->now());
    showModel();
}

void TNoWordForm::showModel() {
    // Callers must have model_ set. Unchecking pop-up hides the next label and greys the slider
    // and its end labels.
    const NoWordsModel& m = *model_;
    setWindowTitle(QString::fromStdString(m.caption));
    sLabel_next->setText(QString::fromStdString(m.nextLabel));
    sCheckBox_popup->setChecked(m.popUp);
    sLabel_next->setVisible(m.popUp);
    sTrackBar1->setEnabled(m.popUp);
    sLabel_min->setEnabled(m.popUp);
    sLabel_max->setEnabled(m.popUp);
}

void TNoWordForm::checkBoxClicked() {
    if (!model_) return;
    // showModel re-applies setChecked with the same value, so the click only changes which
    // controls are enabled.
    model_->popUp = sCheckBox_popup->isChecked();
    showModel();
}

QString TNoWordForm::autostartEntryPath() {
    // The entry path is the generic config location plus autostart/Veltara_tray.desktop.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart/Veltara_tray.desktop");
}

bool TNoWordForm::trayProgramPresent(const QString& programFolder) {
    const QFileInfo tray(QDir(programFolder).absoluteFilePath(QStringLiteral("Veltara_tray")));
    // Both checks are needed: a folder of that name or a file without the execute bit does not
    // count.
    return tray.isFile() && tray.isExecutable();
}

bool TNoWordForm::writeAutostartEntry(const QString& programFolder) {
    const QString path = autostartEntryPath();
    // The autostart folder is created first; if that fails nothing is written and false is
    // returned.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    // QSaveFile writes a temporary file and commit replaces the entry in one step, so a failed
    // write leaves any older entry intact and returns false.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    const std::string text = TrayAutostartEntry(QDir(programFolder).absolutePath().toStdString());
    f.write(text.data(), qint64(text.size()));
    return f.commit();
}

// Every close path comes through here, including Esc and the close box, which arrive with result 0
// and leave as 1.
void TNoWordForm::done(int result) {
    if (model_) {
        model_->threshold = sTrackBar1->value();
        model_->popUp = sCheckBox_popup->isChecked();
        // Three outcomes: pop-up on without the tray program only warns; pop-up on with it writes
        // the entry and shows an error box on failure; pop-up off removes the entry unless the
        // other-reminders query says another file still needs it. No query set counts as no other
        // reminders.
        if (model_->popUp && !trayProgramPresent(services_.programFolder)) {
            // A login entry for a program that is not there would only fail at
            // every login; the reminder date is still saved for when it comes.
            qWarning("Veltara: no Veltara_tray in the program folder; no reminder entry written");
        } else if (model_->popUp) {
            if (!writeAutostartEntry(services_.programFolder))
                services_.dialogs->error("【 エラー】　ショートカットの作成に失敗しました");
        } else if (!(otherReminders_ && otherReminders_())) {
            QFile::remove(autostartEntryPath());
        }
    }
    // Esc and the close box count as "終了".
    QDialog::done(result == 2 ? 2 : 1);
}

}  // namespace veltara::app
