#pragma once

#include "model/label_json.h"

#include <QWidget>

#include <functional>
#include <optional>

class LabelSettingsForm;
class NewLabelPreview;
class QPushButton;
class QAbstractButton;

// The map a confirmed new-label dialog hands back: exactly the keys of a new label, in their order, read
// from the settings (new-label defaults for what is missing) with size, columns and spacing clamped.
Json newLabelResult(const Json &settings);

// The card of the new-label dialog: the label settings form beside the preview, and the confirm button.
class NewLabelDialog : public QWidget {
    Q_OBJECT
public:
    // Opens the dialog over the window of `context`; `done` gets the new label's map on confirm, or
    // nothing when the dialog is closed.
    static void show(QWidget *context, std::function<void(std::optional<Json>)> done);
    // Opens the dialog and, on confirm, the new label's tab.
    static void showAndAddPage(QWidget *context);

    explicit NewLabelDialog(QWidget *parent = nullptr);
    // The current settings: the last report of the form, or empty before its first.
    const Json &settings() const { return _settings; }
    LabelSettingsForm *form() const { return _form; }
    NewLabelPreview *preview() const { return _preview; }
    QPushButton *confirmButton() const { return _confirm; }
    QAbstractButton *closeButton() const { return _close; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Json _settings = Json::object();
    LabelSettingsForm *_form;
    NewLabelPreview *_preview;
    QPushButton *_confirm;
    QAbstractButton *_close;
};
