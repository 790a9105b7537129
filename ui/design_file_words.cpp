// The design file's faults in the window's words: the file, the key, the line
// and the column come as data and are worded here, in Chinese.
#include <QFile>
#include <QRegularExpression>

#include "design_session.h"
#include "file_words.h"
#include "setting_texts.h"
#include "utf8_text.h"

namespace zerandi {

namespace {

// The JSON reader's reasons, each in Chinese.
const std::pair<const char*, const char*> kJsonReasons[] = {
    {"text after the end of the value", "值结束后还有多余的文字"},
    {"unexpected character", "意外的字符"},
    {"unexpected end of the text", "文字意外结束"},
    {"a member name in double quotes expected", "此处应为带双引号的成员名"},
    {"\":\" expected", "此处应为“:”"},
    {"\",\" or \"}\" expected", "此处应为“,”或“}”"},
    {"\",\" or \"]\" expected", "此处应为“,”或“]”"},
    {"a digit expected after the decimal point", "小数点后应为数字"},
    {"a digit expected in the exponent", "指数中应为数字"},
    {"number too large", "数值太大"},
    {"not a number", "不是数值"},
    {"four hexadecimal digits expected after \\u", "\\u 后应为四位十六进制数字"},
    {"unknown escape", "未知的转义序列"},
    {"a lone low surrogate", "单独的低位代理项"},
    {"a high surrogate without its low half", "高位代理项缺少低位部分"},
    {"text that is not UTF-8", "不是 UTF-8 编码的文字"},
    {"a string without its closing quote", "字符串缺少结束引号"},
    {"a control character inside a string", "字符串中有控制字符"},
};

QString JsonReason(const std::string& reason) {
    for (const auto& [english, chinese] : kJsonReasons)
        if (reason == english) return QString::fromUtf8(chinese);
    static const QRegularExpression twice(QStringLiteral("^member \"(.*)\" given twice$"));
    const QRegularExpressionMatch m = twice.match(Utf8Text(reason));
    if (m.hasMatch()) return QStringLiteral("成员“%1”出现了两次").arg(m.captured(1));
    static const QRegularExpression deep(QStringLiteral("^nested more than (\\d+) deep$"));
    const QRegularExpressionMatch d = deep.match(Utf8Text(reason));
    if (d.hasMatch()) return QStringLiteral("嵌套超过 %1 层").arg(d.captured(1));
    return Utf8Text(reason);
}

// "A, B or C" as "A、B 或 C".
QString Choices(QString list) {
    const qsizetype last = list.lastIndexOf(QLatin1String(" or "));
    if (last >= 0) list.replace(last, 4, QStringLiteral(" 或 "));
    return list.replace(QLatin1String(", "), QStringLiteral("、"));
}

// What a value should be, as the reader states it, in Chinese.
QString Expected(const std::string& detail) {
    const QString d = Utf8Text(detail);
    if (d == QLatin1String("a number")) return QStringLiteral("数值");
    if (d == QLatin1String("a whole number")) return QStringLiteral("整数");
    if (d == QLatin1String("a string")) return QStringLiteral("字符串");
    if (d == QLatin1String("an array")) return QStringLiteral("数组");
    if (d == QLatin1String("an object")) return QStringLiteral("对象");
    if (d == QLatin1String("above 0")) return QStringLiteral("大于 0");
    if (d == QLatin1String("not above high")) return QStringLiteral("不大于 high");
    if (d == QLatin1String("none")) return QStringLiteral("不应有成员");
    static const QRegularExpression range(QStringLiteral("^(\\S+) to (\\S+)$"));
    if (const QRegularExpressionMatch m = range.match(d); m.hasMatch())
        return QStringLiteral("%1 到 %2").arg(m.captured(1), m.captured(2));
    if (d.startsWith(QLatin1String("one of "))) return QStringLiteral("%1 之一").arg(Choices(d.mid(7)));
    return Choices(d);
}

}  // namespace

QString DesignFileMessage(const DesignFileError& e) {
    const QString file = QFile::decodeName(QByteArray::fromStdString(e.path));
    const QString key = Utf8Text(e.key);
    switch (e.status) {
    case DesignFileStatus::Ok: return {};
    case DesignFileStatus::CannotOpen:
    case DesignFileStatus::NotAFile:
        return QStringLiteral("无法读取设计文件 %1：%2").arg(file, FileFaultText(e.system));
    case DesignFileStatus::TooLarge:
        return QStringLiteral("无法读取设计文件 %1：文件太大（设计文件最多 %2 MiB）")
            .arg(file)
            .arg(files::kDesignFileLimit >> 20);
    case DesignFileStatus::Empty: return QStringLiteral("设计文件 %1 是空的").arg(file);
    case DesignFileStatus::NotJson:
        return QStringLiteral("设计文件 %1 不是有效的 JSON：第 %2 行第 %3 列，%4")
            .arg(file)
            .arg(e.line)
            .arg(e.column)
            .arg(JsonReason(e.detail));
    case DesignFileStatus::NotADesign: return QStringLiteral("%1 不是 Zerandi 设计文件（键 %2）").arg(file, key);
    case DesignFileStatus::MissingKey: return QStringLiteral("设计文件 %1 缺少键 %2").arg(file, key);
    case DesignFileStatus::NewerVersion:
        return QStringLiteral("设计文件 %1 的格式版本 %2 比本程序新（本程序读取版本 %3），无法读取")
            .arg(file, Utf8Text(e.detail))
            .arg(kDesignFormatVersion);
    case DesignFileStatus::WrongType:
        return QStringLiteral("设计文件 %1：键 %2 应为%3").arg(file, key, Expected(e.detail));
    case DesignFileStatus::OutOfRange:
        return QStringLiteral("设计文件 %1：键 %2 的值超出范围，应为 %3").arg(file, key, Expected(e.detail));
    case DesignFileStatus::UnknownVariant:
        return QStringLiteral("设计文件 %1：键 %2 指的电路不存在，应为 %3").arg(file, key, Expected(e.detail));
    case DesignFileStatus::Refused:
        return QStringLiteral("设计文件 %1：键 %2 的设置不被接受：%3")
            .arg(file, key, e.setting ? SettingFaultText(*e.setting) : Utf8Text(e.detail));
    case DesignFileStatus::CannotWrite:
        return QStringLiteral("无法保存设计文件 %1：%2%3")
            .arg(file, FileFaultText(e.system),
                 e.replacing ? QStringLiteral("（原文件保持不变）") : QStringLiteral("（没有写入任何文件）"));
    }
    return QStringLiteral("设计文件 %1：%2").arg(file, Utf8Text(e.detail));
}

}  // namespace zerandi
