#include "app/framework/caption_label.h"

#include <QPainter>
#include <QStyle>
#include <QTextDocument>

#include <algorithm>

CCaptionLabel::CCaptionLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent), mLayoutWidth(QLabel::sizeHint().width())
{
}

QSize CCaptionLabel::Capped(QSize size) const
{
    // A width the layout gave (widthChars) counts as the layout's too.
    size.setWidth(std::min(size.width(), std::max(mLayoutWidth, minimumWidth())));
    return size;
}

QSize CCaptionLabel::sizeHint() const { return Capped(QLabel::sizeHint()); }

QSize CCaptionLabel::minimumSizeHint() const { return Capped(QLabel::minimumSizeHint()); }

void CCaptionLabel::paintEvent(QPaintEvent* event)
{
    const QRect room = contentsRect();
    const QString shown = text();
    if (wordWrap() || !pixmap().isNull() || shown.contains('\n') || Qt::mightBeRichText(shown) ||
        fontMetrics().horizontalAdvance(shown) <= room.width()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    style()->drawItemText(&painter, room, static_cast<int>(alignment()), palette(), isEnabled(),
                          fontMetrics().elidedText(shown, Qt::ElideMiddle, room.width()), foregroundRole());
}
