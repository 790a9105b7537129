#include "design_session.h"

#include <QFileInfo>

#include <algorithm>

#include "engine/variant_layout.h"

namespace zerandi {

namespace {

// Whether the variant shows the row of resistor R<n>.
bool ShowsResistor(int family, int variant, int n) {
    const VariantLayout* layout = FindVariantLayout(family, variant);
    return layout && std::ranges::any_of(layout->rows, [n](const LayoutRow& row) { return ResistorOfRow(row.kind) == n; });
}

}  // namespace

DesignSession::DesignSession(QObject* parent) : QObject(parent) { setObjectName("DesignSession"); }

void DesignSession::Touch() {
    if (modified_) return;
    modified_ = true;
    emit fileStateChanged();
}

void DesignSession::SetVariant(int family, int variant) {
    if (family == family_ && variant == variant_) return;
    family_ = family;
    variant_ = variant;
    Touch();
    emit variantChanged();
    emit analysisSettingsChanged();
}

void DesignSession::SetInput(NumField field, double value) {
    const double before = inputs_[field];
    inputs_.Set(field, value);
    if (inputs_[field] == before) return;
    Touch();
    emit inputsChanged();
}

void DesignSession::SetUnit(UnitField field, int index) {
    if (inputs_[field] == index || !inputs_.SetUnit(field, index)) return;
    Touch();
    emit inputsChanged();
}

bool DesignSession::WriteResistors(int family, int variant, const DesignInputs& from,
                                   const std::vector<int>& resistors) {
    if (family != family_ || variant != variant_) return false;
    for (int n : resistors) {
        if (n < 1 || n > kResistorCount || !ShowsResistor(family, variant, n)) continue;
        inputs_.Set(ResistorValueField(n), from[ResistorValueField(n)]);
        inputs_.SetUnit(ResistorUnitField(n), from[ResistorUnitField(n)]);
    }
    Touch();
    emit inputsChanged();
    return true;
}

void DesignSession::ReturnTo(int family, int variant, const DesignInputs& inputs) {
    const bool otherVariant = family != family_ || variant != variant_;
    family_ = family;
    variant_ = variant;
    inputs_ = inputs;
    Touch();
    emit designReplaced();
    if (otherVariant) {
        emit variantChanged();
        emit analysisSettingsChanged();
    }
    emit inputsChanged();
}

analysis::AnalysisOptions DesignSession::AnalysisSettings() const {
    const auto found = analysisSettings_.find({family_, variant_});
    return found == analysisSettings_.end() ? analysis::AnalysisOptions{} : found->second;
}

void DesignSession::SetAnalysisSettings(const analysis::AnalysisOptions& options) {
    analysisSettings_[{family_, variant_}] = options;
    Touch();
    emit analysisSettingsChanged();
}

void DesignSession::MarkUnmodified() {
    if (!modified_) return;
    modified_ = false;
    emit fileStateChanged();
}

QString DesignSession::FileName() const { return filePath_.isEmpty() ? QString() : QFileInfo(filePath_).fileName(); }

}  // namespace zerandi
