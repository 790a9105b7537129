/*
 * Each call makes a new QSettings in the user's native store, named zerandi for both organisation
 * and application; the caller owns it.
 */
#include "program_settings.h"

namespace zerandi {

std::unique_ptr<QSettings> ProgramSettings() {
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("zerandi"),
                                       QStringLiteral("zerandi"));
}

}  // namespace zerandi
