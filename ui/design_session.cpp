/*
 * Holds the open design and its bookkeeping: the document, what each resistor was last written as,
 * the one uncommitted typed entry, whether a variant is chosen, the file path and the modified
 * flag. Each setter changes the document, calls Touch, then emits the signals for what it changed.
 * Touch emits fileStateChanged only on the first change after the flag was cleared. Open and Clear
 * reset the side state with the document, and Open and ReturnTo end with AnnounceAll. Family() and
 * Variant() read 0 while chosen_ is false, and SetVariant, StringOf and ReturnTo compare through
 * them.
 */
#include "design_session.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include "engine/variant_layout.h"
#include "file_words.h"
#include "setting_texts.h"

namespace zerandi {

namespace {

// Whether the variant shows the row of resistor R<n>.
bool ShowsResistor(int family, int variant, int n) {
    // A pair without a layout shows no resistor, so this returns false rather than dereferencing
    // null.
    const VariantLayout* layout = FindVariantLayout(family, variant);
    return layout &&
           std::ranges::any_of(layout->rows, [n](const LayoutRow& row) { return ResistorOfRow(row.kind) == n; });
}

}  // namespace

DesignSession::DesignSession(QObject* parent) : QObject(parent) { setObjectName("DesignSession"); }

// Later edits emit nothing until Save, Open, Clear or MarkUnmodified clear the flag again.
void DesignSession::Touch() {
    if (modified_) return;
    modified_ = true;
    emit fileStateChanged();
}

void DesignSession::AnnounceAll() {
    emit designReplaced();
    emit variantChanged();
    emit analysisSettingsChanged();
    emit inputsChanged();
    emit fileStateChanged();
}

void DesignSession::SetVariant(int family, int variant) {
    // Comparing through Family()/Variant() means that, while nothing is chosen, any pair other
    // than (0, 0) goes through.
    if (family == Family() && variant == Variant()) return;
    // The typed entry belonged to the old variant's inputs, which the new selection resets.
    typed_.reset();
    chosen_ = SelectVariant(document_, family, variant);
    Touch();
    emit variantChanged();
    emit analysisSettingsChanged();
    emit inputsChanged();
}

void DesignSession::SetInput(NumField field, double value) {
    // Any commit to the typed field drops its entry, even one that leaves the stored value as it
    // was.
    if (typed_ && typed_->field == field) typed_.reset();  // committed, or overwritten
    const double before = document_.inputs[field];
    document_.inputs.Set(field, value);
    // Compared after Set, against what Set stored, so a call that leaves the field unchanged
    // neither marks the design modified nor emits.
    if (document_.inputs[field] == before) return;
    Touch();
    emit inputsChanged();
}

void DesignSession::SetTypedEntry(NumField field, double value) {
    // Clamped first, so a value that clamps to the design's own value counts as equal to it.
    const double typed = ClampToField(field, value);
    const bool ownEntry = typed_ && typed_->field == field;
    // Equal to the design: drop this field's entry, or do nothing if it has none. Different: keep
    // an identical entry, or else replace whatever entry there was, even another field's.
    // typedEntryChanged is emitted only when the entry changed.
    if (typed == document_.inputs[field]) {
        if (!ownEntry) return;
        typed_.reset();
    } else {
        if (ownEntry && typed_->value == typed) return;
        typed_ = TypedEntry{field, typed};
    }
    emit typedEntryChanged();
}

DesignInputs DesignSession::TypedInputs() const {
    DesignInputs inputs = document_.inputs;
    if (typed_) inputs.Set(typed_->field, typed_->value);
    return inputs;
}

void DesignSession::SetUnit(UnitField field, int index) {
    // Short-circuits: the same index, or an index SetUnit refuses, changes nothing.
    if (document_.inputs[field] == index || !document_.inputs.SetUnit(field, index)) return;
    Touch();
    emit inputsChanged();
}

void DesignSession::SetPickedDevice(DevicePicker picker, const std::string& name) {
    // Once a variant is chosen, a picker it does not show is ignored. Before that, either picker
    // is accepted. No signal is emitted, only Touch.
    if (chosen_ && !ShowsPicker(document_.family, document_.variant, picker)) return;
    std::optional<PickedDevice>& device = DeviceOf(document_, picker);
    PickedDevice picked = PickDevice(picker, name, document_.inputs);
    // Picking the same device with the same values does not mark the design modified.
    if (device == picked) return;
    device = std::move(picked);
    Touch();
}

bool DesignSession::WriteResistors(int family, int variant, const DesignInputs& from, const std::vector<int>& resistors,
                                   const std::map<int, QString>& strings) {
    // The caller's (family, variant) must still be the design's; otherwise nothing is written.
    if (!chosen_ || family != document_.family || variant != document_.variant) return false;
    for (int n : resistors) {
        // Resistor numbers out of range, or rows the variant does not show, are skipped without
        // failing the call.
        if (n < 1 || n > kResistorCount || !ShowsResistor(family, variant, n)) continue;
        document_.inputs.Set(ResistorValueField(n), from[ResistorValueField(n)]);
        document_.inputs.SetUnit(ResistorUnitField(n), from[ResistorUnitField(n)]);
        // Erased first, so a resistor written without a string loses any string it had before.
        strings_.erase(n);
        // The design's family, variant, value and unit are kept with the string, so StringOf can
        // tell when any of them has changed since.
        if (const auto string = strings.find(n); string != strings.end())
            strings_[n] = {family, variant, document_.inputs[ResistorValueField(n)],
                           document_.inputs[ResistorUnitField(n)], string->second};
    }
    // Marks and emits even when every listed resistor was skipped.
    Touch();
    emit inputsChanged();
    return true;
}

QString DesignSession::StringOf(int resistor) const {
    const auto written = strings_.find(resistor);
    if (written == strings_.end()) return {};
    const WrittenString& w = written->second;
    // Example: R2 written as "3 × 1.5 M", then its value edited; value no longer matches, so empty
    // is returned, though the entry stays in the map.
    const bool unchanged = w.family == Family() && w.variant == Variant() &&
                           w.value == document_.inputs[ResistorValueField(resistor)] &&
                           w.unit == document_.inputs[ResistorUnitField(resistor)];
    return unchanged ? w.parts : QString();
}

void DesignSession::ReturnTo(int family, int variant, const DesignInputs& inputs) {
    typed_.reset();
    // The document is reselected only when the pair differs. The given inputs then overwrite
    // whatever the selection reset.
    if (family != Family() || variant != Variant()) chosen_ = SelectVariant(document_, family, variant);
    document_.inputs = inputs;
    Touch();
    AnnounceAll();
}

void DesignSession::SetAnalysisSettings(const analysis::AnalysisOptions& options) {
    document_.settings.analysis = options;
    Touch();
    emit analysisSettingsChanged();
}

void DesignSession::SetSearchSettings(const SolveSettings& settings) {
    document_.settings.solve = settings;
    Touch();
}

void DesignSession::Clear() {
    // Only fileStateChanged is emitted; the caller is left to choose a variant and announce it.
    document_ = DesignDocument{};
    strings_.clear();
    typed_.reset();
    chosen_ = false;
    filePath_.clear();
    modified_ = false;
    emit fileStateChanged();
}

DesignFileError DesignSession::Open(const QString& path) {
    // Read into a local result, so the session is untouched until the read succeeds.
    DesignReadResult read = ReadDesignFile(LocalPath(path));
    if (!read.ok()) {
        // Filled in when the reader gave no path, so the message can still name the file.
        if (read.error.path.empty()) read.error.path = LocalPath(path);
        return read.error;
    }
    document_ = std::move(*read.document);
    strings_.clear();
    typed_.reset();
    chosen_ = true;
    // The stored path is absolute, while the reader was given the path as passed.
    filePath_ = QFileInfo(path).absoluteFilePath();
    modified_ = false;
    AnnounceAll();
    return {};
}

DesignFileError DesignSession::Save(const QString& path) {
    DesignFileError error = WriteDesignFile(LocalPath(path), document_);
    if (error.status != DesignFileStatus::Ok) {
        // Same fallback as in Open. On failure, filePath_ and the modified flag stay as they were.
        if (error.path.empty()) error.path = LocalPath(path);
        return error;
    }
    filePath_ = QFileInfo(path).absoluteFilePath();
    modified_ = false;
    emit fileStateChanged();
    return error;
}

void DesignSession::MarkUnmodified() {
    if (!modified_) return;
    modified_ = false;
    emit fileStateChanged();
}

QString DesignSession::FileName() const { return filePath_.isEmpty() ? QString() : QFileInfo(filePath_).fileName(); }

}  // namespace zerandi
