#include "app/framework/caption_label.h"

#include <QPainter>
#include <QStyle>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

QTextOption WrapAnywhere(Qt::Alignment alignment)
{
    QTextOption option(alignment);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

struct SWrapped {
    int lines = 0;
    int height = 0;
};

SWrapped Wrap(const QString& text, const QFont& font, int width)
{
    QTextLayout layout(text, font);
    layout.setTextOption(WrapAnywhere(Qt::AlignLeft));
    SWrapped wrapped;
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(1, width));
        height += line.height();
        ++wrapped.lines;
    }
    layout.endLayout();
    wrapped.height = static_cast<int>(std::ceil(height));
    return wrapped;
}

// A wrapped caption shows the lines its layout gives it, else grows to this
// many; a longer text loses its middle.
constexpr int kMostLines = 4;

}  // namespace

CCaptionLabel::CCaptionLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent), mLayoutWidth(QLabel::sizeHint().width())
{
}

bool CCaptionLabel::WrapsHere() const
{
    return wordWrap() && pixmap().isNull() && !Qt::mightBeRichText(text());
}

QSize CCaptionLabel::Capped(QSize size) const
{
    // A width the layout gave (widthChars) counts as the layout's too; a
    // caption that wraps is as wide as that, whatever its first text.
    const int widest = wordWrap() && minimumWidth() > 0 ? minimumWidth() : std::max(mLayoutWidth, minimumWidth());
    size.setWidth(std::min(size.width(), widest));
    // Empty, it keeps the line its first text will take.
    const QMargins margins = contentsMargins();
    size.setHeight(std::max(size.height(), fontMetrics().height() + margins.top() + margins.bottom() + 2 * margin()));
    return size;
}

QSize CCaptionLabel::sizeHint() const { return Capped(QLabel::sizeHint()); }

QSize CCaptionLabel::minimumSizeHint() const { return Capped(QLabel::minimumSizeHint()); }

QString CCaptionLabel::WrappedText(int width) const
{
    QString lines = text();
    lines.replace('\n', QChar::LineSeparator);
    const int most = minimumHeight() > 0 ? std::max(1, minimumHeight() / std::max(1, fontMetrics().lineSpacing()))
                                          : kMostLines;
    // Broken at word boundaries the lines hold less than their width: the
    // text is elided further until it fits.
    QString shown = lines;
    for (int room = width * most; room > 0 && Wrap(shown, font(), width).lines > most; room = room * 9 / 10)
        shown = fontMetrics().elidedText(lines, Qt::ElideMiddle, room);
    return shown;
}

int CCaptionLabel::heightForWidth(int width) const
{
    if (!WrapsHere()) return QLabel::heightForWidth(width);
    const QMargins margins = contentsMargins();
    const int inner = width - margins.left() - margins.right() - 2 * margin();
    return Wrap(WrappedText(inner), font(), inner).height + margins.top() + margins.bottom() + 2 * margin();
}

void CCaptionLabel::paintEvent(QPaintEvent* event)
{
    const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const QString shown = text();
    if (WrapsHere()) {
        QPainter painter(this);
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
        painter.drawText(QRectF(room), WrappedText(room.width()), WrapAnywhere(alignment()));
        return;
    }
    if (!pixmap().isNull() || shown.contains('\n') || Qt::mightBeRichText(shown) ||
        fontMetrics().horizontalAdvance(shown) <= room.width()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    style()->drawItemText(&painter, room, static_cast<int>(alignment()), palette(), isEnabled(),
                          fontMetrics().elidedText(shown, Qt::ElideMiddle, room.width()), foregroundRole());
}
