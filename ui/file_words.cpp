/*
 * Words file faults for the windows and bridges paths between QString and the file system.
 * FileFaultText gives each named fault its own text. Other, and any value outside the enumeration,
 * falls through to SystemText, which words the raw error number. LocalPath encodes with Qt's local
 * file-name encoding. SaveBytes combines both and throws AppError when files::SaveFile reports a
 * failure.
 */
#include "file_words.h"

#include <QFile>

#include <cerrno>

#include "devices/app_error.h"

namespace zerandi {

namespace {

// The system's reasons that the fault alone does not name.
QString SystemText(int error) {
    // Only these error numbers have their own words; the rest share the generic texts below.
    switch (error) {
    case EIO: return QStringLiteral("读写设备时出错");
    case EBUSY: return QStringLiteral("文件或设备正忙");
    case EEXIST: return QStringLiteral("文件已存在");
    case EXDEV: return QStringLiteral("不能跨文件系统移动");
    case EMFILE:
    case ENFILE: return QStringLiteral("打开的文件太多");
    case EFBIG: return QStringLiteral("文件超出文件系统允许的大小");
    case ETXTBSY: return QStringLiteral("文件正在被使用");
    case EINVAL: return QStringLiteral("文件名或操作无效");
    default: break;
    }
    // A non-zero number is shown as it is. Zero, meaning no number was given, gets a plain
    // refusal.
    return error != 0 ? QStringLiteral("系统错误（错误号 %1）").arg(error) : QStringLiteral("系统拒绝了操作");
}

}  // namespace

QString FileFaultText(files::FileStatus status) {
    using files::FileFault;
    switch (status.fault) {
    // No fault gives an empty string.
    case FileFault::None: return {};
    case FileFault::NotFound: return QStringLiteral("找不到文件或文件夹");
    case FileFault::Permission: return QStringLiteral("没有访问权限");
    case FileFault::WriteProtected: return QStringLiteral("文件是写保护的（只读），请另存为其他文件");
    case FileFault::NotRegular: return QStringLiteral("不是普通文件（是文件夹、设备、管道或套接字）");
    case FileFault::TooLarge: return QStringLiteral("文件太大");
    case FileFault::NoSpace: return QStringLiteral("磁盘空间不足");
    case FileFault::ReadOnlyDisk: return QStringLiteral("磁盘是只读的");
    case FileFault::NameTooLong: return QStringLiteral("文件名或路径太长");
    case FileFault::LinkLoop: return QStringLiteral("符号链接太多（可能形成了循环）");
    case FileFault::OutOfMemory: return QStringLiteral("内存不足");
    case FileFault::SameAsInput: return QStringLiteral("它是报告所依据的设计文件");
    case FileFault::Other: break;
    }
    // Reached for Other and for any value outside the enumeration.
    return SystemText(status.error);
}

// The inverse of the QFile::decodeName used when a path is worded in a message.
std::string LocalPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

void SaveBytes(const QString& path, std::string_view bytes) {
    const files::FileStatus saved = files::SaveFile(LocalPath(path), bytes);
    // The message names the path as the caller gave it.
    if (!saved.ok()) throw AppError(QStringLiteral("无法保存文件 %1：%2").arg(path, FileFaultText(saved)));
}

}  // namespace zerandi
