#pragma once

#include <QObject>
#include <QString>

#include <memory>

#include "engine/analysis/design_analysis.h"

class QThread;

namespace zerandi {

// What an analysis is run for: a variant with its inputs and settings.
struct AnalysisRequest {
    int family = 0;
    int variant = 0;
    DesignInputs inputs;
    analysis::AnalysisOptions options;

    bool operator==(const AnalysisRequest&) const = default;
};

// Whether the result is the analysis of exactly this request.
bool IsResultOf(const analysis::DesignAnalysis& result, const AnalysisRequest& request);

// Runs one analysis on a worker thread. The GUI thread reads the progress
// when it likes and hears of the end through finished or failed.
class AnalysisRun : public QObject {
    Q_OBJECT
public:
    explicit AnalysisRun(QObject* parent = nullptr);
    ~AnalysisRun() override;  // stops a run that is still going and waits for it

    // Ignored while a run is going.
    void Start(const AnalysisRequest& request);
    void Cancel();
    bool Running() const { return thread_ != nullptr; }
    // Whether a run is going for exactly this request (and not cancelled).
    bool RunningFor(const AnalysisRequest& request) const;
    double Progress() const;  // 0..1

signals:
    void finished(std::shared_ptr<const analysis::DesignAnalysis> result);
    void failed(const QString& message);

private:
    struct State;
    void Collect();

    std::shared_ptr<State> state_;
    AnalysisRequest request_;  // of the run going on
    QThread* thread_ = nullptr;
};

}  // namespace zerandi
