#pragma once

#include "model/label_json.h"
#include "platform/observable.h"

#include <QObject>

#include <functional>
#include <memory>
#include <utility>

// The canvas's own copy of its tab's label map. Gestures and the content host change element maps in it
// in place and raise the data version so that the drawing follows; a completed change is handed to the
// page with `changed`, whose commit stores a deep copy, so the tab's map changes only then.
class CanvasLabelDocument : public QObject {
    Q_OBJECT
public:
    using ChangeCallback = std::function<void(const Json &label)>;

    CanvasLabelDocument(std::shared_ptr<const Json> tabLabel, ChangeCallback onChanged, QObject *parent = nullptr)
        : QObject(parent), _label(*tabLabel), _tabLabel(std::move(tabLabel)), _onChanged(std::move(onChanged))
    {
    }

    Json &label() { return _label; }
    const Json &label() const { return _label; }
    // The tab's map the copy was made from, or found equal to since; it never changes, so work on other
    // threads may read it where the copy may change under them. The copy may have changed since.
    const std::shared_ptr<const Json> &tabLabel() const { return _tabLabel; }
    // A rebuild of the page hands over its tab's map anew.
    void replaceLabel(std::shared_ptr<const Json> tabLabel)
    {
        _label = *tabLabel;
        _tabLabel = std::move(tabLabel);
        raiseDataVersion();
    }
    // The tab's map, handed over anew, equals the copy: nothing to redraw.
    void keepTabLabel(std::shared_ptr<const Json> tabLabel) { _tabLabel = std::move(tabLabel); }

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
    // Where a choice that the label keeps but that is no edit of it goes (a table's chosen cells): stored without
    // an undo step. Without it such a choice reaches the page with the next commit.
    void setSelectionStore(ChangeCallback store) { _onSelectionStored = std::move(store); }
    // Raises the data version and hands the whole map to the page to keep a choice, not an edit.
    void selectionChanged()
    {
        raiseDataVersion();
        if (_onSelectionStored)
            _onSelectionStored(_label);
    }

private:
    Json _label;
    std::shared_ptr<const Json> _tabLabel;
    ChangeCallback _onChanged;
    ChangeCallback _onSelectionStored;
    StateHolder<int> _dataVersion{0};
};
