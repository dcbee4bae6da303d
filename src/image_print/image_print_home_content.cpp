/*
 * Holds the state of the image print screen and passes it to a left panel and a right column,
 * which report user actions back through handler structs. A change to the list or the paper is
 * made first and then followed by `_sync`, which works out the roll length and redraws both sides;
 * a change to the printer alone refreshes just the printer row. Slow work, such as loading
 * printers, walking dropped folders, building and sending the document, runs in the background and
 * returns through callbacks. Edits come back with the picture they were made for, so an outdated
 * one is refused.
 */
#include "image_print/image_print_home_content.h"

#include "image_print/dropped_pictures.h"
#include "image_print/image_add_text_dialog.h"
#include "image_print/image_crop_split_dialog.h"
#include "image_print/image_edit_processing.h"
#include "image_print/image_print_number_box.h"
#include "image_print/image_print_paper.h"
#include "image_print/image_print_pdf.h"
#include "image_print/image_print_pdf_dispatch.h"
#include "platform/loading_overlay.h"
#include "platform/timer_scheduler.h"
#include "platform/toast.h"
#include "platform/translations.h"
#include "platform/work_pools.h"
#include "print/open_printer_settings_io.h"
#include "print/print_work_in_background.h"
#include "print/qb_printer_list_hint.h"
#include "print/qt_printing_service.h"
#include "services/file_picker_helper.h"

#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Pictures that join the list bring their header sizes; those that come without one read it here.
QList<PickedImageRef> withHeaderSizes(QList<PickedImageRef> refs)
{
    // Only a missing size costs a file read. A file whose header cannot be read keeps an invalid
    // size, and `_sync` then gives it no roll height.
    for (PickedImageRef &ref : refs)
        if (!ref.pixelSize.isValid())
            ref.pixelSize = imageFilePixelSize(ref.filePath).value_or(QSize());
    return refs;
}

} // namespace

ImagePrintHomeContent::ImagePrintHomeContent(std::shared_ptr<PrintingService> service, QWidget *parent)
    : QWidget(parent), _service(service ? std::move(service) : std::make_shared<QtPrintingService>(this)),
      _paper{rollPaperKind, QStringLiteral("r56"), std::nullopt}
{
    setObjectName(QStringLiteral("imagePrintHomeContent"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#imagePrintHomeContent { background: #F5F7F9; }"));
    auto *title = new QLabel(trKey(QStringLiteral("home_image_print")));
    title->setStyleSheet(QStringLiteral("color: #1E1D1D; font-size: 18px; font-weight: 600;"));
    // Both regions must exist before the first `_sync`, which writes to them without a check. That
    // call also shows the printer row in its loading state before the printer list is asked for.
    _left = new ImagePrintLeftPanel(_paper.kind, _paper.sizeId, _leftHandlers());
    _right = new ImagePrintPreviewColumn(_pictures, _rightHandlers());
    auto *body = new QHBoxLayout;
    body->setSpacing(12);
    body->addWidget(_left, 464);
    body->addWidget(_right, 496);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(12);
    column->addWidget(title);
    column->addLayout(body, 1);
    _sync();
    _loadPrinters();
}

ImagePrintHomeContent::~ImagePrintHomeContent() = default;

// The initialisers are matched by position, so their order has to follow the fields of `Handlers`.
// Entries that do not go through `andSync` call methods that refresh the screen themselves or open
// something.
ImagePrintLeftPanel::Handlers ImagePrintHomeContent::_leftHandlers()
{
    // Every choice changes the list or the paper and then the whole screen follows.
    const auto andSync = [this](auto change) {
        // Wraps a change in a handler that takes whatever values the panel sends, applies the
        // change and then syncs. The change is copied into the handler because the local one is
        // gone when the panel calls.
        return [this, change](auto... values) {
            change(values...);
            _sync();
        };
    };
    return {[this] { _pickWithSystemDialog(); },
            [this] { _openCropDialog(); },
            [this] { _openAddTextDialog(); },
            andSync([this](bool equal) { _list.setSelectedScaleEqual(equal); }),
            andSync([this](int index) { _list.setSelectedDirIndex(index); }),
            [this](const QString &kind) { _setPaperKind(kind); },
            [this](const QString &id) { _setSizeId(id); },
            [this](const QString &name) {
                // A name that is not in the current list leaves the selection alone. Nothing but
                // the printer row depends on the printer, so a full sync is not needed.
                if (const std::optional<PrinterRecord> printer = printerNamed(_printers, name)) {
                    _selectedPrinter = printer;
                    _syncPrinterRow();
                }
            },
            [this] {
                // The same condition enables the settings link in `_syncPrinterRow`; keep the two
                // alike.
                if (_selectedPrinter && !QbPrinterListHint::isLayoutOnly(_selectedPrinter))
                    openPrinterPrintingPreferences(_service, *_selectedPrinter, this);
            },
            [this](ImagePrintLeftPanel::NumberBox box, const QString &text) { _commitNumber(box, text); },
            [this](ImagePrintLeftPanel::NumberBox box, int step) { _stepNumber(box, step); },
            [this] { _print(); }};
}

ImagePrintPreviewColumn::Handlers ImagePrintHomeContent::_rightHandlers()
{
    return {[this] { _pickWithSystemDialog(); },
            [this](bool hovering) {
                // The hover state is kept here and not in the column, because each sync passes it
                // along again.
                _dropHovering = hovering;
                _sync();
            },
            [this](const QList<QUrl> &urls) { _addDropped(urls); },
            {[this](int index) {
                 _list.select(index);
                 _sync();
             },
             [this](int index) {
                 _list.removeAt(index);
                 _sync();
             },
             [this](int from, int to) {
                 _list.reorder(from, to);
                 _sync();
             }}};
}

// Takes over a text typed into one of the number boxes. For a range box only the edited end gets
// new text, but the commit covers both ends. The closing sync writes the list's values back to the
// panel, so what the box shows is what the list accepted.
void ImagePrintHomeContent::_commitNumber(ImagePrintLeftPanel::NumberBox box, const QString &text)
{
    using Box = ImagePrintLeftPanel::NumberBox;
    if (box == Box::Copies) {
        _list.setCopiesText(text);
        _list.commitCopiesText();
    } else {
        (box == Box::RangeStart ? _list.setRangeStartText(text) : _list.setRangeEndText(text));
        _list.commitRangeTexts();
    }
    _sync();
}

void ImagePrintHomeContent::_stepNumber(ImagePrintLeftPanel::NumberBox box, int step)
{
    using Box = ImagePrintLeftPanel::NumberBox;
    if (box == Box::RangeStart)
        _list.bumpRangeStart(step);
    else if (box == Box::RangeEnd)
        _list.bumpRangeEnd(step);
    else
        _list.bumpCopies(step);
    _sync();
}

// Brings the whole screen in line with the list, the paper and the flags. The roll height comes
// first because the left panel receives it as part of the paper. Call this after the state has
// changed, not before.
void ImagePrintHomeContent::_sync()
{
    // A roll page is as long as the selected picture at the roll's width.
    const PickedSlot *selected = _list.selectedSlot();
    // Without a roll, a selected picture or a known pixel size there is no height to compute, and
    // a value left from an earlier selection is cleared.
    _paper.rollHeightMm =
        _paper.kind == rollPaperKind && selected && selected->ref.pixelSize.isValid()
            ? rollPageHeightMm(imagePrintPageWidthMm(_paper.kind, _paper.sizeId), selected->ref.pixelSize)
            : std::nullopt;
    _left->showState(_list, _paper, _printing);
    _right->showState(_list, _dropHovering);
    QSet<QString> listed;
    for (const PickedSlot &slot : _list.slots())
        listed.insert(slot.refKey());
    // Cached pictures whose slots have left the list are dropped, so the cache does not grow with
    // pictures that were removed or replaced.
    _pictures.keepOnly(listed);
    _syncPrinterRow();
}

void ImagePrintHomeContent::_syncPrinterRow()
{
    QStringList names;
    QString shownName;
    // With no printers, as while they load, the row gets an empty name list and the selection is
    // left untouched.
    if (!_printers.isEmpty()) {
        const PrinterFieldChoice choice = printerFieldChoice(_printers, _selectedPrinter);
        // This refresh can change state: when the choice asks for it, the first printer becomes
        // the selected one, and printing then uses it.
        if (choice.chooseFirst)
            _selectedPrinter = _printers.first();
        for (const PrinterRecord &printer : _printers)
            names.append(printer.name);
        shownName = choice.shownName;
    }
    _left->printerRow()->showPrinters(_loadingPrinters, names, shownName,
                                      _selectedPrinter && !QbPrinterListHint::isLayoutOnly(_selectedPrinter));
}

void ImagePrintHomeContent::_loadPrinters()
{
    // The spinner turns until the printers arrive; the screen takes input meanwhile.
    loadPrinterListInBackground(_service, this, [this](const LoadedPrinterList &loaded) {
        // The loaded choice replaces any earlier selection, and the loading flag is cleared before
        // the refresh so that the row stops showing the spinner.
        _printers = loaded.printers;
        _selectedPrinter = loaded.chosen;
        _loadingPrinters = false;
        _syncPrinterRow();
    });
}

void ImagePrintHomeContent::_setPaperKind(const QString &kind)
{
    // Choosing the current kind again must not reset the size the user has picked.
    if (kind.isEmpty() || kind == _paper.kind)
        return;
    _paper.kind = kind;
    // A size id belongs to its kind, so a new kind starts with its first size. This needs at least
    // one size id for each kind the panel offers.
    _paper.sizeId = imagePrintSizeIds(kind).first();
    _sync();
}

void ImagePrintHomeContent::_setSizeId(const QString &id)
{
    if (id.isEmpty() || id == _paper.sizeId)
        return;
    _paper.sizeId = id;
    _sync();
}

void ImagePrintHomeContent::addPictures(const QList<PickedImageRef> &refs)
{
    _list.mergePicked(withHeaderSizes(refs));
    _sync();
}

void ImagePrintHomeContent::replacePicture(int index, const PickedImageRef &expected, const PickedImageRef &picture)
{
    // The list refuses when the slot no longer holds `expected`, for example after the picture was
    // removed or moved while a dialog was open. Nothing has changed then, so there is nothing to
    // sync.
    if (!_list.replacePicture(index, expected, withHeaderSizes({picture}).first()))
        return;
    _sync();
}

void ImagePrintHomeContent::replaceByTiles(int index, const PickedImageRef &expected,
                                           const QList<PickedImageRef> &tiles)
{
    // The same check guards a split, so tiles do not land in place of another picture.
    if (!_list.replaceByTiles(index, expected, withHeaderSizes(tiles)))
        return;
    _sync();
}

void ImagePrintHomeContent::_addDropped(const QList<QUrl> &urls)
{
    // A dropped disk takes a while to walk: the window stays live meanwhile, and a screen gone by then (with
    // its watcher) takes nothing.
    auto *walk = new QFutureWatcher<DroppedPictures>(this);
    // Connected before the future is set, so that a walk that ends at once is still noticed.
    // `deleteLater` leaves the watcher alive until control is back in the event loop, so its
    // result can still be read on the next line.
    connect(walk, &QFutureWatcher<DroppedPictures>::finished, this, [this, walk] {
        walk->deleteLater();
        const DroppedPictures dropped = walk->result();
        if (!dropped.pictures.isEmpty())
            addPictures(dropped.pictures);
        // Reaching the bound is not a failure: the pictures found up to there have been added
        // already, and the message only tells that the walk stopped.
        if (dropped.stoppedAtBound)
            Toast::showOver(this, trKey(QStringLiteral("image_print_drop_limit"), {{"count", droppedPicturesBound}}));
    });
    // The worker gets its own copy of the urls and does not touch the screen.
    walk->setFuture(runOnPool(WorkPool::Files, [urls] { return collectDroppedPictures(urls); }));
}

void ImagePrintHomeContent::_pickWithSystemDialog()
{
    // Events can run while the system dialog is open, and the screen may be destroyed in that
    // time. The guard is tested before any member is used.
    const QPointer<ImagePrintHomeContent> alive(this);
    const QList<PickedImageSource> picked = FilePickerHelper::pickImagesSourcesAndNames();
    if (!alive || picked.isEmpty())
        return;
    QList<PickedImageRef> refs;
    for (const PickedImageSource &source : picked)
        refs.append({source.source, source.name});
    addPictures(refs);
}

void ImagePrintHomeContent::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The strip's height follows the footer's layout, known only after it ran.
    programTimers().schedule(0, this, [this] { _right->showThumbs(_list); });
}

// The document is built behind the modal spinner, then sent while the screen answers and Print turns; both on
// a worker, so that neither the spinner nor the screen stops. A screen closed meanwhile leaves the job to end.
void ImagePrintHomeContent::_print()
{
    // The flag stays set until `_printEnded`, so a second press during building or sending starts
    // no second job.
    if (!_list.hasImage() || _printing)
        return;
    // Text still being typed may not have been committed, so the boxes are read here. All three
    // are read before the first commit, and no sync runs in between that could overwrite them.
    _list.setRangeStartText(rangeStartBox()->text());
    _list.setRangeEndText(rangeEndBox()->text());
    _list.setCopiesText(copiesBox()->text());
    _list.commitRangeTexts();
    _list.commitCopiesText();
    _showPrinting(true);
    const QList<PickedSlot> slots = _list.slots();
    // Keeps the range, counted from 1, inside the list and in order. With 5 pictures, 4 to 9
    // becomes 4 to 5, and 7 to 2 becomes 5 to 5. The bounds are valid only with at least one slot.
    const int start = std::clamp(_list.printRangeStart(), 1, int(slots.size()));
    const int end = std::clamp(_list.printRangeEnd(), start, int(slots.size()));
    QPointer<LoadingOverlay> spinner = LoadingOverlay::showOver(this);
    // The first stage works on copies of the slots, range and paper, so changes made on the screen
    // meanwhile do not reach the job. The second stage likewise gets the copies, the printers and
    // the selection as they were when Print was pressed.
    runPrintWorkInBackground<ImagePrintDocument>(
        this,
        [slots, start, end, kind = _paper.kind, sizeId = _paper.sizeId] {
            const QList<ImagePrintPage> pages = collectImagePrintPages(slots, start, end);
            return pages.isEmpty() ? ImagePrintDocument() : buildImagePrintDocument(kind, sizeId, pages);
        },
        [this, spinner, jobName = imagePrintJobName(slots, start), copies = _list.copies(), printers = _printers,
         selected = _selectedPrinter](std::optional<ImagePrintDocument> document) {
            // The overlay may be gone before the document is ready, hence the guarded pointer.
            if (spinner)
                spinner->finish();
            // No document, or one without page formats, ends as a failed print. The check also
            // makes `formats.first()` below valid.
            if (!document || document->formats.isEmpty())
                return _printEnded(false);
            runPrintWorkInBackground<QString>(
                _service, this,
                [printers, copies, jobName, document = *document, selected](PrintingService &service) {
                    return runImagePrintDispatch(service, printers, copies, jobName, document.pdf, selected,
                                                 document.formats.first(), document.repeatsPageBefore);
                },
                [this](std::optional<QString> waits) {
                    // The answer has three cases: no value means the job was not sent, an empty
                    // string means it was sent, and any other text is shown for 6 seconds. The
                    // print button is released first in each case.
                    _printEnded(waits.has_value());
                    // A job the print system took but holds is said, as long as the label print says it.
                    if (waits && !waits->isEmpty())
                        Toast::showOver(this, *waits, std::chrono::seconds(6));
                });
        });
}

void ImagePrintHomeContent::_showPrinting(bool printing)
{
    // The flag is set before the sync because the left panel is given it there.
    _printing = printing;
    _sync();
}

void ImagePrintHomeContent::_printEnded(bool sent)
{
    _showPrinting(false);
    if (!sent)
        Toast::showOver(this, trKey(QStringLiteral("print_failed")));
}

// Takes a copy of the selected slot's index and picture when an editor opens. Later selection
// changes do not affect it, and the replace methods compare the copy with the list.
std::optional<ImagePrintHomeContent::PictureEdit> ImagePrintHomeContent::_selectedForEdit() const
{
    const PickedSlot *selected = _list.selectedSlot();
    if (!selected)
        return std::nullopt;
    return PictureEdit{_list.effectiveThumbIndex(), selected->ref};
}

void ImagePrintHomeContent::_openCropDialog()
{
    const std::optional<PictureEdit> edit = _selectedForEdit();
    if (!edit)
        return;
    // The dialog's answers may come after this screen is gone, so they hold a guarded pointer and
    // their own copy of the edit instead of `this`.
    const QPointer<ImagePrintHomeContent> alive(this);
    ImageCropSplitDialog::open(
        this, edit->ref,
        [alive, edit](const PickedImageRef &picture) {
            if (alive)
                alive->replacePicture(edit->index, edit->ref, picture);
        },
        [alive, edit](const QList<PickedImageRef> &tiles) {
            if (alive)
                alive->replaceByTiles(edit->index, edit->ref, tiles);
        });
}

void ImagePrintHomeContent::_openAddTextDialog()
{
    const std::optional<PictureEdit> edit = _selectedForEdit();
    if (!edit)
        return;
    const QPointer<ImagePrintHomeContent> alive(this);
    // An answer without a caption is a cancel. Otherwise the captioned picture is composed from
    // the file, stored as a new one and put in the slot under the old display name. If composing
    // or storing fails, the slot keeps the picture it had.
    ImageAddTextDialog::open(this, edit->ref, [alive, edit](const std::optional<ImageCaption> &caption) {
        if (!alive || !caption)
            return;
        const std::optional<QByteArray> png = composeImageWithTextPng(edit->ref.filePath, *caption);
        if (!png)
            return;
        if (const std::optional<QString> path = EditedImageStore::storeCropped(*png))
            alive->replacePicture(edit->index, edit->ref, {*path, edit->ref.displayName});
    });
}
