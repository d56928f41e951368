// The study window's learning panel (forgetting curve, related words, etymology tab, level list)
// and its sound, speech and character: the StudyView methods of those areas.
#include "app/study/MainForm.h"

#include <QAction>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QCollator>
#include <QTreeWidget>

#include "app/study/Artwork.h"
#include "app/study/ClickableLabel.h"
#include "app/study/StudyFonts.h"
#include "app/etymology/EtymologyLink.h"
#include "app/study/SelectionForm.h"
#include "app/speech/PronunciationPainter.h"
#include "core/progress/star_map.h"
#include "core/util/date_time.h"
#include "core/speech/speech_form.h"
#include "core/speech/speech_service.h"
#include "core/speech/sound_bank.h"
#include "core/speech/typing_sound_menu.h"
#include "core/progress/forecast.h"
#include "core/store/learning_file.h"
#include "core/study/question_rules.h"
#include "core/store/settings.h"
#include "core/userfile/user_word_file.h"
#include "core/userfile/spreadsheet_program.h"
#include "core/study/study_session.h"

namespace veltara::app {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// --- Learning panel -----------------------------------------------------------

void TMainForm::paintCurve(const ForgettingCurveModel& curve, bool withLines) {
    // When no skin of the current name is found, the curve is drawn with the "_A" suffix; the
    // pixmap currently in Image_FC1 is handed to Artwork::curvePicture together with the model and
    // the line switch.
    const SkinInfo* skin = Skins::find(skinName_);
    Image_FC->setPixmap(Artwork::curvePicture(curve, QLatin1String(skin ? skin->curveSuffix : "_A"), withLines,
                                              Image_FC1->pixmap()));
}

// The model is kept in lastPanel_ so that clearHoverHint can repaint the curve later; clearing
// hoverShown_ lets the next hover swap the picture again, and the stage-3 hint from an earlier
// hover is hidden.
void TMainForm::showLearningPanel(const LearningPanelModel& m) {
    lastPanel_ = m;
    hasPanel_ = true;
    hoverShown_ = false;
    sLabel_stage3_hint->hide();
    // Without a level picture only the image is hidden; the zodiac panel itself is still shown
    // below.
    if (m.levelPicture.empty()) {
        ImageZodiacM->clear();
        ImageZodiacM->hide();
    } else {
        ImageZodiacM->setPixmap(Artwork::picture(qs(m.levelPicture)));
        ImageZodiacM->show();
        sPanelZodiac->setToolTip(qs(m.levelHint));
        ImageZodiacM->setToolTip(qs(m.levelHint));
    }
    sPanelZodiac->show();
    // Phrase files use a 16 px font for the word, other files 20 px.
    sLabel_TabVoc_Voc->setFont(PixelFont(m.phraseFile ? 16 : 20));
    sLabel_TabVoc_Voc->setText(qs(m.wordText));
    sLabel_TabVoc_Voc->setToolTip(qs(m.wordHint));
    sLabel_TabVoc_Voc->adjustSize();
    sLabel_TabVoc_Memo->setText(qs(m.note));
    sLabel_TabVoc_Memo->adjustSize();
    // Phrase files put the note at a fixed top of 25; otherwise its bottom sits 2 px above the
    // word's bottom, e.g. word at y 10, height 30 and note height 14 give 10 + 30 - 14 - 2 = 24.
    // The note starts 28 px right of the word.
    const int memoTop = m.phraseFile ? 25 : sLabel_TabVoc_Voc->y() + sLabel_TabVoc_Voc->height() - sLabel_TabVoc_Memo->height() - 2;
    sLabel_TabVoc_Memo->move(sLabel_TabVoc_Voc->x() + sLabel_TabVoc_Voc->width() + 28, memoTop);
    paintCurve(m.curve, m.drawCurve);
}

void TMainForm::showHoverHint(const QPoint& pos) {
    // Nothing happens before a panel has been shown, once a hover picture already replaces the
    // curve, or while an answer is counting down.
    if (!hasPanel_ || hoverShown_ || session_->flags().answerPending) return;
    const SkinInfo* skin = Skins::find(skinName_);
    const CurveHover hover =
        CurveHoverAt(lastPanel_.level, lastPanel_.curve.stage, pos.x(), pos.y(), skin ? skin->curveSuffix : "_A");
    // The stage-3 hint only shows its label and leaves hoverShown_ unset, so later moves are still
    // examined.
    if (hover.stage3Hint) {
        sLabel_stage3_hint->show();
        return;
    }
    if (hover.picture.empty()) return;
    // Set here so that further moves keep this picture until clearHoverHint restores the curve.
    hoverShown_ = true;
    Image_FC->setPixmap(Artwork::picture(qs(hover.picture)));
}

void TMainForm::clearHoverHint() {
    // While an answer is pending the hover state is left as it is; otherwise the curve is
    // repainted from lastPanel_ only if a hover picture replaced it.
    if (session_ && session_->flags().answerPending) return;
    sLabel_stage3_hint->hide();
    if (hoverShown_ && hasPanel_) paintCurve(lastPanel_.curve, lastPanel_.drawCurve);
    hoverShown_ = false;
}

void TMainForm::fillRelatedTree() {
    TreeView_R->clear();
    const RelatedNode root = session_->relatedTree();
    // An empty root leaves the tree empty, and refreshActiveTab then tries again on its next call,
    // because it fills only an empty tree.
    if (root.text.empty()) return;
    // std::function lets the lambda call itself for the children; each item keeps its flag image
    // in column 0 under Qt::UserRole for the speech of the entry.
    std::function<void(QTreeWidgetItem*, const RelatedNode&)> add = [&](QTreeWidgetItem* parent, const RelatedNode& n) {
        auto* item = new QTreeWidgetItem(parent, {qs(n.text)});
        item->setData(0, Qt::UserRole, n.flagImage);
        for (const auto& c : n.children) add(item, c);
    };
    auto* top = new QTreeWidgetItem(TreeView_R, {qs(root.text)});
    top->setData(0, Qt::UserRole, root.flagImage);
    QFont bold = TreeView_R->font();
    bold.setBold(true);
    top->setFont(0, bold);
    for (const auto& c : root.children) add(top, c);
    // The categories keep their order; the words under them are sorted as a
    // Japanese desktop sorts text (letter case does not come first), whatever
    // the locale this process was started with.
    const QCollator collator{QLocale(QLocale::Japanese, QLocale::Japan)};
    // Only the children of each category are sorted; takeChildren moves each word with its own
    // subtree, and stable_sort keeps words that collate equal in their given order.
    for (int i = 0; i < top->childCount(); ++i) {
        QTreeWidgetItem* category = top->child(i);
        QList<QTreeWidgetItem*> words = category->takeChildren();
        std::stable_sort(words.begin(), words.end(), [&](QTreeWidgetItem* a, QTreeWidgetItem* b) {
            return collator.compare(a->text(0), b->text(0)) < 0;
        });
        category->addChildren(words);
    }
    TreeView_R->expandAll();
}

void TMainForm::refreshActiveTab(PanelTab tab) {
    if (!session_) return;
    switch (tab) {
        case PanelTab::ForgettingCurve:
            // The curve and related-words tabs are left untouched while the session is busy; the
            // related tree is built once and then kept until it is cleared.
            if (!session_->busy()) showLearningPanel(session_->learningPanel());
            break;
        case PanelTab::RelatedWords:
            if (!session_->busy() && TreeView_R->topLevelItemCount() == 0) fillRelatedTree();
            break;
        case PanelTab::Etymology: {
            const std::string code = session_->currentCode();
            // The etymology preview is English for the codes "TT" and "DT" and for user files, and
            // it is refreshed even while the session is busy.
            const bool english = code == "TT" || code == "DT" || session_->flags().userFile;
            etymology_->fillPreview(Image_etym, sLabel_space, sLabel_etym, english, session_->currentWord());
            break;
        }
    }
}

// --- Sound, speech, character -----------------------------------------------

void TMainForm::typingClick() {
    // The sound name comes from the setting's typing sound type together with the random source,
    // so the same type can give different clicks.
    services_.sound->playSound(TypingSoundName(session_->settings().TypingSoundType, *services_.random));
}

void TMainForm::reinitSound() { services_.sound->reinitSound(); }

void TMainForm::speak(const std::string& text) {
    // The speech service is used when there is one; otherwise the plain voice speaks the text.
    if (services_.speech)
        services_.speech->speak(text);
    else
        services_.voice->speak(text);
}

void TMainForm::speakWord(int word) {
    const WordTable& table = session_->wordTable();
    // A word number outside the table is ignored and nothing is spoken.
    if (!WordTable::InRange(word)) return;
    // The speech service turns the stored word into its speech form itself;
    // given the form, it would apply it a second time.
    if (services_.speech)
        services_.speech->speakWord(table[word].Word);
    else
        services_.voice->speak(SpeechForm(table[word].Word, session_->currentCode()));
}

void TMainForm::speakTreeEntry(const std::string& entryText, int flagImage) {
    // Spoken after a pause of 222 ms on the window's ticks; a newer choice
    // replaces one still waiting.
    treeSpeech_ = {entryText, flagImage, 222};
}

void TMainForm::runTreeSpeech(int ms) {
    if (treeSpeech_.waitMs < 0) return;
    // Each tick takes its milliseconds off the wait: from 222 on 13 ms ticks, 17 ticks leave 1 ms
    // and the 18th reaches -12, so the entry is spoken then.
    treeSpeech_.waitMs -= ms;
    if (treeSpeech_.waitMs > 0) return;
    // Reset before speaking so the entry is spoken once; without a speech service or a session the
    // waiting entry is dropped.
    treeSpeech_.waitMs = -1;
    if (!services_.speech || !session_) return;
    services_.speech->setSettings(&session_->settings());
    services_.speech->speakTreeEntry(treeSpeech_.text, treeSpeech_.flagImage);
}

void TMainForm::selectVoice() {
    // Without a speech service this does nothing; the settings and the current file code are set
    // before the voice is chosen.
    if (!services_.speech) return;
    services_.speech->setSettings(&session_->settings());
    services_.speech->setCurrentFile(session_->currentCode());
    services_.speech->selectVoice();
}

void TMainForm::characterCue(CharacterCue cue) {
    // Marked before the speech service check, so the quit sequence is known even when no character
    // can be shown.
    if (cue == CharacterCue::Farewell) quitSequence_ = true;
    SpeechService* sp = services_.speech;
    if (!sp) return;
    sp->setSettings(&session_->settings());
    // While a file starts, waits for its first key or counts down an answer,
    // new animations queue behind the running one (the greeting plays out).
    const StudyFlags& f = session_->flags();
    sp->setQueueAnimations(f.opening || f.waitingForStart || f.answerPending);
    switch (cue) {
        case CharacterCue::FileOpened: sp->showCharacter(); break;
        case CharacterCue::QuestionShown: sp->questionShown(); break;
        case CharacterCue::HalfTime: sp->halfTime(session_->settings().speakOnQuestion()); break;
        case CharacterCue::ReactRight: sp->reactToAnswer(true); break;
        case CharacterCue::ReactWrong: sp->reactToAnswer(false); break;
        case CharacterCue::FileEnded: sp->fileEnded(); break;
        case CharacterCue::Farewell: {
            // A character that is not shown is unloaded at once; farewellRunning_ stays false, so
            // the program can end without waiting.
            if (sp->state() != SpeechService::State::Shown) {
                sp->unloadCharacter();
                break;
            }
            // The farewell runs on timers; the program ends when it is over.
            const FarewellPlan plan = sp->beginFarewell(services_.clock->now().hour);
            // While this is true endIfFinished holds back the end; the timers take this as their
            // context, so they do not fire once the window is gone.
            farewellRunning_ = true;
            QTimer::singleShot(plan.firstWaitMs, this, [this, sp, plan] {
                sp->farewellGesture();
                QTimer::singleShot(plan.secondWaitMs, this, [this, sp] {
                    sp->unloadCharacter();
                    farewellRunning_ = false;
                    endIfFinished();
                });
            });
            break;
        }
    }
}

void TMainForm::programEnded() {
    // The program ends now, or when the farewell's timers have run.
    endIfFinished();
}

void TMainForm::chooseTypingSound(int type) {
    // The session returns the type it actually chose, and that type is the one checked in the
    // menu.
    if (session_) checkTypingSound(session_->chooseTypingSound(type));
}

void TMainForm::checkTypingSound(int type) {
    // The menu action is found by the name "smTyping" plus the type; when there is none, no check
    // mark changes.
    if (QAction* a = menuAction(QStringLiteral("smTyping%1").arg(type))) a->setChecked(true);
}

void TMainForm::openLevelList() {
    // The list opens only with a session that is not busy, a panel already shown and a current
    // word inside the table.
    if (!session_ || session_->busy() || !hasPanel_) return;
    const int word = session_->currentWord();
    const WordTable& table = session_->wordTable();
    if (!WordTable::InRange(word)) return;
    showLevelList(table[word].Level);
}

void TMainForm::showLevelList(int level) {
    showLevelList(session_->wordTable(), session_->currentCode(), level);
}

void TMainForm::showLevelList(const WordTable& table, const std::string& code, int level) {
    // Both the user-file check and the flag image come from the slot of the file code; the dialog
    // opens only when PrepareLevelList accepts the entries.
    const bool userFile = IsUserSlot(CodeToSlot(code));
    std::vector<LevelListEntry> entries = LevelListLines(table, level, userFile, FlagImageIndex(CodeToSlot(code)));
    if (selectionForm_->PrepareLevelList(level, IsPhraseFile(code), std::move(entries))) selectionForm_->exec();
}

}  // namespace veltara::app
