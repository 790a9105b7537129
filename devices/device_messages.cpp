/*
 * Maps each DeviceMessage to its text through an array indexed by the enum's value. The
 * compile-time check requires the entries to follow the enum's order, so a new message needs its
 * entry at the same position. The texts keep their %1 and %2 placeholders for callers to fill.
 */
#include "devices/device_messages.h"

#include <array>

#include "engine/table_order.h"

namespace zerandi {

namespace {

struct MessageText {
    DeviceMessage message;
    const char* text;
};

using M = DeviceMessage;

// No full stop at the end: the error box adds one (see ErrorBoxText).
constexpr std::array<MessageText, static_cast<std::size_t>(M::Count)> kTexts{{
    {M::NotANumber, "“%1”不是有效的数值"},
    {M::ParameterNotFound, "找不到参数“%1”"},
    {M::ClosedDataset, "%1：数据集已关闭，不能执行此操作"},
    {M::EmptyDataset, "%1：数据集是空的，不能执行此操作"},
    {M::FieldIndexOutOfRange, "字段序号超出范围"},
    {M::FileNotFound, "找不到文件“%1”"},
    {M::NotARegularFile, "器件数据库“%1”不是普通文件（是文件夹、设备、管道或套接字）"},
    {M::CannotOpenDatabase, "无法打开器件数据库“%1”：%2"},
    {M::DatabaseDamaged, "数据库文件已损坏（%1）"},
    {M::DatabaseBusy, "器件数据库正被其他程序使用（%1），请稍后再试"},
    {M::CannotReadDatabase, "无法读取器件数据库"},
    {M::CannotReadTable, "无法读取表“%1”"},
    {M::CannotReadColumns, "无法读取表“%1”的列"},
    {M::CannotReadSchema, "无法读取表“%1”的结构"},
    {M::TableNotFound, "器件数据库“%2”中没有表“%1”"},
    {M::TableReadOnly, "器件表“%1”只能查看，不能修改：%2"},
    {M::KeyHiddenByColumn, "表中有一列与行号同名，遮住了区分各行的键"},
    {M::KeylessView, "它是视图，其中的行没有键"},
    {M::KeylessTable, "它是没有行号的表，其中的行没有本程序可用的键"},
    {M::CannotStoreChange, "无法保存修改"},
    {M::CannotStoreNewRow, "无法保存新行"},
    {M::CannotDeleteRow, "无法删除这一行"},
    {M::RowChangedElsewhere, "%1：这一行已被其他程序修改。表已重新读取，显示的是现在存储的内容；如仍需要，请重新修改"},
    {M::RowDeletedElsewhere, "%1：这一行已被其他程序删除。表已重新读取，显示的是现在存储的内容；如仍需要，请重新修改"},
    {M::ChangeStillPending, "修改尚未保存，窗口保持打开：按 ✘ 放弃修改，或按 ✔ 再次尝试保存"},
}};
static_assert(InEnumOrder(kTexts, &MessageText::message), "kTexts is indexed by DeviceMessage");

}  // namespace

// message must be below Count, since it indexes kTexts directly.
QString DeviceText(DeviceMessage message) { return QString::fromUtf8(kTexts[static_cast<std::size_t>(message)].text); }

// Joins the two texts with a full-width colon.
QString WithReason(const QString& what, const QString& why) { return what + QStringLiteral("：") + why; }

}  // namespace zerandi
