#pragma once

#include "editor/label_page_services.h"

#include <QPointer>
#include <QWidget>

class QAbstractButton;
class QLayout;
class QLabel;
class QPlainTextEdit;
class QVariantAnimation;
class RequestCancellation;

// The AI generation panel: a description, the deep-thinking choice and a send button that stops the running
// request. What an answer does to the tabs is the opener's business; the panel reports success, failure and
// errors, and stays open with its description after each answer.
class AiGenerateDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int panelWidth = 400;
    static constexpr int gradientMs = 2400;
    enum class SendLook { before, after, stop };

    explicit AiGenerateDialog(LabelPageServices::AiGenerate onGenerate, QWidget *parent = nullptr);
    ~AiGenerateDialog() override;

    QPlainTextEdit *descriptionField() const { return _description; }
    QAbstractButton *deepThinkingChip() const { return _chip; }
    QAbstractButton *sendButton() const { return _send; }
    QAbstractButton *closeButton() const { return _close; }
    QLabel *errorText() const { return _error; }
    QWidget *progressStrip() const { return _strip; }
    bool isLoading() const { return _loading; }
    bool deepThinking() const { return _deepThinking; }
    SendLook sendLook() const;

Q_SIGNALS:
    void closeRequested();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLayout *_buildHeader();
    QWidget *_buildInputCard();
    bool _hasInputText() const;
    void _onInputTextChanged();
    void _onSendOrCancelTap();
    void _submit();
    void _setLoading(bool loading);
    void _finish(const AiGenerateResult &result);
    void _fitHeight();

    LabelPageServices::AiGenerate _onGenerate;
    bool _loading = false;
    bool _deepThinking = false;
    QPointer<RequestCancellation> _cancellation;
    QVariantAnimation *_gradientCtrl;
    QPlainTextEdit *_description;
    QAbstractButton *_chip;
    QAbstractButton *_send;
    QAbstractButton *_close;
    QLabel *_error;
    QWidget *_strip;
};

// Shows the panel at the top right of the window of `context` over a transparent barrier (a click beside it
// closes it); it runs `onGenerate` on every send.
void showAiGenerateDialog(QWidget *context, LabelPageServices::AiGenerate onGenerate);
