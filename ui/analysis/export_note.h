#pragma once

#include <QLabel>
#include <QString>

#include <functional>

namespace zerandi {

// "已导出：PATH", what every export says once its file is written.
QString ExportedText(const QString& path);

// Opens the folder that holds the file in the desktop's file manager. Tests
// put their own opener in; an empty one puts the file manager back.
void OpenFolderOf(const QString& path);
using FolderOpener = std::function<void(const QString& folder)>;
void SetFolderOpener(FolderOpener opener);

// A line of a window's own that says where the last export went, with a
// link that opens its folder; hidden until then.
class ExportNote : public QLabel {
public:
    explicit ExportNote(QWidget* parent = nullptr);
    void ShowExported(const QString& path);
    QString Path() const { return path_; }
    // Opens the folder, as the link does.
    void OpenFolder() const { OpenFolderOf(path_); }

private:
    QString path_;
};

// The short note an export chosen from the main window's menu shows: not
// modal, with a button that opens the folder. Closes and deletes itself.
QWidget* ShowExportedNote(QWidget* parent, const QString& path);

}  // namespace zerandi
