#pragma once

#include "forms/label_text_rows.h"

#include <QList>
#include <QValidator>
#include <QWidget>

#include <functional>

class FadeDropdown;
class FieldValueWatch;
class QLineEdit;
class QPushButton;

// Start and end of a serial sequence: empty, or a whole number 1 to 99 without leading zeros; an edit that
// would give anything else is refused whole and the field keeps its text.
class _OneToNinetyNineInputFormatter : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;
    static bool accepts(const QString &text);
};

// The form of one selected serial-number element: the sequence fields, make-sequence, then the shared text
// rows. The prefix is reported on every change of its value; the other fields when they lose the focus, as
// typed; make-sequence builds the lines from the texts as they stand.
class SerialNumberLabelSettingsForm : public QWidget {
    Q_OBJECT
public:
    using TextReport = std::function<void(const QString &)>;
    struct Reports {
        TextReport onPrefixCodeChanged;
        TextReport onStartCodeChanged;
        TextReport onEndCodeChanged;
        TextReport onSuffixCodeChanged;
        TextReport onIntervalChanged;
        TextReport onRepeatCountChanged;
        TextReport onPadZeroChanged;
        std::function<void(const QString &content, const QString &prefix)> onMakeSequence;
        LabelTextRowReports rows;
    };
    enum Field { prefix, start, end, suffix, interval, repeatCount };

    SerialNumberLabelSettingsForm(ElementMapRef element, Reports reports, QWidget *parent = nullptr);
    ~SerialNumberLabelSettingsForm() override;

    void setElement(ElementMapRef element);

    QLineEdit *field(Field field) const { return _fields[field]; }
    FadeDropdown *padZeroDropdown() const { return _padZeroDropdown; }
    QPushButton *makeSequenceButton() const { return _makeSequence; }
    LabelTextRows *rows() const { return _rows; }

private:
    // The captioned sequence fields, by Field.
    QList<QWidget *> _buildSequenceGroups();
    QWidget *_buildPadZeroGroup();
    QPushButton *_buildMakeSequenceButton();
    QString _display(Field field) const;
    QString _storedPadZero() const;
    void _onMakeSequencePressed();

    ElementMapRef _element;
    Reports _reports;
    bool _disposing = false;
    QList<QLineEdit *> _fields;
    FieldValueWatch *_prefixCodeCtrl;
    QList<QObject *> _focusWatches;
    QString _padZero;
    FadeDropdown *_padZeroDropdown;
    QPushButton *_makeSequence;
    LabelTextRows *_rows;
};
