#pragma once
// What the parts of the study loop share: the environment the loop runs in,
// where it stands (its phase) and whether one of its modal windows is open.
//
// The loop has three parts: the file run (file_run.h: the queue's files opened,
// loaded, saved and closed one after another), the question round
// (question_round.h: one question prepared, revealed, timed and judged) and
// the loop (study_loop.h), which owns both, carries out keys and ticks and is
// the only one that moves the phase; StudySession is its face to the windows.
#include "core/study/study_environment.h"
#include "core/study/study_phase.h"

namespace veltara {

struct StudyContext {
    explicit StudyContext(const StudyEnvironment& e)
        : env(e), clock(*e.clock), random(*e.random), dialogs(*e.dialogs), sound(*e.sound), view(*e.view) {}
    StudyEnvironment env;
    Clock& clock;
    Random& random;
    Dialogs& dialogs;
    SoundOutput& sound;
    StudyView& view;
    // Where the loop stands; only StudyLoop changes it.
    StudyPhase phase = StudyPhase::Opening;
    // Modal windows of the loop open now: keys and ticks wait while any is.
    int modalDepth = 0;

    // The run is ending or has ended.
    bool quitting() const { return phase == StudyPhase::Quitting || phase == StudyPhase::Finished; }
};

// Counts a modal window of the loop as open for as long as it lives.
class ModalGuard {
public:
    explicit ModalGuard(StudyContext& c) : depth_(c.modalDepth) { ++depth_; }
    ~ModalGuard() { --depth_; }
    ModalGuard(const ModalGuard&) = delete;
    ModalGuard& operator=(const ModalGuard&) = delete;

private:
    int& depth_;
};

}  // namespace veltara
