#pragma once

#include <QTextEdit>

namespace zerandi {

// RichEdit1, the read-only result box: both scroll bars, the colour of button
// faces, "宋体" 14 pixels. Lines are set 16 pixels apart, as that font sets
// them, so that a two-point report's eight lines fit the box whatever CJK
// font stands in for it. Not a Tab stop.
class ResultBox : public QTextEdit {
    Q_OBJECT
public:
    static constexpr int kLinePixels = 16;

    explicit ResultBox(QWidget* parent = nullptr);

    // Replaces the text with these lines.
    void ShowLines(const QString& lines);
};

}  // namespace zerandi
