#pragma once

#include "model/label_json.h"

#include <QWidget>

class LabelPrintPreviewView;
class QAbstractButton;

// The preview side of the print preview: the label's name, size and columns, then the pages as they will
// print with the buttons that zoom them.
class LabelPrintPreviewSide : public QWidget {
    Q_OBJECT
public:
    LabelPrintPreviewSide(const Json &labelData, const QString &labelName, QWidget *parent = nullptr);

    void zoomIn();
    void zoomOut();
    void resetZoom();

    LabelPrintPreviewView *view() const { return _view; }
    QAbstractButton *zoomInButton() const { return _zoomIn; }
    QAbstractButton *zoomOutButton() const { return _zoomOut; }
    QAbstractButton *zoomResetButton() const { return _zoomReset; }

private:
    QWidget *_buildHeader();

    LabelPrintPreviewView *_view = nullptr;
    QAbstractButton *_zoomIn = nullptr;
    QAbstractButton *_zoomOut = nullptr;
    QAbstractButton *_zoomReset = nullptr;
};
