#pragma once

#include <QObject>
#include <QString>

#include <map>
#include <utility>
#include <vector>

#include "engine/analysis/design_analysis.h"
#include "engine/design_inputs.h"

namespace zerandi {

// The open design: its variant, its inputs as typed, each variant's settings,
// the file it was read from or saved to and whether it changed since. Every
// window reads and writes the design through the session and hears of each
// change from it.
class DesignSession : public QObject {
    Q_OBJECT
public:
    explicit DesignSession(QObject* parent = nullptr);

    int Family() const { return family_; }
    int Variant() const { return variant_; }
    const DesignInputs& Inputs() const { return inputs_; }

    // The variant the design is of; its settings are those last used for it
    // in this session, or the defaults.
    void SetVariant(int family, int variant);
    void SetInput(NumField field, double value);
    void SetUnit(UnitField field, int index);
    // Copies the value and unit of the listed resistors that the variant
    // shows from `from`, only while the design is still of (family, variant);
    // false, changing nothing, when it is not.
    bool WriteResistors(int family, int variant, const DesignInputs& from, const std::vector<int>& resistors);
    // Puts the design back on a variant with the given inputs, as a proposal
    // made for it needs; settings stay as they are.
    void ReturnTo(int family, int variant, const DesignInputs& inputs);

    // The analysis settings of the current variant.
    analysis::AnalysisOptions AnalysisSettings() const;
    void SetAnalysisSettings(const analysis::AnalysisOptions& options);

    // The design as it stands needs no saving (after start-up and after a save).
    void MarkUnmodified();

    QString FilePath() const { return filePath_; }
    bool Modified() const { return modified_; }
    // The file name for the window title: "psu-ovp.zerandi"; empty without a file.
    QString FileName() const;

signals:
    // The variant changed: every view shows the new one (the main window lays
    // out its inputs only when another window made the change).
    void variantChanged();
    void inputsChanged();
    void analysisSettingsChanged();
    // The design was replaced or put on another variant and inputs by some
    // other window than the main window: the main window shows it afresh.
    void designReplaced();
    // The file or the modified mark changed.
    void fileStateChanged();

private:
    using VariantKey = std::pair<int, int>;
    void Touch();

    int family_ = 0;
    int variant_ = 0;
    DesignInputs inputs_;
    std::map<VariantKey, analysis::AnalysisOptions> analysisSettings_;
    QString filePath_;
    bool modified_ = false;
};

}  // namespace zerandi
