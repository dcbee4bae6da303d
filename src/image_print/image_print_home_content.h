#pragma once

#include "image_print/image_print_list.h"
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
class QBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;

// The image print screen of the home tab: picture list, paper and size, range, copies and printer on the left,
// the picture preview and the thumb strip on the right; the print button prints one picture per page.
class ImagePrintHomeContent : public QWidget {
    Q_OBJECT
public:
    // Uses the system's printing service unless one is given, which must then outlive the screen.
    explicit ImagePrintHomeContent(PrintingService *service = nullptr, QWidget *parent = nullptr);
    ~ImagePrintHomeContent() override;

    const ImagePrintList &list() const { return _list; }
    const QString &paperKind() const { return _paperKind; }
    const QString &sizeId() const { return _sizeId; }
    std::optional<double> rollHeightMm() const { return _rollHeightMm; }
    bool loadingPrinters() const { return _loadingPrinters; }
    const QList<PrinterRecord> &printers() const { return _printers; }
    const std::optional<PrinterRecord> &selectedPrinter() const { return _selectedPrinter; }

    // The controls, for a look from outside.
    QPushButton *printButton() const { return _printButton; }
    QAbstractButton *uploadButton() const { return _uploadButton; }
    QAbstractButton *cropTile() const { return _cropTile; }
    QAbstractButton *addTextTile() const { return _addTextTile; }
    QAbstractButton *segment(const QString &key) const;
    FadeDropdown *paperDropdown() const { return _paperDropdown; }
    FadeDropdown *sizeDropdown() const { return _sizeDropdown; }
    FadeDropdown *printerDropdown() const { return _printerDropdown; }
    QPushButton *printerSettingsLink() const { return _settingsLink; }
    BusySpinner *printerSpinner() const { return _printerSpinner; }
    QLabel *widthBox() const { return _widthBox; }
    QLabel *heightBox() const { return _heightBox; }
    QLabel *pickLabel() const { return _pickLabel; }
    QLabel *pageStatus() const { return _pageStatus; }
    ImagePrintNumberBox *rangeStartBox() const { return _rangeStart; }
    ImagePrintNumberBox *rangeEndBox() const { return _rangeEnd; }
    ImagePrintNumberBox *copiesBox() const { return _copiesBox; }
    ImageThumbStrip *thumbStrip() const { return _thumbStrip; }
    TightCropDashPreview *preview() const { return _preview; }
    QWidget *dropRegion() const { return _rightColumn; }

    // Adds pictures as the open dialog names them (duplicates dropped).
    void addPictures(const QList<PickedImageRef> &refs);
    // Puts an edited picture in place of a slot, or the tiles of a split, when the slot still holds `expected`.
    void replacePicture(int index, const PickedImageRef &expected, const PickedImageRef &picture);
    void replaceByTiles(int index, const PickedImageRef &expected, const QList<PickedImageRef> &tiles);
    PrintingService &printingService() const { return _service; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *_buildLeftPanel();
    QWidget *_buildRightColumn();
    QWidget *_buildPrinterRow();
    void _sync();
    // What follows the screen's size: the picked name's elision and the thumb strip's height.
    void _syncSizes();
    void _syncPrinterRow();
    void _loadPrinters();
    void _setPaperKind(const QString &kind);
    void _setSizeId(const QString &id);
    void _pickWithSystemDialog();
    // Walks the dropped files and folders on a worker and adds their pictures when it is done.
    void _addDropped(const QList<QUrl> &urls);
    void _print();
    void _openCropDialog();
    void _openAddTextDialog();

    std::shared_ptr<PrintingService> _ownedService;
    PrintingService &_service;
    ImagePrintList _list;
    ScaledPictureCache _pictures;
    QString _paperKind;
    QString _sizeId;
    std::optional<double> _rollHeightMm;
    bool _dropHovering = false;
    QList<PrinterRecord> _printers;
    bool _loadingPrinters = true;
    std::optional<PrinterRecord> _selectedPrinter;
    bool _printing = false;

    QLabel *_pickLabel = nullptr;
    QAbstractButton *_uploadButton = nullptr;
    QAbstractButton *_cropTile = nullptr;
    QAbstractButton *_addTextTile = nullptr;
    QList<QAbstractButton *> _scaleSegments;
    QList<QAbstractButton *> _dirSegments;
    FadeDropdown *_paperDropdown = nullptr;
    FadeDropdown *_sizeDropdown = nullptr;
    QLabel *_widthBox = nullptr;
    QLabel *_heightBox = nullptr;
    QWidget *_printerRow = nullptr;
    BusySpinner *_printerSpinner = nullptr;
    QLabel *_printerPlaceholder = nullptr;
    FadeDropdown *_printerDropdown = nullptr;
    QPushButton *_settingsLink = nullptr;
    ImagePrintNumberBox *_rangeStart = nullptr;
    ImagePrintNumberBox *_rangeEnd = nullptr;
    ImagePrintNumberBox *_copiesBox = nullptr;
    QPushButton *_printButton = nullptr;
    QWidget *_rightColumn = nullptr;
    QWidget *_uploadCard = nullptr;
    QWidget *_emptyHint = nullptr;
    TightCropDashPreview *_preview = nullptr;
    QWidget *_footer = nullptr;
    QLabel *_pageStatus = nullptr;
    QScrollArea *_thumbScroll = nullptr;
    ImageThumbStrip *_thumbStrip = nullptr;
};
