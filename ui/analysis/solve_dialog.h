#pragma once

#include <QDialog>

#include <array>
#include <map>
#include <vector>

#include "document/design_document.h"
#include "engine/design/target_solver.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QTableWidget;

namespace zerandi {

class DesignSession;

// Whether the variant's trip points are set by resistors the dialog can solve for.
bool CanSolve(int family, int variant);

// A chosen proposal on its way into the design.
struct ProposalToWrite {
    int family = 0;
    int variant = 0;
    DesignInputs inputs;             // with the proposed resistors written in
    std::vector<int> resistors;      // the resistor rows to copy from them
    std::map<int, QString> strings;  // a resistor of equal parts in series: "3 × 1.5 M"
    QString summary;                 // "R1 = 3 × 1.5 M、R2 = 10 K"
};

// Proposes standard resistor values for the trip points the user asks for,
// and hands the chosen proposal on, to be written into the design it was
// made for.
class SolveDialog : public QDialog {
    Q_OBJECT
public:
    explicit SolveDialog(DesignSession& session, QWidget* parent = nullptr);

    // The design whose other inputs stay as they are, with the search
    // settings last used for its variant; targets not set before start at
    // the design's present centre values. Tolerances start from the design's
    // analysis settings.
    void ShowDesign(int family, int variant, const DesignInputs& inputs);
    void Search();
    void ApplyChosen();
    // Confirms in the dialog that the proposal went into the main window.
    void ShowWritten(const ProposalToWrite& proposal);

    const design::SolveOutcome& Outcome() const { return outcome_; }
    // The narrowest width at which the dialog shows its controls without scrolling sideways.
    int UsableWidth() const;
    int ChosenRow() const;

    QLabel* message() const { return message_; }
    QDoubleSpinBox* target(int i) const { return targets_[static_cast<std::size_t>(i)]; }
    QLabel* targetCaption(int i) const { return targetCaptions_[static_cast<std::size_t>(i)]; }
    QComboBox* series() const { return series_; }
    QSpinBox* top() const { return top_; }
    QLineEdit* preferred() const { return preferred_; }
    QComboBox* constraint() const { return constraint_; }
    QDoubleSpinBox* maxPower() const { return maxPower_; }
    QDoubleSpinBox* maxVoltage() const { return maxVoltage_; }
    // The highest operating input; 0 shows "默认" for the engine's default.
    QDoubleSpinBox* maxInput() const { return maxInput_; }
    QDoubleSpinBox* coefficient() const { return coefficient_; }
    QDoubleSpinBox* constraintLow() const { return constraintLow_; }
    QDoubleSpinBox* constraintHigh() const { return constraintHigh_; }
    QCheckBox* fix() const { return fix_; }
    QComboBox* fixResistor() const { return fixResistor_; }
    QDoubleSpinBox* fixValue() const { return fixValue_; }
    QComboBox* fixUnit() const { return fixUnit_; }
    QPushButton* searchButton() const { return searchButton_; }
    QPushButton* applyButton() const { return applyButton_; }
    QTableWidget* results() const { return results_; }
    QLabel* detail() const { return detail_; }
    QLabel* writtenNote() const { return written_; }
    // Shown when the targets are in the wrong order for the circuit.
    QPushButton* swapButton() const { return swapButton_; }

signals:
    // The chosen proposal, with the variant it was made for.
    void applyRequested(const ProposalToWrite& proposal);

private:
    void BuildControls();
    QGroupBox* BuildTargets();
    QGroupBox* BuildSearchSettings();
    void ShowConstraintUnit();
    void ShowChosen();
    void SwapTargets();
    // Fills the request from the controls; false with a message when they do not make one.
    bool MakeRequest(design::SolveRequest& request, QString& problem) const;
    void ShowSettings(const SolveSettings& settings);
    // The request's search settings go to the design, when it is still the
    // one the dialog shows.
    void KeepSettings(const design::SolveRequest& request);

    DesignSession& session_;
    int family_ = 0;
    int variant_ = 0;
    DesignInputs inputs_;
    design::SolveOutcome outcome_;

    QScrollArea* scroll_ = nullptr;
    QLabel* heading_ = nullptr;
    QLabel* message_ = nullptr;
    QWidget* form_ = nullptr;
    std::array<QLabel*, 2> targetCaptions_{};
    std::array<QDoubleSpinBox*, 2> targets_{};
    QComboBox* series_ = nullptr;
    QSpinBox* top_ = nullptr;
    QLineEdit* preferred_ = nullptr;
    QComboBox* constraint_ = nullptr;
    QDoubleSpinBox* constraintLow_ = nullptr;
    QDoubleSpinBox* constraintHigh_ = nullptr;
    QCheckBox* fix_ = nullptr;
    QComboBox* fixResistor_ = nullptr;
    QDoubleSpinBox* fixValue_ = nullptr;
    QComboBox* fixUnit_ = nullptr;
    QDoubleSpinBox* rtol_ = nullptr;
    QDoubleSpinBox* coefficient_ = nullptr;
    QDoubleSpinBox* referenceDrift_ = nullptr;
    QDoubleSpinBox* maxPower_ = nullptr;
    QDoubleSpinBox* maxVoltage_ = nullptr;
    QDoubleSpinBox* maxInput_ = nullptr;
    QPushButton* searchButton_ = nullptr;
    QPushButton* applyButton_ = nullptr;
    QPushButton* swapButton_ = nullptr;
    QTableWidget* results_ = nullptr;
    QLabel* detail_ = nullptr;
    QLabel* written_ = nullptr;
};

}  // namespace zerandi
