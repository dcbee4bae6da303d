/*
 * Puts the label editor of one tab together: the edit bar on top, the add bar, canvas and
 * properties panel in the middle, the bottom bar below. The bars' callbacks go mostly to
 * _commands, while the canvas hands its changes to _state. A change in the home provider comes
 * back through _rebuild, which gives the stored label to the canvas, the panel and the bottom bar
 * if it is another object than the one shown. The tab in front also owns the shared selection
 * style, which _followSelection and _rebuild refresh.
 */
#include "editor/qb_label_page.h"

#include "canvas/label_preview_widget.h"
#include "editor/label_bottom_bar.h"
#include "editor/label_edit_add_widget_bar.h"
#include "editor/label_edit_bar.h"
#include "editor/label_page_defaults.h"
#include "editor/label_page_services.h"
#include "editor/label_properties_panel.h"
#include "editor/label_widget_edit_bar.h"
#include "forms/label_settings_form.h"
#include "model/home_provider.h"
#include "model/label_guard.h"
#include "model/label_preview_edit_bridge.h"
#include "model/label_undo_provider.h"
#include "platform/brand_palette.h"
#include "platform/save_shortcut_focus.h"
#include "services/sticker_recent_store.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

constexpr QRgb dividerColour = brand::lineGrey;
constexpr QRgb pageColour = 0xFFFFFFFF;

// The palette colour alone paints nothing on a plain child widget; the automatic filling has to be
// on, or the parent shows through.
void paintBackground(QWidget *widget, QRgb colour)
{
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(colour));
    widget->setPalette(palette);
}

// A 1-pixel line between two parts of the page.
QWidget *divider(Qt::Orientation orientation, QWidget *parent)
{
    auto *line = new QWidget(parent);
    if (orientation == Qt::Horizontal)
        line->setFixedHeight(1);
    else
        line->setFixedWidth(1);
    paintBackground(line, dividerColour);
    return line;
}

// An empty place that a bar or the panel takes.
QWidget *slot(const QString &objectName, QWidget *parent)
{
    auto *place = new QWidget(parent);
    place->setObjectName(objectName);
    auto *layout = new QVBoxLayout(place);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return place;
}

// The page's default label stands in for a tab without one.
std::shared_ptr<const Json> shownLabelOf(std::shared_ptr<const Json> stored)
{
    // The pointer must not be null; a tab without a label is one whose JSON is empty.
    if (!stored->empty())
        return stored;
    // One shared object for as long as the program runs. _rebuild compares pointers, so a fresh
    // default on each call would look like a new label each time.
    static const auto label = std::make_shared<const Json>(labelPageDefaultData());
    return label;
}

} // namespace

QBLabelPage::QBLabelPage(const QString &pageId, std::shared_ptr<const Json> labelData, QWidget *parent,
                         const TextEngine &textEngine)
    : QWidget(parent), _state(pageId, std::move(labelData))
{
    setObjectName(QStringLiteral("labelPage"));
    paintBackground(this, pageColour);
    _state._registerUndoApplier();
    // The callback holds this page, so the destructor has to unregister it under the same page id.
    LabelPreviewEditBridge::registerSelectionNudge(
        pageId, [this](double dx, double dy) { return _commands._tryNudgeSelectionMm(dx, dy); });
    // Creates the widgets that the reader and the handlers connected below work on, so it comes
    // before them.
    _build(textEngine);
    _state.setCanvasLabelReader([this] { return &_canvas->labelData(); });
    // Not at once: the canvas is still inside the gesture that handed the change over.
    connect(&_state, &QBLabelPageState::commitDropped, this,
            [this] { _state._afterNextFrame([this] { _rebuild(true); }); });
    connect(&_state.activeAddType(), &ObservableBase::changed, this,
            [this] { _showStickerColumn(_state.activeAddType().value() == LabelEditAddType::stickers); });
    // The selection goes first: _rebuild asks whether the history observation is active, and that
    // has to be right for the tab now in front.
    _tabsObservation = homePageViewModelProvider().observe(this, [this] {
        _followSelection();
        _rebuild();
    });
    // Covers the state at creation, when this tab may already be the selected one. No _rebuild is
    // needed, as _build has just read the stored label.
    _followSelection();
}

// The explicit deletes are needed because of the order C++ destroys things in: _state is a member
// and goes before the QWidget base class, which would delete remaining children only afterwards.
QBLabelPage::~QBLabelPage()
{
    _state.dispose();
    LabelPreviewEditBridge::unregisterSelectionNudge(_state.pageId());
    // The canvas shares the state's holders and the panel's forms report to the state: both go before it.
    delete _canvas;
    _canvas = nullptr;
    delete _panel;
    _panel = nullptr;
}

LabelSettingsForm &QBLabelPage::settingsForm() const
{
    // Callers must make sure that the panel has a settings form at this moment; the assertion
    // checks it in debug builds.
    Q_ASSERT(_panel->labelSettingsForm());
    return *_panel->labelSettingsForm();
}

void QBLabelPage::_build(const TextEngine &textEngine)
{
    // Set before the widgets are made: canvas, panel and bottom bar all start from this one
    // object, and the first _rebuild compares against it.
    _shownData = shownLabelOf(_state._storedLabelData());
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    QWidget *editBarSlot = slot(QStringLiteral("labelEditBarSlot"), this);
    _editBar = new LabelEditBar(
        {.onMmStep = [this](LabelToolbarMmField field,
                            int direction) { _commands._handleToolbarMmStep(field, direction); },
         .onMmSetAbsolute = [this](LabelToolbarMmField field, double millimetres,
                                   bool whileTyping) {
             // The flag is passed on because a value sent at a pause in the typing is still being
             // made. If the typing is then given up, onMmTakeBack below undoes it through the
             // state.
             _commands._handleToolbarMmSetAbsolute(field, millimetres, whileTyping);
         },
         .onMmTakeBack = [this] { _state._takeBackLiveChange(); },
         .onBringToFront = [this] { _commands._bringSelectionToFront(); },
         .onSendToBack = [this] { _commands._sendSelectionToBack(); },
         .onAiGenerate =
             [this](const QString &prompt, RequestCancellation *cancellation, bool deepThinking,
                    std::function<void(const AiGenerateResult &)> done) {
                 _handleAiGenerate(prompt, cancellation, deepThinking, std::move(done));
             }},
        editBarSlot);
    editBarSlot->layout()->addWidget(_editBar);
    page->addWidget(editBarSlot);
    page->addWidget(divider(Qt::Horizontal, this));

    // Kept as a member because _showStickerColumn later inserts its column into this layout, by
    // index. The order here is add bar, line, centre, line, panel.
    _workArea = new QWidget(this);
    auto *work = new QHBoxLayout(_workArea);
    work->setContentsMargins(0, 0, 0, 0);
    work->setSpacing(0);
    QWidget *addBar = slot(QStringLiteral("labelAddBarSlot"), _workArea);
    addBar->setFixedWidth(addBarWidth);
    _addBar = new LabelEditAddWidgetBar([this](const LabelEditAddItem &item) { _commands._handleAddItem(item); },
                                        [this](LabelEditAddType type) { _selectAddType(type); }, _state.activeAddType(),
                                        addBar);
    addBar->layout()->addWidget(_addBar);
    work->addWidget(addBar);
    work->addWidget(divider(Qt::Vertical, _workArea));

    auto *centre = new QWidget(_workArea);
    auto *centreColumn = new QVBoxLayout(centre);
    centreColumn->setContentsMargins(0, 0, 0, 0);
    centreColumn->setSpacing(0);
    QWidget *elementBarSlot = slot(QStringLiteral("labelElementBarSlot"), centre);
    _elementBar = new LabelWidgetEditBar(
        {.onStyleChange = [this](const LabelStyleChange &change) { _commands._handleToolbarStyleChange(change); },
         .onFontChange =
             [this](const std::optional<QString> &family, const std::optional<NumberEntry> &size) {
                 _commands._handleToolbarFontChange(family, size);
             },
         .onAlign = [this](LabelWidgetEditType type) { _commands._handleCanvasAlign(type); },
         .onRotate90 = [this] { _commands._handleToolbarRotate90(); },
         .onLockToggle = [this] { _commands._handleLockToggle(); }},
        elementBarSlot);
    elementBarSlot->layout()->addWidget(_elementBar);
    centreColumn->addWidget(elementBarSlot);
    centreColumn->addWidget(divider(Qt::Horizontal, centre));
    // The canvas works on the state's own holders, and the bottom bar below gets the same canvas
    // state notifier, so these parts follow one state.
    LabelPreviewHolders holders{_state.canvasStateNotifier(), _state.selectedIdsNotifier(),
                                _state.imageBcsLiveNotifier(), &_state.canvasSizeNotifier()};
    _canvas = new LabelPreviewWidget(
        _shownData, _state.pageId(), holders, [this](const Json &label) { _state._commitLabelData(label); },
        [this](const LabelCanvasState &previous, const LabelCanvasState &current) {
            _state._onCanvasUserCommitted(previous, current);
        },
        centre);
    // Selections are stored by another way than edits, which go through the commit callback given
    // above.
    _canvas->setSelectionStore([this](const Json &label) { _state._applyLabelDataSyncOnly(label); });
    centreColumn->addWidget(_canvas, 1);
    // The add bar and the panel have fixed widths, so the centre takes what the window leaves.
    work->addWidget(centre, 1);
    work->addWidget(divider(Qt::Vertical, _workArea));
    QWidget *panel = slot(QStringLiteral("labelPropertiesPanelSlot"), _workArea);
    panel->setFixedWidth(panelWidth);
    _panel = new LabelPropertiesPanel(_state, textEngine, panel);
    _panel->setLabelData(_shownData);
    panel->layout()->addWidget(_panel);
    work->addWidget(panel);
    page->addWidget(_workArea, 1);

    page->addWidget(divider(Qt::Horizontal, this));
    _bottomBar = new LabelBottomBar(*_shownData, _state.canvasStateNotifier(), this);
    page->addWidget(_bottomBar);
}

void QBLabelPage::_rebuild(bool force)
{
    const std::shared_ptr<const Json> stored = _state._storedLabelData();
    const std::shared_ptr<const Json> shown = shownLabelOf(stored);
    // Compares objects, not contents, which keeps the many notifications that leave this label
    // alone cheap. After a dropped commit the stored object can be the one already shown while the
    // canvas holds the refused change; force hands it over again.
    if (shown == _shownData && !force)
        return;
    // A label put into the tab from outside (the stored copy opened again over it) keeps the page's selection:
    // the edit bars show the selected elements as they are now.
    const bool fromOutside = _shownData && shown != _shownData && !_state._storedItself(stored);
    // Only now, after fromOutside is worked out: once this is assigned, shown and _shownData are
    // equal and the test would fail each time.
    _shownData = shown;
    _canvas->setLabelData(shown);
    _panel->setLabelData(shown);
    _bottomBar->setLabelData(*shown);
    // An active history observation means that this tab is in front. A page behind must not write
    // its selection into the style that the bars share.
    if (fromOutside && _historyObservation.isActive())
        _showSelectionStyle();
}

void QBLabelPage::_showSelectionStyle()
{
    // Reads the stored label, not the default shown in its place. The guard keeps an error in the
    // label data from leaving the event handler that led here.
    guardedLabelStep(QStringLiteral("QBLabelPage"), QStringLiteral("selection style"),
                     [this] { _state._syncToolbarSelectionAfterData(*_state._storedLabelData()); });
}

void QBLabelPage::_selectAddType(LabelEditAddType type)
{
    // Nothing is shown from here: the constructor's connection to this holder opens or closes the
    // sticker column, whoever changes the value.
    _state.activeAddType().set(type);
}

void QBLabelPage::_showStickerColumn(bool shown)
{
    if (!shown) {
        // Null until stickers are first chosen, so there may be nothing to hide.
        if (_stickerColumn)
            _stickerColumn->hide();
        return;
    }
    if (!_stickerColumn) {
        // Made when first asked for and kept, hidden, with what it shows, while other kinds are added.
        _stickerColumn = new QWidget(_workArea);
        _stickerColumn->setObjectName(QStringLiteral("labelStickerColumn"));
        auto *column = new QHBoxLayout(_stickerColumn);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        // The column is inserted at index 1, between the add bar and the line after it. This line
        // of its own then parts it from the add bar, and the older one parts it from the centre.
        column->addWidget(divider(Qt::Vertical, _stickerColumn));
        if (const auto &sidebar = labelPageServices().stickerCatalogSidebar) {
            std::optional<QString> cloudId;
            std::optional<QString> filePath;
            // Finds this page's tab for its cloud id and file path. If no label tab matches, both
            // stay unset and the key is asked for with the page id alone.
            for (const PageItemModel &tab : homePageViewModelProvider().read()->value()) {
                if (tab.id == _state.pageId() && tab.pageType == HomePageType::label) {
                    cloudId = tab.cloudId;
                    filePath = tab.filePath;
                    break;
                }
            }
            const QString recentKey = StickerRecentStore::prefsKeyForDocument(cloudId, filePath, _state.pageId());
            column->addWidget(sidebar(
                recentKey, [this](const QString &address) { _commands._addStickerImageFromUrl(address); },
                _stickerColumn));
        }
        // Right of the add-element bar and its separator.
        static_cast<QHBoxLayout *>(_workArea->layout())->insertWidget(1, _stickerColumn);
    }
    // Also brings back a column that was hidden earlier, with its contents as they were.
    _stickerColumn->show();
}

void QBLabelPage::mousePressEvent(QMouseEvent *event)
{
    // A press arrives here when no child has taken it, as on an empty part of the page.
    _returnFocus();
    QWidget::mousePressEvent(event);
}

void QBLabelPage::_returnFocus()
{
    // Moving the focus also ends typing in a field: a millimetre field sends its value when it
    // loses the focus. Without a node the focus stays where it is.
    if (QWidget *node = saveShortcutFocusNodeProvider().value())
        node->setFocus(Qt::OtherFocusReason);
}

void QBLabelPage::_followSelection()
{
    const std::optional<PageItemModel> selected = homePageViewModelProvider().read()->getSelectPage();
    // With no tab selected this is false, and the page counts as being behind.
    const bool isSelected = selected && selected->id == _state.pageId();
    if (isSelected && !_historyObservation.isActive()) {
        // The callback is empty because the observation itself is what counts: while it is active,
        // the page is the one in front. Testing it makes both branches run only on a switch, not
        // on each notification.
        _historyObservation = labelUndoProvider().observe(_state.pageId(), this, [] {});
        // The edit bars show one selection, the selected tab's: this page's again, now that it is in front.
        _showSelectionStyle();
    } else if (!isSelected && _historyObservation.isActive()) {
        // Assigning an empty observation ends the old one, so the next time this tab is selected
        // the first branch runs again.
        _historyObservation = Observation();
    }
}
