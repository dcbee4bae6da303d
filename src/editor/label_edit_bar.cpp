/*
 * Lays out the editor's command bar and carries out its commands. The file button and the AI pill
 * stay fixed at the ends, while the commands, layer buttons and millimetre fields between them
 * scroll sideways. Captions and enabled flags come from two observed providers, whose changes are
 * written into the existing buttons instead of rebuilding the row. Button presses and file menu
 * choices share the same handlers, which act on the selected label or call the page's callbacks.
 * The hidden scroll bar holds the scroll state: its signals decide whether the nudge buttons show
 * and which of them is enabled.
 */
#include "editor/label_edit_bar.h"

#include "editor/label_copies.h"
#include "editor/label_exports.h"
#include "editor/label_file_menu.h"
#include "editor/label_file_opening.h"
#include "editor/selected_label_commands.h"
#include "model/label_editor_provider.h"
#include "model/label_preview_edit_bridge.h"
#include "model/selected_element_style_provider.h"
#include "platform/brand_palette.h"
#include "platform/translations.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

constexpr QRgb dividerColour = brand::lineGrey;
constexpr int fileButtonMargin = 8;
constexpr int aiPillMargin = 12;
constexpr int scrollFrameMs = 16;
// The share of the visible row that one nudge moves: 270 pixels when 600 are visible. Staying
// below one keeps part of the old view on screen.
constexpr double nudgeShare = 0.45;

using Side = ToolbarScrollNudge::Side;

// Builds a complete set of options, as setOptions is given a whole set at each update: caption,
// icon and handler are passed again even when just the enabled flag has changed.
DesktopActionButton::Options commandOptions(const QString &caption, const QString &icon, bool enabled,
                                            std::function<void()> onPressed, double iconSize = 22)
{
    return {.tooltip = caption,
            .label = caption,
            .iconAsset = icon,
            .enabled = enabled,
            .minWidth = 56,
            .iconSize = iconSize,
            .onPressed = std::move(onPressed),
            .style = DesktopActionButtonStyle::iconText,
            .active = false};
}

// The bar's clipboard commands on a page's canvas.
void (*canvasCommandOf(LabelEditBarType type))(const QString &)
{
    switch (type) {
    case LabelEditBarType::cut: return &LabelPreviewEditBridge::cut;
    case LabelEditBarType::copy: return &LabelPreviewEditBridge::copy;
    case LabelEditBarType::paste: return &LabelPreviewEditBridge::paste;
    case LabelEditBarType::delete_: return &LabelPreviewEditBridge::deleteSelection;
    // Not a clipboard command. _onBarItemPressed calls the result directly, so a type added to its
    // clipboard group needs a case here too.
    default: return nullptr;
    }
}

} // namespace

// Builds the widgets first, then connects the signals and observers, and at last fills in the
// current state. The order matters because the handlers use the buttons, the scroll area and both
// nudges without checking that they exist.
LabelEditBar::LabelEditBar(Callbacks callbacks, QWidget *parent) : QWidget(parent), _callbacks(std::move(callbacks))
{
    setObjectName(QStringLiteral("labelEditBar"));
    setFixedHeight(barHeight);
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::white);
    setPalette(background);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(fileButtonMargin, 1, aiPillMargin, 0);
    row->setSpacing(0);
    const LabelEditBarItem &fileItem = labelEditorBarStateProvider().read()->fileItem();
    // Placed outside the scroll area, so the file menu stays in reach however far the row is
    // scrolled.
    _fileButton =
        new DesktopActionButton(commandOptions(
                                    fileItem.title, fileItem.icon, true, [this] { _showLabelFileMenu(); }, 20),
                                this);
    row->addWidget(_fileButton);
    row->addWidget(groupDividerPadded(this));
    _leftNudge = new ToolbarScrollNudge(
        Side::left, [this] { _nudgeScroll(Side::left); }, this);
    row->addWidget(_leftNudge);

    _scroll = new QScrollArea(this);
    _scroll->setObjectName(QStringLiteral("labelEditBarRow"));
    // Its fields are the stops of Tab; the row itself shows no focus.
    _scroll->setFocusPolicy(Qt::NoFocus);
    _scroll->setFrameShape(QFrame::NoFrame);
    // Hidden, yet its range and value go on working; the nudges and the animation read and move
    // the row through it.
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets the row grow to the visible width when there is room; when its content needs more, the
    // scroll bar gets a range.
    _scroll->setWidgetResizable(true);
    _scroll->setWidget(_buildScrollableChildren());
    // QScrollArea::setWidget turns on the widget's own background fill, so both fills are switched
    // off after it, letting the bar's white show through.
    _scroll->viewport()->setAutoFillBackground(false);
    _scroll->widget()->setAutoFillBackground(false);
    row->addWidget(_scroll, 1);

    _rightNudge = new ToolbarScrollNudge(
        Side::right, [this] { _nudgeScroll(Side::right); }, this);
    row->addWidget(_rightNudge);
    _aiPill = new LabelToolbarAiPill([this] { _onAiGeneratePressed(); }, this);
    row->addSpacing(8);
    row->addWidget(_aiPill, 0, Qt::AlignVCenter);

    QScrollBar *bar = _scroll->horizontalScrollBar();
    // A change of range may show or hide the nudges and is checked a moment later; a change of
    // value just enables or disables them and is handled at once.
    connect(bar, &QScrollBar::rangeChanged, this, [this] { _scheduleOverflowCheck(); });
    connect(bar, &QScrollBar::valueChanged, this, [this] { _onScroll(); });
    _itemsObservation = labelEditorBarStateProvider().observe(this, [this] { _showItems(); });
    _styleObservation = selectedElementStyleProvider().observe(this, [this] { _showLayerButtons(); });
    _showItems();
    // The layer buttons were built disabled and without handlers; this call gives them their real
    // state and their callbacks.
    _showLayerButtons();
    _updateOverflow();
}

QWidget *LabelEditBar::groupDividerLine(QWidget *parent)
{
    auto *line = new QWidget(parent);
    line->setFixedSize(1, 24);
    line->setAutoFillBackground(true);
    QPalette colour = line->palette();
    colour.setColor(QPalette::Window, QColor::fromRgba(dividerColour));
    line->setPalette(colour);
    return line;
}

// The line with 8 pixels on each side, 17 wide in all, centred in the height of the row.
QWidget *LabelEditBar::groupDividerPadded(QWidget *parent)
{
    auto *padded = new QWidget(parent);
    auto *row = new QHBoxLayout(padded);
    row->setContentsMargins(8, 0, 8, 0);
    row->addWidget(groupDividerLine(padded), 0, Qt::AlignVCenter);
    return padded;
}

// Makes the scrolling content and fills _commandButtons, _bringToFront, _sendToBack and _mmGrid on
// the way. The returned widget has no parent yet; the scroll area takes ownership of it.
QWidget *LabelEditBar::_buildScrollableChildren()
{
    auto *children = new QWidget;
    auto *row = new QHBoxLayout(children);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const QList<LabelEditBarItem> &items = labelEditorBarStateProvider().read()->value();
    for (qsizetype i = 0; i < items.size(); ++i) {
        // Copied for the handler, which runs long after this loop and must not hold a reference
        // into the provider's list.
        const LabelEditBarType type = items.at(i).type;
        auto *button = new DesktopActionButton(commandOptions(items.at(i).title, items.at(i).icon, items.at(i).enabled,
                                                              [this, type] { _onBarItemPressed(type); }),
                                               children);
        // Button i belongs to item i. commandButton and _showItems rely on this, so dividers and
        // the layer buttons stay out of the list.
        _commandButtons.append(button);
        row->addWidget(button, 0, Qt::AlignCenter);
        // No divider follows the last item here, because the line after the loop adds one in any
        // case and two would stand side by side.
        if (items.at(i).dividerAfter && i + 1 < items.size())
            row->addWidget(groupDividerPadded(children));
    }
    row->addWidget(groupDividerPadded(children));
    _bringToFront = new DesktopActionButton(
        commandOptions(trKey(QStringLiteral("label_top")), QStringLiteral("assets/icon/label_top.png"), false, {}),
        children);
    _sendToBack = new DesktopActionButton(commandOptions(trKey(QStringLiteral("label_bottom")),
                                                         QStringLiteral("assets/icon/label_bottom.png"), false, {}),
                                          children);
    row->addWidget(_bringToFront, 0, Qt::AlignCenter);
    row->addWidget(_sendToBack, 0, Qt::AlignCenter);
    row->addWidget(groupDividerPadded(children));
    _mmGrid =
        new LabelToolbarMmGrid(_callbacks.onMmStep, _callbacks.onMmSetAbsolute, _callbacks.onMmTakeBack, children);
    row->addWidget(_mmGrid, 0, Qt::AlignVCenter);
    // Keeps the groups at the left when the visible row is wider than they are.
    row->addStretch(1);
    return children;
}

// Finds the button by the position of its type in the provider's list; null when the list does not
// have the type. Both lengths bound the search, so a longer list cannot lead past the buttons.
DesktopActionButton *LabelEditBar::commandButton(LabelEditBarType type) const
{
    const QList<LabelEditBarItem> &items = labelEditorBarStateProvider().read()->value();
    for (qsizetype i = 0; i < items.size() && i < _commandButtons.size(); ++i) {
        if (items.at(i).type == type)
            return _commandButtons.at(i);
    }
    return nullptr;
}

ToolbarScrollNudge *LabelEditBar::scrollNudge(Side side) const
{
    return side == Side::left ? _leftNudge : _rightNudge;
}

void LabelEditBar::_showItems()
{
    // The list keeps its order and length: a change is a change of captions or enabled flags.
    const QList<LabelEditBarItem> &items = labelEditorBarStateProvider().read()->value();
    for (qsizetype i = 0; i < items.size() && i < _commandButtons.size(); ++i) {
        const LabelEditBarType type = items.at(i).type;
        // The handler is passed again because the options are replaced as a whole; without it the
        // button would lose its command at the first update.
        _commandButtons.at(i)->setOptions(commandOptions(items.at(i).title, items.at(i).icon, items.at(i).enabled,
                                                         [this, type] { _onBarItemPressed(type); }));
    }
}

void LabelEditBar::_showLayerButtons()
{
    const SelectedElementStyle &style = selectedElementStyleProvider().read()->value();
    // Moving to the front or back needs exactly one selected element that is not locked. With two
    // selected both buttons are off, whatever the style says about moving forward or backward.
    const bool single = style.selectionCount == 1 && !style.allLocked;
    const bool toFront = single && style.canBringForward;
    const bool toBack = single && style.canSendBackward;
    _bringToFront->setOptions(commandOptions(trKey(QStringLiteral("label_top")),
                                             QStringLiteral("assets/icon/label_top.png"), toFront, [this] {
                                                 // Looked up at the press, not when the options are
                                                 // made; a page that set no callback gets a button
                                                 // that does nothing.
                                                 if (_callbacks.onBringToFront)
                                                     _callbacks.onBringToFront();
                                             }));
    _sendToBack->setOptions(commandOptions(trKey(QStringLiteral("label_bottom")),
                                           QStringLiteral("assets/icon/label_bottom.png"), toBack, [this] {
                                               if (_callbacks.onSendToBack)
                                                   _callbacks.onSendToBack();
                                           }));
}

// The common entry for the row's buttons and for the file menu's new, open and save. A command
// that needs a dialog or a selected tab quietly does nothing when there is none.
void LabelEditBar::_onBarItemPressed(LabelEditBarType type)
{
    switch (type) {
    case LabelEditBarType::file: _showLabelFileMenu(); return;
    case LabelEditBarType::save: saveSelectedLabel(this); return;
    case LabelEditBarType::print: _printLabel(); return;
    case LabelEditBarType::label_rotate: rotateSelectedLabelView(); return;
    case LabelEditBarType::undo:
    // One command serves both directions; true means redo.
    case LabelEditBarType::redo: undoSelectedLabel(type == LabelEditBarType::redo); return;
    case LabelEditBarType::open: openChosenLabelFile(this, trKey(QStringLiteral("label_open"))); return;
    case LabelEditBarType::newfile: {
        const auto &showDialog = labelPageServices().showNewLabelDialog;
        if (!showDialog)
            return;
        // Captures nothing of the bar, so the answer may come after the bar is gone. A dialog
        // closed without a label adds no page.
        showDialog(this, [](std::optional<Json> label) {
            if (label)
                addNewLabelPage(std::move(*label));
        });
        return;
    }
    case LabelEditBarType::cut:
    case LabelEditBarType::copy:
    case LabelEditBarType::paste:
    case LabelEditBarType::delete_:
        // The canvas is addressed by the tab's id, so the command reaches the page that is
        // selected at the moment of the press.
        if (const std::optional<PageItemModel> tab = selectedLabelTab())
            canvasCommandOf(type)(tab->id);
        return;
    }
}

void LabelEditBar::_printLabel()
{
    printSelectedLabel(this);
}

void LabelEditBar::_showLabelFileMenu()
{
    // A button that is hidden or not yet laid out gives no usable place for the menu.
    if (!_fileButton->isVisible() || _fileButton->size().isEmpty())
        return;
    // In window coordinates: 28 pixels in from the button's left edge and 2 below its bottom.
    const QPoint anchor = _fileButton->mapTo(window(), QPoint(0, 0)) + QPoint(28, _fileButton->height() + 2);
    const QPointer<LabelEditBar> bar = this;
    FadeMenu::showCascade(this, labelFileCascadeMenuItems(), anchor, [bar](const std::optional<QString> &value) {
        // The menu answers later: by then the bar may be destroyed, which empties the pointer, or
        // hidden, or the menu was closed without a choice. In each case nothing is run.
        if (bar && bar->isVisible() && value)
            bar->_dispatchFileMenuValue(*value);
    });
}

// Turns the menu's text value into a command. New, open and save go through _onBarItemPressed, so
// that menu and button cannot drift apart.
void LabelEditBar::_dispatchFileMenuValue(const QString &value)
{
    switch (labelFileMenuCommand(value)) {
    case LabelFileMenuCommand::none: return;
    case LabelFileMenuCommand::newLabel: _onBarItemPressed(LabelEditBarType::newfile); return;
    case LabelFileMenuCommand::open: _onBarItemPressed(LabelEditBarType::open); return;
    case LabelFileMenuCommand::save: _onBarItemPressed(LabelEditBarType::save); return;
    case LabelFileMenuCommand::print: _printLabel(); return;
    case LabelFileMenuCommand::saveToCloud: saveSelectedLabelToCloud(this); return;
    case LabelFileMenuCommand::saveToLocal: saveSelectedLabelToLocal(this); return;
    case LabelFileMenuCommand::exportJpg: exportSelectedLabel(this, LabelExportFormat::Jpeg); return;
    case LabelFileMenuCommand::exportPng: exportSelectedLabel(this, LabelExportFormat::Png); return;
    case LabelFileMenuCommand::exportPdf: exportSelectedLabel(this, LabelExportFormat::Pdf); return;
    }
}

void LabelEditBar::_onAiGeneratePressed()
{
    const auto &showDialog = labelPageServices().showAiGenerateDialog;
    // Without a callback to receive the result the dialog is not opened at all.
    if (showDialog && _callbacks.onAiGenerate)
        showDialog(this, _callbacks.onAiGenerate);
}

void LabelEditBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    _scheduleOverflowCheck();
}

// Measures on the next timer turn instead of inside the resize or range signal, when the layout
// may still be changing; showing or hiding a nudge alters that same layout. A bar hidden by then
// is skipped.
void LabelEditBar::_scheduleOverflowCheck()
{
    _overflowCheck.start(0, [this] {
        if (isVisible())
            _updateOverflow();
    });
}

void LabelEditBar::_updateOverflow()
{
    const QScrollBar *bar = _scroll->horizontalScrollBar();
    // Scroll positions are whole pixels: any overflow at all is more than half a pixel.
    _overflow = bar->maximum() > bar->minimum();
    _leftNudge->setVisible(_overflow);
    _rightNudge->setVisible(_overflow);
    // The range can change while the value stays, in which case valueChanged is silent, so the
    // enabled states are refreshed here as well.
    _onScroll();
}

// Turns off the nudge that has nowhere left to go. With a range of 0 to 120, value 0 leaves just
// the right one enabled, 50 both, and 120 just the left one.
void LabelEditBar::_onScroll()
{
    const QScrollBar *bar = _scroll->horizontalScrollBar();
    _leftNudge->setEnabled(_overflow && bar->value() > bar->minimum());
    _rightNudge->setEnabled(_overflow && bar->value() < bar->maximum());
}

// Starts from where the row stands, so a press during a running animation continues from the
// current place. With 600 pixels visible, value 100 and maximum 300, right aims at 370 and is held
// to 300, left at -170 and is held to 0.
void LabelEditBar::_nudgeScroll(Side side)
{
    const QScrollBar *bar = _scroll->horizontalScrollBar();
    const int step = int(std::lround(nudgeShare * _scroll->viewport()->width()));
    _scrollFrom = bar->value();
    _scrollTo =
        std::clamp(side == Side::left ? _scrollFrom - step : _scrollFrom + step, bar->minimum(), bar->maximum());
    _scrollStartMs = programTimers().nowMs();
    _stepScrollAnimation();
}

void LabelEditBar::_stepScrollAnimation()
{
    // An ease-out cubic over the animation's time, one step a frame.
    const double t = std::clamp(double(programTimers().nowMs() - _scrollStartMs) / nudgeAnimationMs, 0.0, 1.0);
    // Fast at first, then slowing down: at half time 1 - 0.5³ = 0.875 of the way is done, so a
    // move from 100 to 300 already stands at 275. At t = 1 it lands exactly on _scrollTo.
    const double eased = 1 - std::pow(1 - t, 3);
    // Setting the value also fires valueChanged, so _onScroll updates the nudges during the
    // movement.
    _scroll->horizontalScrollBar()->setValue(int(std::lround(_scrollFrom + (_scrollTo - _scrollFrom) * eased)));
    // Progress is taken from the clock and not from a count of frames, so late frames make the
    // movement coarser but not longer. No further frame is asked for once the time is up.
    if (t < 1)
        _scrollFrame.start(scrollFrameMs, [this] { _stepScrollAnimation(); });
}
