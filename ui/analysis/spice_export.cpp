/*
 * Saves a design as a SPICE netlist: the engine writes the text from family, variant and inputs, a
 * failed netlist becomes an AppError carrying the engine's message, and SaveBytes writes the file.
 */
#include "spice_export.h"

#include <QFileInfo>

#include "devices/error_report.h"
#include "engine/spice/spice_netlist.h"
#include "ui/file_words.h"
#include "ui/utf8_text.h"

namespace zerandi {

QString SpiceNetlistFilter() { return QStringLiteral("SPICE 网表 (*.cir)"); }

QString WithNetlistSuffix(const QString& path) {
    // "out" becomes "out.cir"; "out.txt" stays as it is.
    return QFileInfo(path).suffix().isEmpty() ? path + QStringLiteral(".cir") : path;
}

void SaveSpiceNetlist(const QString& path, const ExportSubject& subject) {
    const spice::NetlistResult netlist = spice::WriteNetlist({subject.family, subject.variant, subject.inputs, {}});
    if (!netlist.ok()) throw AppError(QStringLiteral("无法写出 SPICE 网表：%1").arg(Utf8Text(netlist.message)));
    SaveBytes(path, netlist.text);
}

}  // namespace zerandi
