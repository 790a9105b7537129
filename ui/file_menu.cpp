/*
 * Builds the 文件 menu into the window's menu bar and runs its commands. Every command goes through
 * RunReported. Commands that replace the design, and closing the window, first pass MayDropDesign,
 * which may save. Opening and saving go through the session. A success is recorded in the
 * recent-designs list, and a failure is reported with DesignFileMessage. File dialogs are reached
 * only through choosePath_, which SetPathChooser can replace.
 */
#include "file_menu.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>

#include "design_session.h"
#include "devices/error_report.h"
#include "main_window.h"
#include "recent_designs.h"

namespace zerandi {

namespace {

// One menu entry: object name, UTF-8 caption, shortcut and the FileMenu member function its action
// calls on this object.
struct MenuItem {
    const char* name;
    const char* caption;
    QKeyCombination shortcut;
    void (FileMenu::*handler)();
};

// The usual shortcuts, the same on every desktop.
const MenuItem kItems[] = {
    {"NewDesignItem", "新建设计", Qt::CTRL | Qt::Key_N, &FileMenu::NewDesign},
    {"OpenDesignItem", "打开设计…", Qt::CTRL | Qt::Key_O, &FileMenu::OpenDesign},
    {"SaveDesignItem", "保存设计", Qt::CTRL | Qt::Key_S, &FileMenu::SaveDesign},
    {"SaveDesignAsItem", "另存为…", Qt::CTRL | Qt::SHIFT | Qt::Key_S, &FileMenu::SaveDesignAs},
};

const QString kSuffix = QStringLiteral("zerandi");

// The first of the menus added after the original ones (analysis, help), if any.
QAction* FirstAddedMenu(QMenuBar& bar) {
    // Direct child menus are looked up by object name in this order. With neither present, the
    // null result makes insertMenu append the file menu at the end.
    for (const char* name : {"AnalysisMenu", "HelpMenu"})
        if (const auto* menu = bar.findChild<QMenu*>(name, Qt::FindDirectChildrenOnly)) return menu->menuAction();
    return nullptr;
}

}  // namespace

// Parented to the window, so it is deleted with it.
FileMenu::FileMenu(TK042F001& window, DesignSession& session) : QObject(&window), window_(window), session_(session) {
    setObjectName("FileMenuCommands");
    menu_ = new QMenu(QStringLiteral("文件(&F)"), window.menuBar());
    menu_->setObjectName("FileMenu");
    window.menuBar()->insertMenu(FirstAddedMenu(*window.menuBar()), menu_);
    for (const MenuItem& item : kItems) {
        QAction* action = menu_->addAction(QString::fromUtf8(item.caption));
        action->setObjectName(item.name);
        action->setShortcut(QKeySequence(item.shortcut));
        // The member pointer is copied out so that the lambda captures it by value rather than the
        // loop variable.
        const auto handler = item.handler;
        connect(action, &QAction::triggered, this, [this, handler] { RunReported([&] { (this->*handler)(); }); });
    }
    menu_->addSeparator();
    recentMenu_ = menu_->addMenu(QStringLiteral("最近的设计"));
    recentMenu_->setObjectName("RecentDesignsMenu");
    // Rebuilt each time the submenu is about to show, so it follows changes to the list. Filled
    // once now so its enabled state is right from the start.
    connect(recentMenu_, &QMenu::aboutToShow, this, &FileMenu::FillRecentMenu);
    FillRecentMenu();

    choosePath_ = [this](bool saving) {
        // The dialogs start in the folder of the design's current file.
        const QString folder = QFileInfo(session_.FilePath()).absolutePath();
        if (!saving)
            return QFileDialog::getOpenFileName(&window_, QStringLiteral("打开设计"), folder, DesignFileFilter());
        QFileDialog dialog(&window_, QStringLiteral("保存设计"), folder, DesignFileFilter());
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // The dialog adds ".zerandi" when the typed name has no suffix. SaveAs adds it again for
        // choosers that do not.
        dialog.setDefaultSuffix(kSuffix);
        // value(0) yields an empty path when nothing was selected, which callers treat as cancel.
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };
    // Closing the main window asks the same unsaved-changes question.
    window.SetCloseGuard([this] { return MayDropDesign(); });
}

void FileMenu::FillRecentMenu() {
    recentMenu_->clear();
    const QStringList files = RecentDesigns();
    for (int i = 0; i < files.size(); ++i) {
        const QString file = files[i];
        // "&1 name", "&2 name"…: the number is the menu mnemonic and the full path goes in the
        // tooltip and the action data.
        QAction* action = recentMenu_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(file).fileName()));
        action->setObjectName(QStringLiteral("RecentDesign%1").arg(i + 1));
        action->setToolTip(file);
        action->setData(file);
        connect(action, &QAction::triggered, this, [this, file] { RunReported([&] { OpenFile(file); }); });
    }
    // Disabled when there are no recent designs.
    recentMenu_->setEnabled(!files.isEmpty());
}

bool FileMenu::MayDropDesign() {
    if (!session_.Modified()) return true;
    const QString name = session_.FileName().isEmpty() ? QStringLiteral("未命名设计") : session_.FileName();
    QMessageBox question(QMessageBox::Question, QStringLiteral("保存设计"),
                         QStringLiteral("设计“%1”有未保存的更改。要先保存吗？").arg(name), QMessageBox::NoButton,
                         &window_);
    question.setObjectName("UnsavedChangesQuestion");
    QPushButton* save = question.addButton(QStringLiteral("保存"), QMessageBox::AcceptRole);
    QPushButton* discard = question.addButton(QStringLiteral("不保存"), QMessageBox::DestructiveRole);
    question.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
    // Save is the default, so Enter saves.
    question.setDefaultButton(save);
    question.exec();
    // Discard allows dropping. Cancel, or closing the box, refuses. Save allows dropping only if
    // the save succeeds, and a cancelled Save As dialog counts as failure.
    if (question.clickedButton() == discard) return true;
    if (question.clickedButton() != save) return false;
    return session_.FilePath().isEmpty() ? SaveAs() : SaveTo(session_.FilePath());
}

void FileMenu::NewDesign() {
    if (!MayDropDesign()) return;
    window_.StartNewDesign();
}

void FileMenu::OpenDesign() {
    if (!MayDropDesign()) return;
    const QString path = choosePath_(false);
    if (!path.isEmpty()) Load(path);
}

// Short-circuits: no load is tried when the user cancels the question.
bool FileMenu::OpenFile(const QString& path) { return MayDropDesign() && Load(path); }

bool FileMenu::Load(const QString& path) {
    const DesignFileError error = session_.Open(path);
    if (error.status != DesignFileStatus::Ok) {
        // A file that is gone leaves the list of recent designs.
        if (!QFileInfo::exists(path)) ForgetDesign(path);
        ReportError(DesignFileMessage(error));
        return false;
    }
    RememberDesign(path);
    return true;
}

void FileMenu::SaveDesign() {
    if (session_.FilePath().isEmpty()) SaveAs();
    else SaveTo(session_.FilePath());
}

void FileMenu::SaveDesignAs() { SaveAs(); }

bool FileMenu::SaveAs() {
    QString path = choosePath_(true);
    if (path.isEmpty()) return false;
    // Example: "psu" becomes "psu.zerandi", while "psu.txt" is kept as chosen.
    if (QFileInfo(path).suffix().isEmpty()) path += u'.' + kSuffix;
    return SaveTo(path);
}

bool FileMenu::SaveTo(const QString& path) {
    // Pending entries are committed before the document is written.
    window_.CommitPendingEntries();
    const DesignFileError error = session_.Save(path);
    // Checked before the general status, so a write-protected file leads to the Save As offer
    // instead of a plain error.
    if (error.system.fault == files::FileFault::WriteProtected) return OfferSaveAs(error);
    if (error.status != DesignFileStatus::Ok) {
        ReportError(DesignFileMessage(error));
        return false;
    }
    RememberDesign(path);
    return true;
}

bool FileMenu::OfferSaveAs(const DesignFileError& error) {
    QMessageBox question(QMessageBox::Warning, QStringLiteral("保存设计"), DesignFileMessage(error),
                         QMessageBox::NoButton, &window_);
    question.setObjectName("WriteProtectedQuestion");
    QPushButton* saveAs = question.addButton(QStringLiteral("另存为…"), QMessageBox::AcceptRole);
    question.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
    question.setDefaultButton(saveAs);
    question.exec();
    // SaveAs runs only when the user chose it, and its result becomes the answer.
    return question.clickedButton() == saveAs && SaveAs();
}

// Ownership passes to the window through the QObject parent set in the constructor.
FileMenu* AddFileMenu(TK042F001& window, DesignSession& session) { return new FileMenu(window, session); }

QString DesignFileFilter() { return QStringLiteral("Zerandi 设计 (*.zerandi)"); }

}  // namespace zerandi
