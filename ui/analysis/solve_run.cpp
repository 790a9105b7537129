/*
 * Runs a design search on a QThread, sharing a State that holds the cancel flag, the progress
 * fraction and the outcome between the worker lambda and this GUI-thread object. Start creates and
 * starts the thread. When the thread finishes, Collect joins and deletes it on the GUI thread and
 * emits finished with the outcome.
 */
#include "solve_run.h"

#include <QThread>

#include <atomic>

namespace zerandi {

// Shared with the worker, which may still hold it after the run object is gone.
struct SolveRun::State {
    std::atomic<bool> cancel{false};
    std::atomic<double> progress{0};
    std::shared_ptr<const design::SolveOutcome> outcome;
};

SolveRun::SolveRun(QObject* parent) : QObject(parent) {}

SolveRun::~SolveRun() {
    if (!thread_) return;
    state_->cancel = true;
    thread_->wait();
    delete thread_;
}

void SolveRun::Start(const design::SolveRequest& request) {
    if (thread_) return;
    state_ = std::make_shared<State>();
    thread_ = QThread::create([state = state_, request] {
        analysis::RunControl control;
        control.cancel = &state->cancel;
        // The callback captures the lambda's own copy of state by reference, which stays alive for
        // as long as Solve can call it.
        control.progress = [&state](double fraction) { state->progress = fraction; };
        state->outcome = std::make_shared<const design::SolveOutcome>(design::Solve(request, control));
    });
    connect(thread_, &QThread::finished, this, &SolveRun::Collect);
    thread_->start();
}

void SolveRun::Cancel() {
    if (state_) state_->cancel = true;
}

double SolveRun::Progress() const { return state_ ? state_->progress.load() : 0; }

void SolveRun::Collect() {
    // The thread has already finished, so wait returns at once; clearing thread_ before the emit
    // makes Running false for listeners.
    thread_->wait();
    delete thread_;
    thread_ = nullptr;
    emit finished(state_->outcome);
}

}  // namespace zerandi
