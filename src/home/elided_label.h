#pragma once

#include <QLabel>

// A text cut with an ellipsis on one line, however long; the whole text is its tooltip.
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
    void refresh() { setText(fontMetrics().elidedText(_full, Qt::ElideRight, qMax(0, width()))); }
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

// A one-colour text of `px` pixels, semi-bold when asked.
inline QLabel *pixelText(const QString &text, int px, const QColor &colour, bool semiBold = false)
{
    auto *label = new QLabel(text);
    QFont font = label->font();
    font.setPixelSize(px);
    if (semiBold)
        font.setWeight(QFont::DemiBold);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
    return label;
}
