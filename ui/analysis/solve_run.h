#pragma once

#include <QObject>

#include <memory>

#include "engine/design/target_solver.h"

class QThread;

namespace zerandi {

// Runs one design search on a worker thread, as AnalysisRun runs an
// analysis. The GUI thread reads the progress when it likes and hears of the
// end through finished, cancelled searches included (SolveOutcome::cancelled).
class SolveRun : public QObject {
    Q_OBJECT
public:
    explicit SolveRun(QObject* parent = nullptr);
    ~SolveRun() override;  // cancels a search that is still going and waits for it

    // Ignored while a search is going.
    void Start(const design::SolveRequest& request);
    void Cancel();
    bool Running() const { return thread_ != nullptr; }
    double Progress() const;  // 0..1

signals:
    void finished(std::shared_ptr<const design::SolveOutcome> outcome);

private:
    struct State;
    void Collect();

    std::shared_ptr<State> state_;
    QThread* thread_ = nullptr;
};

}  // namespace zerandi
