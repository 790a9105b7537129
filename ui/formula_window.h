#pragma once

#include <QWidget>

class QLabel;
class QScrollArea;

namespace zerandi {

// TK042F002: shows the formula sheet of the current variant. Closing only
// hides it; the sheet shown stays until the next load.
class TK042F002 : public QWidget {
    Q_OBJECT
public:
    explicit TK042F002(QWidget* parent = nullptr);

    // Replaces the picture shown. A file that cannot be read leaves the view
    // without a picture, naming the file instead.
    void LoadSheet(const QString& path);
    QString loadedPath() const { return loadedPath_; }
    bool hasPicture() const;

private:
    QScrollArea* view_;
    QLabel* picture_;
    QString loadedPath_;
};

}  // namespace zerandi
