#pragma once

#include <QWidget>

class QBoxLayout;

namespace zerandi {

// Widgets side by side where the row is wide enough for all of them, else
// one above the other, so that a narrow window does not scroll sideways.
class StackingRow : public QWidget {
public:
    explicit StackingRow(QWidget* parent = nullptr);
    void addWidget(QWidget* widget, int stretch = 0);
    bool Stacked() const;

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int SideBySideWidth() const;
    QBoxLayout* layout_;
};

}  // namespace zerandi
