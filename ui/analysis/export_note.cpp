/*
 * Announces a finished export in two forms: a label that a window keeps hidden until it shows it,
 * and a standalone non-modal message box. Both say ExportedText and offer to open the folder that
 * holds the file. Every folder opening goes through one replaceable FolderOpener, which is held in
 * a function-local static and starts as the desktop file manager.
 */
#include "export_note.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace zerandi {

namespace {

void OpenInFileManager(const QString& folder) { QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); }

// The static is built on the first call, so SetFolderOpener and OpenFolderOf share one opener and
// need no setup order.
FolderOpener& Opener() {
    static FolderOpener opener = OpenInFileManager;
    return opener;
}

const QString kOpenFolder = QStringLiteral("打开文件夹");

}  // namespace

QString ExportedText(const QString& path) { return QStringLiteral("已导出：%1").arg(QDir::toNativeSeparators(path)); }

void OpenFolderOf(const QString& path) { Opener()(QFileInfo(path).absolutePath()); }

// An empty std::function tests false, so passing {} puts the file manager back.
void SetFolderOpener(FolderOpener opener) { Opener() = opener ? std::move(opener) : OpenInFileManager; }

ExportNote::ExportNote(QWidget* parent) : QLabel(parent) {
    setObjectName("ExportNote");
    setWordWrap(true);
    setTextFormat(Qt::RichText);
    setTextInteractionFlags(Qt::TextBrowserInteraction);
    setVisible(false);
    connect(this, &QLabel::linkActivated, this, [this] { OpenFolder(); });
}

void ExportNote::ShowExported(const QString& path) {
    path_ = path;
    // The path text is HTML-escaped because the label renders rich text. The link's href is never
    // read: the linkActivated handler ignores it and opens path_.
    setText(ExportedText(path).toHtmlEscaped() + QStringLiteral("　<a href=\"folder\">%1</a>").arg(kOpenFolder));
    setToolTip(QFileInfo(path).absolutePath());
    setVisible(true);
}

QWidget* ShowExportedNote(QWidget* parent, const QString& path) {
    auto* note = new QMessageBox(QMessageBox::Information, QStringLiteral("已导出"), ExportedText(path),
                                 QMessageBox::NoButton, parent);
    note->setObjectName("ExportedNote");
    note->setTextFormat(Qt::PlainText);
    note->setWindowModality(Qt::NonModal);
    note->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton* open = note->addButton(kOpenFolder, QMessageBox::ActionRole);
    open->setObjectName("OpenFolderButton");
    note->addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
    // The lambda copies path, so the button still works after the caller's string is gone.
    QObject::connect(open, &QPushButton::clicked, note, [path] { OpenFolderOf(path); });
    note->show();
    return note;
}

}  // namespace zerandi
