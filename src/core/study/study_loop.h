#pragma once
// The study loop: it owns the file run and the question round, moves the
// phase (enter() is the only place that does) and carries out what DecideKey
// says a key does, the ticks and the commands. StudySession is its face to
// the windows.
#include "core/study/file_run.h"
#include "core/study/question_round.h"
#include "core/study/study_context.h"
#include "core/study/study_key.h"
#include "core/study/study_session.h"

namespace veltara {

class StudyLoop {
public:
    explicit StudyLoop(const StudyEnvironment& e);
    StudyLoop(const StudyLoop&) = delete;
    StudyLoop& operator=(const StudyLoop&) = delete;

    void start();
    bool key(const StudyKey& k);
    void tick(int ms);
    void endFile() { endFileCommand(false); }
    void quitAll();
    void windowClosed();
    void exitWithoutSaving();
    void resetRecords();

    StudyPhase phase() const { return ctx.phase; }
    StudyFlags flags() const;

    StudyContext ctx;
    FileRun run;
    QuestionRound round;

private:
    void enter(StudyPhase phase) { ctx.phase = phase; }
    void requestQuit();
    bool openNextFile();
    void closeFile(bool save);
    void exitProgram();
    void requestNextQuestion();
    void questionStep(bool firstOfFile);
    void answerGiven();
    void finishQuestion();
    void endOfNorm();
    void endFileCommand(bool force);
    void escape();
};

}  // namespace veltara
