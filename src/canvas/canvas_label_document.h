#pragma once

#include "model/label_json.h"
#include "platform/observable.h"

#include <QObject>

#include <functional>

// The canvas's own copy of its tab's label map. Gestures and the content host change element maps in it
// in place and raise the data version so that the drawing follows; a completed change is handed to the
// page with `changed`, whose commit stores a deep copy, so the tab's map changes only then.
class CanvasLabelDocument : public QObject {
    Q_OBJECT
public:
    using ChangeCallback = std::function<void(const Json &label)>;

    CanvasLabelDocument(Json label, ChangeCallback onChanged, QObject *parent = nullptr)
        : QObject(parent), _label(std::move(label)), _onChanged(std::move(onChanged))
    {
    }

    Json &label() { return _label; }
    const Json &label() const { return _label; }
    // A rebuild of the page hands over its tab's map anew.
    void replaceLabel(Json label)
    {
        _label = std::move(label);
        raiseDataVersion();
    }

    // Raised by one after every change of the label data that must be redrawn.
    const StateHolder<int> &dataVersion() const { return _dataVersion; }
    void raiseDataVersion() { _dataVersion.set(_dataVersion.value() + 1); }
    // Raises the data version and hands the whole map to the page's commit.
    void changed()
    {
        raiseDataVersion();
        commit();
    }
    // Hands the map to the page's commit without redrawing (the drawing is already up to date).
    void commit()
    {
        if (_onChanged)
            _onChanged(_label);
    }

private:
    Json _label;
    ChangeCallback _onChanged;
    StateHolder<int> _dataVersion{0};
};
