/*
 * Runs one design analysis on a QThread and reports back on this object's thread. Start makes a
 * fresh State that the worker lambda shares, and the worker writes progress, then the result or
 * the exception text into it. The worker's RunControl points at the cancel flag. When the thread
 * ends, Collect deletes it and emits finished or failed; the destructor instead sets cancel and
 * waits, without emitting anything.
 */
#include "analysis_run.h"

#include <QThread>

#include <atomic>
#include <exception>

namespace zerandi {

// Shared with the worker, which may still hold it after the run object is gone.
struct AnalysisRun::State {
    // Atomic because the GUI thread writes cancel and reads progress while the worker runs.
    std::atomic<bool> cancel{false};
    std::atomic<double> progress{0};
    // Written only by the worker; Collect reads it after waiting for the thread.
    std::shared_ptr<const analysis::DesignAnalysis> result;
    QString error;
};

bool IsResultOf(const analysis::DesignAnalysis& result, const AnalysisRequest& request) {
    return result.family == request.family && result.variant == request.variant && result.inputs == request.inputs &&
           result.options == request.options;
}

AnalysisRun::AnalysisRun(QObject* parent) : QObject(parent) {}

AnalysisRun::~AnalysisRun() {
    if (!thread_) return;
    state_->cancel = true;
    thread_->wait();
    delete thread_;
}

void AnalysisRun::Start(const AnalysisRequest& request) {
    // A non-null thread_ marks a run in progress.
    if (thread_) return;
    state_ = std::make_shared<State>();
    request_ = request;
    // The lambda holds its own shared_ptr, so State stays alive even if the run object is
    // destroyed first.
    thread_ = QThread::create([state = state_, request] {
        const auto& [family, variant, inputs, options] = request;
        analysis::RunControl control;
        control.cancel = &state->cancel;
        control.progress = [&state](double fraction) { state->progress = fraction; };
        try {
            state->result = std::make_shared<const analysis::DesignAnalysis>(
                analysis::AnalyseDesign(family, variant, inputs, options, control));
        } catch (const std::exception& e) {
            // A failure is recorded as the exception's text and reported through failed.
            state->error = QString::fromUtf8(e.what());
        }
    });
    // Collect runs on this object's thread, not the worker's.
    connect(thread_, &QThread::finished, this, &AnalysisRun::Collect);
    thread_->start();
}

void AnalysisRun::Cancel() {
    if (state_) state_->cancel = true;
}

bool AnalysisRun::RunningFor(const AnalysisRequest& request) const {
    // A cancelled run no longer counts as running for its request.
    return Running() && !state_->cancel && request_ == request;
}

double AnalysisRun::Progress() const { return state_ ? state_->progress.load() : 0; }

void AnalysisRun::Collect() {
    thread_->wait();
    delete thread_;
    thread_ = nullptr;
    // A local copy, because a slot on finished may call Start, which replaces state_.
    const std::shared_ptr<State> state = state_;
    if (state->result) emit finished(state->result);
    else emit failed(state->error);
}

}  // namespace zerandi
