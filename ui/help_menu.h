#pragma once

namespace zerandi {

class TK042F001;

// Adds 帮助(&H) with 版本信息… after the main window's other top-level menus.
void AddHelpMenu(TK042F001& window);

}  // namespace zerandi
