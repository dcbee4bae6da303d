#pragma once

#include "forms/fade_dropdown.h"
#include "forms/label_text_rows.h"

#include <QWidget>

#include <functional>

class FieldValueWatch;
class QPlainTextEdit;

// The forms of one selected barcode or 2-D code: its content, the symbology, where its caption goes (and the
// error-correction level of a 2-D code), then the font, alignment and style of the caption. A key the element
// lacks is shown with its default and stays absent until the user picks a value.
class CodeLabelSettingsForm : public QWidget {
    Q_OBJECT
public:
    using TextReport = std::function<void(const QString &)>;
    struct Reports {
        TextReport onContentChanged;
        TextReport onTypeChanged; // barcodeType or qrCodeType
        TextReport onTextPositionChanged;
        TextReport onErrorCorrectionLevelChanged; // 2-D codes only
        LabelTextRowReports rows;                 // font, alignment and style only
    };
    // Everything in which the barcode form and the 2-D code form differ.
    struct Traits {
        QString contentCaption;
        QString settingsCaption;
        QString typeCaption;
        QString textPositionCaption;
        const char *typeKey;
        QString defaultType;
        // Type labels are the symbology names, the same in every language.
        QList<FadeDropdownItem> typeItems;
        QList<FadeDropdownItem> textPositionItems;
        QList<FadeDropdownItem> levelItems; // empty: no error-correction level
    };

    void setElement(ElementMapRef element);

    QPlainTextEdit *contentField() const { return _contentField; }
    FadeDropdown *typeDropdown() const { return _typeDropdown; }
    FadeDropdown *textPositionDropdown() const { return _textPositionDropdown; }
    FadeDropdown *errorCorrectionDropdown() const { return _levelDropdown; }
    LabelTextRows *rows() const { return _rows; }

protected:
    CodeLabelSettingsForm(Traits traits, ElementMapRef element, Reports reports, QWidget *parent);

private:
    QString _stored(const char *key, const QString &shownWhenAbsent) const;
    void _showStoredChoices();

    Traits _traits;
    ElementMapRef _element;
    Reports _reports;
    QPlainTextEdit *_contentField;
    FieldValueWatch *_contentCtrl;
    FadeDropdown *_typeDropdown;
    FadeDropdown *_textPositionDropdown;
    FadeDropdown *_levelDropdown = nullptr;
    LabelTextRows *_rows;
};

// A one-dimensional code: CODE128, CODE39, EAN8, EAN13, UPC-A, ITF.
class BarcodeLabelSettingsForm : public CodeLabelSettingsForm {
    Q_OBJECT
public:
    BarcodeLabelSettingsForm(ElementMapRef element, Reports reports, QWidget *parent = nullptr);
};

// A two-dimensional code: QR, PDF417, Data Matrix, Aztec.
class QrCodeLabelSettingsForm : public CodeLabelSettingsForm {
    Q_OBJECT
public:
    QrCodeLabelSettingsForm(ElementMapRef element, Reports reports, QWidget *parent = nullptr);
};
