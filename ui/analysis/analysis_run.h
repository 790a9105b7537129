#pragma once

#include <QObject>
#include <QString>

#include <memory>

#include "engine/analysis/design_analysis.h"

class QThread;

namespace zerandi {

// Runs one analysis on a worker thread. The GUI thread reads the progress
// when it likes and hears of the end through finished or failed.
class AnalysisRun : public QObject {
    Q_OBJECT
public:
    explicit AnalysisRun(QObject* parent = nullptr);
    ~AnalysisRun() override;  // stops a run that is still going and waits for it

    // Ignored while a run is going.
    void Start(int family, int variant, const DesignInputs& inputs, const analysis::AnalysisOptions& options);
    void Cancel();
    bool Running() const { return thread_ != nullptr; }
    double Progress() const;  // 0..1

signals:
    void finished(std::shared_ptr<const analysis::DesignAnalysis> result);
    void failed(const QString& message);

private:
    struct State;
    void Collect();

    std::shared_ptr<State> state_;
    QThread* thread_ = nullptr;
};

}  // namespace zerandi
