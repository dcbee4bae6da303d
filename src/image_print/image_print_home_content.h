#pragma once

#include "image_print/image_print_left_panel.h"
#include "image_print/image_print_list.h"
#include "image_print/image_print_preview_column.h"
#include "image_print/image_print_printer_row.h"
#include "image_print/image_print_views.h"
#include "print/printing_service.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class BusySpinner;
class FadeDropdown;
class ImagePrintNumberBox;
class QAbstractButton;
class QLabel;
class QPushButton;

// The image print screen of the home tab: picture list, paper and size, range, copies and printer on the left,
// the picture preview and the thumb strip on the right; the print button prints one picture per page. The screen
// keeps the choices and the printers, the two regions show them.
class ImagePrintHomeContent : public QWidget {
    Q_OBJECT
public:
    // Uses the system's printing service unless one is given.
    explicit ImagePrintHomeContent(std::shared_ptr<PrintingService> service = nullptr, QWidget *parent = nullptr);
    ~ImagePrintHomeContent() override;

    const ImagePrintList &list() const { return _list; }
    const QString &paperKind() const { return _paper.kind; }
    const QString &sizeId() const { return _paper.sizeId; }
    std::optional<double> rollHeightMm() const { return _paper.rollHeightMm; }
    bool loadingPrinters() const { return _loadingPrinters; }
    const QList<PrinterRecord> &printers() const { return _printers; }
    const std::optional<PrinterRecord> &selectedPrinter() const { return _selectedPrinter; }

    // The controls, for a look from outside.
    QPushButton *printButton() const { return _left->printButton(); }
    QAbstractButton *uploadButton() const { return _left->uploadButton(); }
    QAbstractButton *cropTile() const { return _left->cropTile(); }
    QAbstractButton *addTextTile() const { return _left->addTextTile(); }
    QAbstractButton *segment(const QString &key) const { return _left->segment(key); }
    FadeDropdown *paperDropdown() const { return _left->paperDropdown(); }
    FadeDropdown *sizeDropdown() const { return _left->sizeDropdown(); }
    FadeDropdown *printerDropdown() const { return _left->printerRow()->dropdown(); }
    QPushButton *printerSettingsLink() const { return _left->printerRow()->settingsLink(); }
    BusySpinner *printerSpinner() const { return _left->printerRow()->spinner(); }
    QLabel *widthBox() const { return _left->widthBox(); }
    QLabel *heightBox() const { return _left->heightBox(); }
    QLabel *pickLabel() const { return _left->pickLabel(); }
    QLabel *pageStatus() const { return _right->pageStatus(); }
    ImagePrintNumberBox *rangeStartBox() const { return _left->numberBox(ImagePrintLeftPanel::NumberBox::RangeStart); }
    ImagePrintNumberBox *rangeEndBox() const { return _left->numberBox(ImagePrintLeftPanel::NumberBox::RangeEnd); }
    ImagePrintNumberBox *copiesBox() const { return _left->numberBox(ImagePrintLeftPanel::NumberBox::Copies); }
    ImageThumbStrip *thumbStrip() const { return _right->thumbStrip(); }
    TightCropDashPreview *preview() const { return _right->preview(); }
    QWidget *dropRegion() const { return _right; }

    // Adds pictures as the open dialog names them (duplicates dropped).
    void addPictures(const QList<PickedImageRef> &refs);
    // Puts an edited picture in place of a slot, or the tiles of a split, when the slot still holds `expected`.
    void replacePicture(int index, const PickedImageRef &expected, const PickedImageRef &picture);
    void replaceByTiles(int index, const PickedImageRef &expected, const QList<PickedImageRef> &tiles);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    ImagePrintLeftPanel::Handlers _leftHandlers();
    ImagePrintPreviewColumn::Handlers _rightHandlers();
    void _sync();
    void _syncPrinterRow();
    void _loadPrinters();
    void _setPaperKind(const QString &kind);
    void _setSizeId(const QString &id);
    void _commitNumber(ImagePrintLeftPanel::NumberBox box, const QString &text);
    void _stepNumber(ImagePrintLeftPanel::NumberBox box, int step);
    void _pickWithSystemDialog();
    // Walks the dropped files and folders on a worker and adds their pictures when it is done.
    void _addDropped(const QList<QUrl> &urls);
    void _print();
    void _showPrinting(bool printing);
    void _printEnded(bool sent);
    // The selected picture's place and file, which an editing dialog's answer replaces.
    struct PictureEdit {
        int index;
        PickedImageRef ref;
    };
    std::optional<PictureEdit> _selectedForEdit() const;
    void _openCropDialog();
    void _openAddTextDialog();

    const std::shared_ptr<PrintingService> _service;
    ImagePrintList _list;
    ScaledPictureCache _pictures;
    ImagePrintLeftPanel::Paper _paper;
    bool _dropHovering = false;
    QList<PrinterRecord> _printers;
    bool _loadingPrinters = true;
    std::optional<PrinterRecord> _selectedPrinter;
    bool _printing = false;

    ImagePrintLeftPanel *_left = nullptr;
    ImagePrintPreviewColumn *_right = nullptr;
};
