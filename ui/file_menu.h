#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QMenu;

namespace zerandi {

class DesignSession;
struct DesignFileError;
class TK042F001;

// 文件(&F): a new design, opening and saving design files and the designs
// used lately. Before the design is replaced or the main window closes with
// unsaved changes, the user is asked 保存/不保存/取消. An error of reading or
// writing a file names the file and the reason and changes nothing in the
// open design.
class FileMenu : public QObject {
    Q_OBJECT
public:
    FileMenu(TK042F001& window, DesignSession& session);

    QMenu* menu() const { return menu_; }

    void NewDesign();
    void OpenDesign();    // asks for a file
    void SaveDesign();    // to the design's file, or asks for one
    void SaveDesignAs();  // asks for a file
    // Opens the file after the unsaved-changes question; false when the user
    // cancels or the file cannot be read (the error is reported).
    bool OpenFile(const QString& path);
    // Whether the open design may be dropped: true without unsaved changes,
    // otherwise as the user answers (saving first when asked to).
    bool MayDropDesign();

    // Asks for a file to open or to save to; empty when the user cancels.
    // The default shows a file dialog; tests put their own answer in.
    using PathChooser = std::function<QString(bool saving)>;
    void SetPathChooser(PathChooser chooser) { choosePath_ = std::move(chooser); }

private:
    bool Load(const QString& path);
    bool SaveTo(const QString& path);
    bool SaveAs();
    // A write-protected file is not replaced: the user may save elsewhere.
    bool OfferSaveAs(const DesignFileError& error);
    void FillRecentMenu();

    TK042F001& window_;
    DesignSession& session_;
    QMenu* menu_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    PathChooser choosePath_;
};

// "Zerandi 设计 (*.zerandi)" for the dialogs that open or save design files.
QString DesignFileFilter();

// Adds 文件(&F) after the original menus, before the analysis and help menus.
FileMenu* AddFileMenu(TK042F001& window, DesignSession& session);

}  // namespace zerandi
