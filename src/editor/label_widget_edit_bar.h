#pragma once

#include "editor/label_page_commands.h"
#include "forms/desktop_action_button.h"
#include "model/label_bar_model.h"
#include "platform/observation.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class FadeDropdown;

// One tool of the element edit bar.
struct LabelWidgetEditItem {
    QString icon;
    LabelWidgetEditType type;
    QString tooltip; // translated
    bool dividerAfter = false;
};

// The fifteen tools in their order.
QList<LabelWidgetEditItem> getLabelEditBarItems();

// The formatting and arrangement bar over the canvas, 40 px high: the font family and size dropdowns and the
// tools (bold, italic, underline, strike-through, inverted fill, six alignments, two distributions, a quarter
// turn, lock). It shows the selection's style and hands every change, one attribute at a time, to the page's
// commands after updating the style at once.
class LabelWidgetEditBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int barHeight = 40;

    struct Callbacks {
        std::function<void(const LabelStyleChange &)> onStyleChange;
        // The size as its field reads it.
        std::function<void(const std::optional<QString> &fontFamily, const std::optional<NumberEntry> &fontSize)>
            onFontChange;
        std::function<void(LabelWidgetEditType)> onAlign;
        std::function<void()> onRotate90;
        std::function<void()> onLockToggle;
    };

    explicit LabelWidgetEditBar(Callbacks callbacks, QWidget *parent = nullptr);

    DesktopActionButton *toolButton(LabelWidgetEditType type) const;
    FadeDropdown *familyDropdown() const { return _familyDropdown; }
    FadeDropdown *sizeDropdown() const { return _sizeDropdown; }

    void _handleToolbarButtonTap(LabelWidgetEditType type);

private:
    void _buildFontDropdowns();
    // The tools, in a row that scrolls sideways when the bar is narrow.
    QWidget *_buildToolRow();
    void _follow();
    bool _isToolEnabled(LabelWidgetEditType type) const;

    Callbacks _callbacks;
    QList<LabelWidgetEditItem> _items;
    QList<DesktopActionButton *> _tools;
    FadeDropdown *_familyDropdown = nullptr;
    FadeDropdown *_sizeDropdown = nullptr;
    Observation _styleObservation;
};
