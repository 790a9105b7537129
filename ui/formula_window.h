#pragma once

#include <QWidget>

class QKeyEvent;

namespace zerandi {

class SheetView;

// TK042F002: shows the formula sheet of the current variant. Closing (also
// with Esc) only hides it; the sheet shown stays until the next load.
class TK042F002 : public QWidget {
    Q_OBJECT
public:
    explicit TK042F002(QWidget* parent = nullptr);

    // Replaces the picture shown. A file that cannot be read leaves the view
    // without a picture, naming the file instead.
    void LoadSheet(const QString& path);
    QString loadedPath() const { return loadedPath_; }
    bool hasPicture() const;
    SheetView* view() const { return view_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    SheetView* view_;
    QString loadedPath_;
};

}  // namespace zerandi
