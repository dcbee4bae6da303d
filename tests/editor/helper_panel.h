#pragma once

#include "helper_label_page.h"

#include "editor/label_properties_panel.h"
#include "model/fake_text_engine.h"
#include "support/dropdown_picking.h"

class FadeDropdown;

// The fake engine every panel test measures with.
const FakeTextEngine &panelTestEngine();

// A label page on the fake timers and the fake text engine, its undo history kept as the edit bar keeps it.
struct PanelPage : FakeTimedPage {
    Observation history;

    explicit PanelPage(const Json &label, QSize size = {1280, 800});

    LabelPropertiesPanel &panel() const { return page->propertiesPanel(); }
    template <typename Form>
    Form *form() const
    {
        return qobject_cast<Form *>(panel().form());
    }
    qsizetype steps() const { return undo().snapshots.size(); }
};

// Deletes the forms the panel replaced, as the event loop would once their reports have returned.
void deleteReplacedForms();
