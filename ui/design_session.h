#pragma once

#include <QObject>
#include <QString>

#include <map>
#include <optional>
#include <vector>

#include "document/design_document.h"

namespace zerandi {

// The open design: its document (variant, inputs as typed, the variant's
// settings and those last used for other variants), the file it was read
// from or saved to, and whether it changed since. Every window reads and
// writes the design through the session and hears of each change from it.
class DesignSession : public QObject {
    Q_OBJECT
public:
    explicit DesignSession(QObject* parent = nullptr);

    const DesignDocument& Document() const { return document_; }
    // The variant chosen; 0 while none is (before start-up chose one, or
    // while a family without pictures is shown).
    int Family() const { return chosen_ ? document_.family : 0; }
    int Variant() const { return chosen_ ? document_.variant : 0; }
    const DesignInputs& Inputs() const { return document_.inputs; }

    // Choosing a variant resets its inputs as the window's layout does; its
    // settings are those last used for it in this session, or the defaults.
    // A pair that names no variant leaves none chosen.
    void SetVariant(int family, int variant);
    void SetInput(NumField field, double value);
    // The value being typed in a field and not committed yet: the analysis
    // follows it as the user types, the design does not change. A value equal
    // to the design's drops the field's typed entry; there is at most one.
    void SetTypedEntry(NumField field, double value);
    // The design's inputs with the typed entry in place.
    DesignInputs TypedInputs() const;
    void SetUnit(UnitField field, int index);
    // Copies the value and unit of the listed resistors that the variant
    // shows from `from`, only while the design is still of (family, variant);
    // false, changing nothing, when it is not. `strings` names what a
    // resistor made of equal parts in series is made of ("3 × 1.5 M").
    bool WriteResistors(int family, int variant, const DesignInputs& from, const std::vector<int>& resistors,
                        const std::map<int, QString>& strings = {});
    // What resistor R<n> was written as, "3 × 1.5 M", while it still holds
    // the value written; empty for a single part or once it was changed.
    QString StringOf(int resistor) const;
    // Records the device just picked in a picker that the variant shows (or,
    // before any variant is chosen, in either picker), with the values its
    // fields hold now: the ones the device filled in.
    void SetPickedDevice(DevicePicker picker, const std::string& name);
    // Puts the design back on a variant with the given inputs, as a proposal
    // made for it needs.
    void ReturnTo(int family, int variant, const DesignInputs& inputs);

    // The settings of the current variant.
    const analysis::AnalysisOptions& AnalysisSettings() const { return document_.settings.analysis; }
    void SetAnalysisSettings(const analysis::AnalysisOptions& options);
    const SolveSettings& SearchSettings() const { return document_.settings.solve; }
    void SetSearchSettings(const SolveSettings& settings);

    // A new design with no file and nothing chosen yet: the main window
    // chooses the first variant as at start-up.
    void Clear();
    // Replaces the design with the file's; on failure the design stays as it
    // was and the error is returned.
    DesignFileError Open(const QString& path);
    // Writes the design to the file, which becomes the session's; on failure
    // nothing changes but the file may be left as it was.
    DesignFileError Save(const QString& path);
    // The design as it stands needs no saving (the one the program starts with).
    void MarkUnmodified();

    QString FilePath() const { return filePath_; }
    bool Modified() const { return modified_; }
    // The file name for titles: "psu-ovp.zerandi"; empty without a file.
    QString FileName() const;

signals:
    void variantChanged();
    void inputsChanged();
    void typedEntryChanged();
    void analysisSettingsChanged();
    // The design was replaced (a file was opened) or put back on a variant
    // by another window than the main window: the main window shows it afresh.
    void designReplaced();
    // The file or the modified mark changed.
    void fileStateChanged();

private:
    void Touch();
    void AnnounceAll();

    // A resistor written as a string of parts, and the design it went into.
    struct WrittenString {
        int family;
        int variant;
        double value;
        int unit;
        QString parts;
    };

    // What a field holds as typed but not yet committed.
    struct TypedEntry {
        NumField field;
        double value;
    };

    DesignDocument document_;
    std::map<int, WrittenString> strings_;  // by resistor number
    std::optional<TypedEntry> typed_;
    bool chosen_ = false;
    QString filePath_;
    bool modified_ = false;
};

// The message for an error of reading or writing a design file: the file and
// the reason, naming the key at fault.
QString DesignFileMessage(const DesignFileError& error);

}  // namespace zerandi
