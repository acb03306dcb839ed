// The framework's caption: a label whose size comes from its layout, never
// from the texts the program shows in it later. A longer text is shown with
// its middle elided (both ends stay readable) or, where the caption wraps,
// on more lines, a word too long for a line (a URL, a path) broken where
// the line ends, and its middle elided past a few lines; the window keeps
// its width either way, and grows by those few lines at most.
#pragma once

#include <QLabel>

class CCaptionLabel : public QLabel {
public:
    // `text` is the layout's caption: the widest the caption asks to be.
    CCaptionLabel(const QString& text, QWidget* parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize Capped(QSize size) const;
    // Plain text that wraps: drawn and measured here rather than by QLabel,
    // which never breaks a word.
    bool WrapsHere() const;
    // The text as it is wrapped into `width`: its middle elided when it
    // needs more lines than the caption grows to.
    QString WrappedText(int width) const;

    int mLayoutWidth;
};
