#pragma once

#include <QLabel>

// A text cut with an ellipsis on one line to the width inside its margins, however long; the whole text is its
// tooltip.
class ElidedLabel : public QLabel {
public:
    using QLabel::QLabel;
    void setFullText(const QString &text)
    {
        _full = text;
        setToolTip(text);
        refresh();
    }
    const QString &fullText() const { return _full; }
    void refresh() { setText(fontMetrics().elidedText(_full, Qt::ElideRight, qMax(0, contentsRect().width()))); }
    QSize minimumSizeHint() const override { return QSize(0, QLabel::minimumSizeHint().height()); }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        refresh();
    }

private:
    QString _full;
};
