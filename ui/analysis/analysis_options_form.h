#pragma once

#include <QWidget>

#include "engine/analysis/design_analysis.h"

class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QGroupBox;
class QSpinBox;

namespace zerandi {

// The settings of an analysis run: samples, seed, distribution, spreads, and
// the thermistor and fan-curve settings of the families that use them.
class AnalysisOptionsForm : public QWidget {
    Q_OBJECT
public:
    explicit AnalysisOptionsForm(QWidget* parent = nullptr);

    analysis::AnalysisOptions options() const;
    // Shows the thermistor and fan-curve groups, and the VBE and VD1 spreads,
    // only for the variants that read them.
    void ShowDesign(int family, int variant);

    QSpinBox* samples() const { return samples_; }
    QSpinBox* seed() const { return seed_; }
    QComboBox* distribution() const { return distribution_; }
    QDoubleSpinBox* field(const char* name) const;  // by the names of the option table

private:
    QSpinBox* samples_ = nullptr;
    QSpinBox* seed_ = nullptr;
    QSpinBox* fanSteps_ = nullptr;
    QComboBox* distribution_ = nullptr;
    QFormLayout* spreadForm_ = nullptr;
    QGroupBox* thermistorGroup_ = nullptr;
    QGroupBox* fanGroup_ = nullptr;
};

}  // namespace zerandi
