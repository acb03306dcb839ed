// The framework's caption: a label whose size comes from its layout, never
// from the texts the program shows in it later. A longer text is shown with
// its middle elided (both ends stay readable) or, where the caption wraps,
// on more lines; the window keeps its width either way.
#pragma once

#include <QLabel>

class CCaptionLabel : public QLabel {
public:
    // `text` is the layout's caption: the widest the caption asks to be.
    CCaptionLabel(const QString& text, QWidget* parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize Capped(QSize size) const;

    int mLayoutWidth;
};
