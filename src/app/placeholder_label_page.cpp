/*
 * Shows a label as a white sheet with its size written on it, and connects the page to the nudge
 * and undo machinery under its page id. A nudge edits a copy of the current label and commits it
 * to the tab list and the undo history; an undo snapshot goes back to the tab list without being
 * recorded. The page repaints when the observed tab list changes.
 */
#include "app/placeholder_label_page.h"

#include "app/label_selection_nudge.h"
#include "model/home_provider.h"
#include "model/label_preview_edit_bridge.h"
#include "model/label_map.h"
#include "model/label_undo_provider.h"
#include "model/map_readers.h"

#include <QLocale>
#include <QPainter>
#include <QTimer>
#include <QtDebug>

namespace {

// Commits that the canvas reports while a snapshot is being shown are echoes of it, not edits.
constexpr qint64 snapshotQuietMs = 450;

} // namespace

QBLabelPage::QBLabelPage(const QString &pageId, std::optional<Json> labelData, QWidget *parent)
    : QWidget(parent), _pageId(pageId), _initialData(std::move(labelData))
{
    setObjectName(QStringLiteral("labelPage"));
    LabelPreviewEditBridge::registerSelectionNudge(_pageId, [this](double dx, double dy) {
        return _tryNudgeSelectionMm(dx, dy);
    });
    // Runs once the event loop is reached; with the page as context, the call is dropped if the
    // page is destroyed first.
    QTimer::singleShot(0, this, [this] {
        labelUndoApplierProvider(_pageId).applySnapshot = [this](const LabelEditSnapshot &snapshot) {
            _applyUndoSnapshot(snapshot);
        };
    });
    _tabsObservation = homePageViewModelProvider().observe(this, [this] { update(); });
}

QBLabelPage::~QBLabelPage()
{
    // Both registered callables capture this page, so they must be gone before it is.
    LabelPreviewEditBridge::unregisterSelectionNudge(_pageId);
    labelUndoApplierProvider(_pageId).applySnapshot = nullptr;
}

// Prefers the open tab's data, then the data given at construction, then an empty 40 × 30 mm
// label. An empty object counts as no data.
Json QBLabelPage::_currentLabelData() const
{
    for (const PageItemModel &tab : homePageViewModelProvider().read()->value()) {
        if (tab.id == _pageId && tab.data && !tab.data->empty())
            return *tab.data;
    }
    if (_initialData && !_initialData->empty())
        return *_initialData;
    return decodeLabelJson(R"({"width":40.0,"height":30.0,"elements":[]})");
}

void QBLabelPage::_commitLabelData(const Json &labelData)
{
    // The timer is invalid until the first snapshot is applied, so earlier commits pass.
    if (_sinceSnapshotApplied.isValid() && _sinceSnapshotApplied.elapsed() < snapshotQuietMs)
        return;
    const std::shared_ptr<LabelUndo> history = labelUndoProvider().read(_pageId);
    // The history needs the state before the edit, so this must precede updateLabelData(), after
    // which _currentLabelData() could return the new label.
    history->bootstrap(_currentLabelData(), _canvasState);
    homePageViewModelProvider().read()->updateLabelData(deepCopyLabelData(labelData), _pageId);
    history->recordAfter(labelData, _canvasState);
}

void QBLabelPage::_applyUndoSnapshot(const LabelEditSnapshot &snapshot)
{
    // Started before the update, so that commits set off by the update already fall in the quiet
    // time.
    _sinceSnapshotApplied.start();
    homePageViewModelProvider().read()->updateLabelData(deepCopyLabelData(snapshot.labelSnapshot()), _pageId);
    _canvasState = snapshot.canvasState();
}

bool QBLabelPage::_tryNudgeSelectionMm(double dxMm, double dyMm)
{
    if (LabelPreviewEditBridge::isInlineLabelTextEditing(_pageId))
        return false;
    try {
        // Works on a copy: if a wrong kind of value throws halfway, the stored label keeps its old
        // positions.
        Json label = _currentLabelData();
        if (!nudgeSelectedElements(label, _selectedIds, dxMm, dyMm))
            return false;
        _commitLabelData(label);
        return true;
    } catch (const std::exception &error) {
        qWarning().noquote() << "[QBLabelPage] nudge refused:" << error.what();
        return false;
    }
}

void QBLabelPage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xF2, 0xF3, 0xF5));
    double widthMm = 40;
    double heightMm = 30;
    try {
        const Json label = _currentLabelData();
        widthMm = labelWidthMm(label);
        heightMm = labelHeightMm(label);
    } catch (const LabelDataTypeError &) {
        // Drawn at the default size; the editor will report the fault.
    }
    const QSizeF room = QSizeF(size()) * 0.6;
    // Fits the sheet into 60 % of the page with its proportions kept. For 40 × 30 mm on a 1000 ×
    // 800 page the scale is min(600 / 40, 480 / 30) = 15, giving a 600 × 450 box. The lower bound
    // of 1 mm prevents a division by zero.
    const double scale = qMin(room.width() / qMax(widthMm, 1.0), room.height() / qMax(heightMm, 1.0));
    const QSizeF box(widthMm * scale, heightMm * scale);
    const QRectF label(QPointF((width() - box.width()) / 2, (height() - box.height()) / 2), box);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0xC8, 0xCC, 0xD0), 1));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(label, 4, 4);
    painter.setPen(QColor(0x80, 0x84, 0x88));
    painter.drawText(label, Qt::AlignCenter,
                     QStringLiteral("%1 × %2 mm").arg(QLocale().toString(widthMm), QLocale().toString(heightMm)));
}
