#pragma once

#include <QString>

#include <string_view>

#include "engine/files/file_system.h"

namespace zerandi {

// What went wrong with a file, in the window's words (the system's reasons too).
QString FileFaultText(files::FileStatus status);

// Saves `bytes` to `path` with files::SaveFile; AppError "无法保存文件 …：reason"
// when it cannot.
void SaveBytes(const QString& path, std::string_view bytes);

// The path as the file system takes it.
std::string LocalPath(const QString& path);

}  // namespace zerandi
