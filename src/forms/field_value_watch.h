#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QLineEdit;
class QPlainTextEdit;

// Hears every change of a text field's value, which is its text with the cursor and the selection: typing,
// pasting, and also a mere move of the cursor (then the text is handed on unchanged). One change is heard
// once, however many of the field's signals it fires. A replacement by the program is not heard here, while
// the field's other listeners still see it.
class FieldValueWatch : public QObject {
    Q_OBJECT
public:
    using OnValueChanged = std::function<void(const QString &text)>;

    FieldValueWatch(QLineEdit *field, OnValueChanged onValueChanged);
    FieldValueWatch(QPlainTextEdit *field, OnValueChanged onValueChanged);

    // Sets the field's text when it differs, without a report.
    void replaceText(const QString &text);
    QString text() const;

private:
    struct Value {
        QString text;
        int cursor = 0;
        int anchor = 0;
        bool operator==(const Value &) const = default;
    };
    Value _read() const;
    void _onSignal();

    QLineEdit *_line = nullptr;
    QPlainTextEdit *_plain = nullptr;
    OnValueChanged _onValueChanged;
    Value _last;
    bool _replacing = false;
};

// A multi-line content field of the element forms: Enter breaks the line; three lines high, scrolling beyond.
QPlainTextEdit *makeFormContentField(const QString &text, const QString &hint, QWidget *parent = nullptr);
// A 28 px single-line field; Enter ends the editing by dropping the focus, which counts as leaving the field.
QLineEdit *makeFormLineField(const QString &text, const QString &hint, QWidget *parent = nullptr);
