/*
 * Watches a line edit or a plain text edit through its own signals and reports real differences in
 * text, cursor or selection. Each connected signal leads to _onSignal, which reads the field
 * afresh and compares it with _last, the state known so far. replaceText keeps _last in step while
 * _replacing mutes the reports. The two functions at the end make styled form fields.
 */
#include "forms/field_value_watch.h"

#include "forms/form_inputs.h"
#include "platform/brand_palette.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>

FieldValueWatch::FieldValueWatch(QLineEdit *field, OnValueChanged onValueChanged)
    : QObject(field), _line(field), _onValueChanged(std::move(onValueChanged))
{
    // Read before connecting, so the first signal is compared with the field's starting state. The
    // watch is a child of the field and is deleted with it.
    _last = _read();
    connect(field, &QLineEdit::textChanged, this, &FieldValueWatch::_onSignal);
    connect(field, &QLineEdit::cursorPositionChanged, this, &FieldValueWatch::_onSignal);
    connect(field, &QLineEdit::selectionChanged, this, &FieldValueWatch::_onSignal);
}

FieldValueWatch::FieldValueWatch(QPlainTextEdit *field, OnValueChanged onValueChanged)
    : QObject(field), _plain(field), _onValueChanged(std::move(onValueChanged))
{
    _last = _read();
    connect(field, &QPlainTextEdit::textChanged, this, &FieldValueWatch::_onSignal);
    connect(field, &QPlainTextEdit::cursorPositionChanged, this, &FieldValueWatch::_onSignal);
    connect(field, &QPlainTextEdit::selectionChanged, this, &FieldValueWatch::_onSignal);
}

QString FieldValueWatch::text() const
{
    return _line ? _line->text() : _plain->toPlainText();
}

void FieldValueWatch::replaceText(const QString &text)
{
    if (this->text() == text)
        return;
    // The field's signals arrive during the call that sets the text, so the flag must span it.
    // _last is read again afterwards, or the next cursor move would be compared with the text from
    // before the replacement.
    _replacing = true;
    if (_line)
        _line->setText(text);
    else
        _plain->setPlainText(text);
    _replacing = false;
    _last = _read();
}

FieldValueWatch::Value FieldValueWatch::_read() const
{
    if (_line) {
        const int cursor = _line->cursorPosition();
        int anchor = cursor;
        // The anchor is the end of the selection opposite the cursor: with positions 1 to 4
        // selected, a cursor at 1 gives anchor 4 and a cursor at 4 gives anchor 1.
        if (_line->hasSelectedText())
            anchor = _line->selectionStart() == cursor ? _line->selectionEnd() : _line->selectionStart();
        return {_line->text(), cursor, anchor};
    }
    const QTextCursor cursor = _plain->textCursor();
    return {_plain->toPlainText(), cursor.position(), cursor.anchor()};
}

void FieldValueWatch::_onSignal()
{
    if (_replacing)
        return;
    const Value value = _read();
    if (value == _last)
        return;
    // Stored before the report, so signals fired by edits inside the callback are compared with
    // this value, not the old one.
    _last = value;
    if (_onValueChanged)
        _onValueChanged(value.text);
}

QPlainTextEdit *makeFormContentField(const QString &text, const QString &hint, QWidget *parent)
{
    auto *field = new QPlainTextEdit(text, parent);
    field->setPlaceholderText(hint);
    QFont font = field->font();
    font.setPixelSize(12);
    field->setFont(font);
    field->setTabChangesFocus(true);
    const int lines = 3;
    // With a document margin of 4, a frame of 1 and a line spacing of 15, this is 8 + 2 + 4 = 14,
    // and the field becomes 3 * 15 + 14 = 59 px high.
    const int margins = int(field->document()->documentMargin() * 2) + field->frameWidth() * 2 + 4;
    field->setFixedHeight(QFontMetrics(font).lineSpacing() * lines + margins);
    field->setStyleSheet(
        QStringLiteral("QPlainTextEdit { border: 0.6px solid %1; border-radius: 4px; background: white; }"
                       " QPlainTextEdit:focus { border: 1px solid %2; }")
            .arg(brand::css(brand::lineGrey), brand::css(brand::blue)));
    return field;
}

QLineEdit *makeFormLineField(const QString &text, const QString &hint, QWidget *parent)
{
    auto *field = new QLineEdit(text, parent);
    field->setPlaceholderText(hint);
    field->setFixedHeight(28);
    QFont font = field->font();
    font.setPixelSize(12);
    field->setFont(font);
    field->setStyleSheet(
        QStringLiteral("QLineEdit { border: 0.6px solid %1; border-radius: 4px; padding-left: 6px; background: white; }"
                       " QLineEdit:focus { border: 1px solid %2; }")
            .arg(brand::css(brand::lineGrey), brand::css(brand::blue)));
    leaveOnEnter(field);
    return field;
}
