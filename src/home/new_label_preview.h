#pragma once

#include "model/label_json.h"

#include <QWidget>

// The to-scale sketch of a new label strip: the column boxes fitted into 260 × 280 pixels, with at least
// 8 pixels of height and, between columns, 3 pixels of gap.
struct NewLabelPreviewFit {
    double widthMm = 40;
    double heightMm = 30;
    int columns = 1;
    std::int64_t spacingMm = 2;
    double columnWidth = 0;
    double columnHeight = 0;
    double gap = 0;
    double cornerRadius = 0;
};

// Fits the boxes of a label settings map (missing keys read as the new-label defaults).
NewLabelPreviewFit fitNewLabelPreview(const Json &settings);

class NewLabelPreview : public QWidget {
    Q_OBJECT
public:
    explicit NewLabelPreview(QWidget *parent = nullptr);
    void setSettings(const Json &settings);
    const NewLabelPreviewFit &fit() const { return _fit; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Json _settings;
    NewLabelPreviewFit _fit;
};
