#pragma once

#include "forms/label_text_rows.h"

#include <QWidget>

#include <functional>

class FieldValueWatch;
class QPlainTextEdit;

// The form of one selected text element: its content, then the shared text rows. It never changes the map:
// every change goes to a report, and the owner hands the stored result back through setElement.
class TextLabelSettingsForm : public QWidget {
    Q_OBJECT
public:
    struct Reports {
        std::function<void(const QString &content)> onContentChanged;
        LabelTextRowReports rows;
    };

    TextLabelSettingsForm(ElementMapRef element, Reports reports, QWidget *parent = nullptr);

    // A map that is not the one read before replaces the content when it differs, without a report.
    void setElement(ElementMapRef element);

    QPlainTextEdit *contentField() const { return _contentField; }
    LabelTextRows *rows() const { return _rows; }

private:
    ElementMapRef _element;
    Reports _reports;
    QPlainTextEdit *_contentField;
    FieldValueWatch *_contentCtrl;
    LabelTextRows *_rows;
};
