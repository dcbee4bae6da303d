/*
 * Answers with one fixed label map, decoded and passed on from a zero-delay timer, so the caller
 * has returned before its callback runs.
 */
#include "app/placeholder_new_label_dialog.h"

#include <QTimer>
#include <QWidget>

void NewLabelDialog::show(QWidget *context, std::function<void(std::optional<Json>)> done)
{
    QTimer::singleShot(0, context, [done = std::move(done)] {
        done(decodeLabelJson(R"({"name":"","width":40.0,"height":30.0,"paper":"gap","sizePreset":"40x30mm",
            "columns":1,"columnSpacing":2,"hOffset":0.0,"vOffset":0.0,"bgColor":"ffffff","bgAlpha":1.0,
            "bgImagePath":null,"shape":0})"));
    });
}
