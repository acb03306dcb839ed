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

int WrappedHeight(const QString& text, const QFont& font, int width)
{
    QString lines = text;
    lines.replace('\n', QChar::LineSeparator);
    QTextLayout layout(lines, font);
    layout.setTextOption(WrapAnywhere(Qt::AlignLeft));
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(1, width));
        height += line.height();
    }
    layout.endLayout();
    return static_cast<int>(std::ceil(height));
}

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
    if (WrapsHere()) size.setHeight(std::max(heightForWidth(size.width()), minimumHeight()));
    return size;
}

QSize CCaptionLabel::sizeHint() const { return Capped(QLabel::sizeHint()); }

QSize CCaptionLabel::minimumSizeHint() const { return Capped(QLabel::minimumSizeHint()); }

int CCaptionLabel::heightForWidth(int width) const
{
    if (!WrapsHere()) return QLabel::heightForWidth(width);
    const QMargins margins = contentsMargins();
    const int inner = width - margins.left() - margins.right() - 2 * margin();
    return WrappedHeight(text(), font(), inner) + margins.top() + margins.bottom() + 2 * margin();
}

void CCaptionLabel::paintEvent(QPaintEvent* event)
{
    const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const QString shown = text();
    if (WrapsHere()) {
        QPainter painter(this);
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
        QString lines = shown;
        lines.replace('\n', QChar::LineSeparator);
        painter.drawText(QRectF(room), lines, WrapAnywhere(alignment()));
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
