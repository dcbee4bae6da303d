#pragma once

#include <QScrollArea>

#include <functional>
#include <optional>

class FadeDropdown;
class ElidedLabel;
class ImagePrintList;
class ImagePrintNumberBox;
class ImagePrintPrinterRow;
class QAbstractButton;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The left card of the image print screen, top to bottom: the picked picture's name and the upload button,
// the edit tools with the scale and direction choices, paper and size, the printer, range and copies, and the
// print button. It shows what it is given and reports what the user does.
class ImagePrintLeftPanel : public QScrollArea {
    Q_OBJECT
public:
    enum class NumberBox { RangeStart, RangeEnd, Copies };
    struct Handlers {
        std::function<void()> pick;
        std::function<void()> crop;
        std::function<void()> addText;
        std::function<void(bool equal)> scale;
        std::function<void(int index)> direction;
        std::function<void(const QString &)> paperKind;
        std::function<void(const QString &)> sizeId;
        std::function<void(const QString &)> choosePrinter;
        std::function<void()> openPrinterSettings;
        // A typed text committed (Enter or leaving the box), and a step of an arrow.
        std::function<void(NumberBox, const QString &)> commitNumber;
        std::function<void(NumberBox, int)> stepNumber;
        std::function<void()> print;
    };
    // The paper as chosen; a roll's height follows the selected picture.
    struct Paper {
        QString kind;
        QString sizeId;
        std::optional<double> rollHeightMm;
    };

    ImagePrintLeftPanel(const QString &paperKind, const QString &sizeId, Handlers handlers, QWidget *parent = nullptr);

    // `printing`: a job is under way; Print then turns and takes no press until it ends.
    void showState(const ImagePrintList &list, const Paper &paper, bool printing);

    QPushButton *printButton() const { return _printButton; }
    QAbstractButton *uploadButton() const { return _uploadButton; }
    QAbstractButton *cropTile() const { return _cropTile; }
    QAbstractButton *addTextTile() const { return _addTextTile; }
    QAbstractButton *segment(const QString &key) const;
    FadeDropdown *paperDropdown() const { return _paperDropdown; }
    FadeDropdown *sizeDropdown() const { return _sizeDropdown; }
    ImagePrintPrinterRow *printerRow() const { return _printerRow; }
    QLabel *widthBox() const { return _widthBox; }
    QLabel *heightBox() const { return _heightBox; }
    QLabel *pickLabel() const;
    ImagePrintNumberBox *numberBox(NumberBox box) const { return _numbers[int(box)]; }

private:
    void _buildPickRow(QVBoxLayout *column);
    void _buildEditTools(QVBoxLayout *column);
    void _buildPaper(QVBoxLayout *column, const QString &paperKind, const QString &sizeId);
    void _buildRangeAndCopies(QVBoxLayout *column);
    void _showSegments(const ImagePrintList &list);

    Handlers _handlers;
    ElidedLabel *_pickLabel = nullptr;
    QAbstractButton *_uploadButton = nullptr;
    QAbstractButton *_cropTile = nullptr;
    QAbstractButton *_addTextTile = nullptr;
    QList<QAbstractButton *> _scaleSegments;
    QList<QAbstractButton *> _dirSegments;
    FadeDropdown *_paperDropdown = nullptr;
    FadeDropdown *_sizeDropdown = nullptr;
    QLabel *_widthBox = nullptr;
    QLabel *_heightBox = nullptr;
    ImagePrintPrinterRow *_printerRow = nullptr;
    ImagePrintNumberBox *_numbers[3] = {};
    QPushButton *_printButton = nullptr;
};
