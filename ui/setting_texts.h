#pragma once

#include <QString>

#include "engine/settings/setting_check.h"

namespace zerandi {

// Why a setting was refused, in the window's words: the same reason the
// command line and the design file give.
QString SettingFaultText(const settings::SettingFault& fault);

}  // namespace zerandi
