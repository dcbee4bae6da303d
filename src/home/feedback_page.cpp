/*
 * Collects feedback in a form and sends it in two stages: the pictures are uploaded one after
 * another, then one submit call carries their addresses with the texts and the type. The controls
 * are built once, while the picture tiles are rebuilt from the picture list whenever it changes.
 * Each upload's answer starts the next step, and the button stays busy from the first upload until
 * the chain ends. A failure leaves the form as it was for another try; a success clears it.
 */
#include "home/feedback_page.h"

#include "forms/button_busy_sign.h"
#include "home/desktop_login_page.h"
#include "home/home_sidebar_widgets.h"
#include "model/text_engine.h"
#include "platform/brand_palette.h"
#include "platform/focus_frame.h"
#include "platform/toast.h"
#include "platform/translations.h"
#include "services/cloud_auth_storage.h"
#include "services/feedback_submit_service.h"
#include "services/file_picker_helper.h"
#include "services/hubo_oss_upload_api.h"
#include "services/service_errors.h"
#include "services/service_texts.h"
#include "services/uploadable_picture.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The order matters: the position here is the chip's index and the value of _type, and the number
// sent is one more, from 1 for the first key to 4 for the last. The chip loop counts to 4 as well,
// so a new key needs both changed.
const char *const typeKeys[] = {"feedback_type_usage", "feedback_type_feature", "feedback_type_bug",
                                "feedback_type_other"};

// A caption with a red "*" before it.
QLabel *requiredFieldLabel(const char *key)
{
    // The star makes this rich text, so the caption is escaped; a "<" or "&" in a translation then
    // stays plain text.
    auto *label = new QLabel(QStringLiteral("<span style=\"color:#E5484D\">*</span>")
                             + trKey(QString::fromLatin1(key)).toHtmlEscaped());
    label->setStyleSheet(QStringLiteral("color: #1F2329; font-size: 14px;"));
    return label;
}

// The small grey text of the counter and the picture hint.
QLabel *hintText(const QString &text)
{
    auto *label = new QLabel(text);
    label->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(brand::css(brand::textSecondary)));
    return label;
}

// The add tile: a dashed outline (5 px dashes, 4 px gaps, restarting on each contour), a "+" and its text.
class AddPictureTile : public QAbstractButton {
public:
    AddPictureTile()
    {
        setObjectName(QStringLiteral("feedbackAddTile"));
        setFixedSize(120, 120);
        setCursor(Qt::PointingHandCursor);
        setText(trKey(QStringLiteral("feedback_tap_upload")));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen dashed(QColor(0xFFCCCCCC), 1);
        // Dash lengths are counted in pen widths, so they are pixels only while the pen is 1 wide;
        // a pen of 2 would draw 10 and 8.
        dashed.setDashPattern({5, 4});
        painter.setPen(dashed);
        painter.setBrush(Qt::white);
        // A 1 px line lies half on each side of its path. The half-pixel inset keeps the whole
        // line inside the tile and on full pixels.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        painter.setPen(QPen(QColor(brand::textSecondary), 2, Qt::SolidLine, Qt::RoundCap));
        // The two strokes are 32 px long and cross at (60, 46), in the middle of the 120 px width
        // and above the text, which starts at 74.
        painter.drawLine(QPointF(60, 30), QPointF(60, 62));
        painter.drawLine(QPointF(44, 46), QPointF(76, 46));
        QFont small = font();
        small.setPixelSize(12);
        painter.setFont(small);
        painter.setPen(QColor(brand::textSecondary));
        painter.drawText(QRectF(0, 74, width(), 24), Qt::AlignCenter, text());
        paintFocusFrame(painter, *this, 4);
    }
};

// A picked picture in a white box, with the round remove button over its top right corner.
QWidget *thumbTile(const QByteArray &bytes, QAbstractButton **remove)
{
    auto *holder = new QWidget;
    // The holder is 6 px larger than the 120 px tile. The tile starts 6 px down, and the 20 px
    // button covers 106 to 126 across and 0 to 20 down, so it stands out 6 px past the tile's top
    // and right edges.
    holder->setFixedSize(126, 126);
    auto *tile = new QLabel(holder);
    tile->setGeometry(0, 6, 120, 120);
    tile->setAlignment(Qt::AlignCenter);
    tile->setStyleSheet(QStringLiteral("background: white; border-radius: 4px;"));
    QPixmap picture;
    picture.loadFromData(bytes);
    // Bytes that do not decode leave an empty white box, which can still be removed. A picture is
    // fitted into 112 px, so at least 4 px of white remain on each side.
    if (!picture.isNull())
        tile->setPixmap(picture.scaled(112, 112, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    auto *button = new QToolButton(holder);
    button->setObjectName(QStringLiteral("feedbackRemovePicture"));
    button->setText(QStringLiteral("×"));
    button->setGeometry(106, 0, 20, 20);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QToolButton { background: white; border: 1px solid #E3E5E8; "
                                         "border-radius: 10px; color: #4E5969; font-size: 14px; }"));
    *remove = button;
    return holder;
}

} // namespace

FeedbackPage::FeedbackPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("feedbackPage"));
    QWidget *form = _buildForm();

    // The column is the width less 48 px, kept within 280 … 1200 px, at the top centre.
    auto *centred = new QWidget;
    auto *row = new QHBoxLayout(centred);
    row->setContentsMargins(24, 0, 24, 0);
    // The form's stretch of 1 takes the width up to its maximum, and only the rest goes to the two
    // spacers. In a view of 1400 px the margins leave 1352, the form takes 1200, and each spacer
    // gets 76.
    row->addStretch(0);
    row->addWidget(form, 1);
    row->addStretch(0);
    form->setMinimumWidth(280);
    form->setMaximumWidth(1200);
    auto *scroll = new QScrollArea;
    // Its controls are the stops of Tab (it scrolls to the one with the keyboard); it shows no focus itself.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(centred);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: %1; }")
                              .arg(brand::css(brand::groundGrey)));
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(scroll);

    // These two calls need the chips and the tile grid that _buildForm made. The second also puts
    // the add tile into the grid for the first time.
    _selectType(0);
    _showPictures();
}

QWidget *FeedbackPage::_buildForm()
{
    // The builders called below also fill the page's fields, such as the chips, the inputs and the
    // submit button, which the other methods then use without a check.
    auto *form = new QWidget;
    form->setObjectName(QStringLiteral("feedbackForm"));
    auto *heading = new QLabel(trKey(QStringLiteral("home_feedback")));
    heading->setStyleSheet(QStringLiteral("color: #1F2329; font-size: 20px; font-weight: 600;"));
    auto *typeCaption = new QLabel(trKey(QStringLiteral("feedback_type_label")));
    typeCaption->setStyleSheet(QStringLiteral("color: #1F2329; font-size: 14px;"));

    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 24, 0, 24);
    column->setSpacing(12);
    column->addWidget(heading);
    column->addWidget(typeCaption);
    column->addLayout(_buildTypeChips());
    column->addWidget(requiredFieldLabel("feedback_desc_label"));
    column->addWidget(_buildDescriptionBox());
    column->addWidget(_buildUploadBlock());
    column->addWidget(hintText(trKey(QStringLiteral("feedback_image_hint"))));
    column->addWidget(requiredFieldLabel("feedback_contact_label"));
    column->addWidget(_buildContactBox());
    column->addSpacing(12);
    column->addWidget(_buildSubmitButton(), 0, Qt::AlignHCenter);
    column->addStretch(1);
    return form;
}

QLayout *FeedbackPage::_buildTypeChips()
{
    auto *chips = new QHBoxLayout;
    chips->setSpacing(10);
    for (int i = 0; i < 4; ++i) {
        auto *chip = new QPushButton(trKey(QString::fromLatin1(typeKeys[i])));
        chip->setObjectName(QStringLiteral("feedbackTypeChip"));
        chip->setFixedHeight(38);
        chip->setCheckable(true);
        chip->setCursor(Qt::PointingHandCursor);
        chip->setStyleSheet(
            QStringLiteral(
                "QPushButton { background: white; border: 1px solid white; border-radius: 4px; color: #1F2329; }"
                "QPushButton:checked { border-color: %1; color: %1; }")
                .arg(brand::css(brand::blue)));
        // A click has already toggled the chip when this runs, so pressing the chosen one would
        // switch it off; selecting it again checks it and unchecks the others.
        connect(chip, &QAbstractButton::clicked, this, [this, i] { _selectType(i); });
        _chips << chip;
        chips->addWidget(chip, 1);
    }
    return chips;
}

QWidget *FeedbackPage::_buildDescriptionBox()
{
    auto *descBox = new WhiteCard(QStringLiteral("feedbackDescBox"));
    _description = new QPlainTextEdit;
    _description->setObjectName(QStringLiteral("feedbackDescription"));
    _description->setPlaceholderText(trKey(QStringLiteral("feedback_desc_placeholder")));
    _description->setFrameShape(QFrame::NoFrame);
    // Tab goes on to the next field, as in every form, instead of typing a tab into the description.
    _description->setTabChangesFocus(true);
    // Six lines are visible; a longer text scrolls inside the field.
    _description->setFixedHeight(_description->fontMetrics().lineSpacing() * 6 + 12);
    connect(_description, &QPlainTextEdit::textChanged, this, &FeedbackPage::_onDescriptionChanged);
    // No change signal has come yet, so the counter starts with a written zero.
    _counter = hintText(QStringLiteral("0/%1").arg(maxDescription));
    _counter->setObjectName(QStringLiteral("feedbackCounter"));
    auto *descColumn = new QVBoxLayout(descBox);
    descColumn->setContentsMargins(12, 10, 12, 8);
    descColumn->addWidget(_description);
    descColumn->addWidget(_counter, 0, Qt::AlignRight);
    // The box is the field's frame: it shows that the field has the keyboard.
    showFocusRingOf(*descBox, 8, _description);
    return descBox;
}

QWidget *FeedbackPage::_buildUploadBlock()
{
    _uploadBlock = new QWidget;
    _tiles = new QGridLayout(_uploadBlock);
    _tiles->setContentsMargins(0, 0, 0, 0);
    _tiles->setSpacing(12);
    // The add tile is made once and reused: _showPictures moves it behind the last picture each
    // time instead of making a new one.
    _addTile = new AddPictureTile;
    connect(_addTile, &QAbstractButton::clicked, this, &FeedbackPage::_pickImages);
    return _uploadBlock;
}

QWidget *FeedbackPage::_buildContactBox()
{
    auto *contactBox = new WhiteCard(QStringLiteral("feedbackContactBox"));
    _contact = new QLineEdit;
    _contact->setObjectName(QStringLiteral("feedbackContact"));
    _contact->setPlaceholderText(trKey(QStringLiteral("feedback_contact_hint")));
    _contact->setFrame(false);
    auto *contactRow = new QHBoxLayout(contactBox);
    contactRow->setContentsMargins(12, 8, 12, 8);
    contactRow->addWidget(_contact);
    showFocusRingOf(*contactBox, 8, _contact);
    return contactBox;
}

QAbstractButton *FeedbackPage::_buildSubmitButton()
{
    auto *submit = new QPushButton(trKey(QStringLiteral("feedback_submit")));
    submit->setObjectName(QStringLiteral("feedbackSubmit"));
    submit->setFixedSize(200, 44);
    submit->setCursor(Qt::PointingHandCursor);
    submit->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; "
                                         "border-radius: 6px; font-size: 15px; }"
                                         "QPushButton:disabled { background: #DCEBFD; }")
                              .arg(brand::css(brand::blue)));
    connect(submit, &QAbstractButton::clicked, this, &FeedbackPage::_submit);
    _submitButton = submit;
    return submit;
}

QAbstractButton *FeedbackPage::removeButton(int index) const
{
    // An index out of range gives null. A button got here lasts until the pictures are next shown,
    // when all of them are replaced.
    return _removeButtons.value(index);
}

void FeedbackPage::_selectType(int index)
{
    _type = index;
    // setChecked does not emit clicked, so this loop does not call the method again.
    for (int i = 0; i < _chips.size(); ++i)
        _chips[i]->setChecked(i == index);
}

void FeedbackPage::_onDescriptionChanged()
{
    const QString text = _description->toPlainText();
    // User-perceived characters, as the counter shows them.
    const int characters = int(labelGraphemeRanges(text).size());
    // A change that passes the limit is refused whole, not cut to fit: with 148 characters there,
    // pasting 5 leaves the 148. The field's signals are blocked while the old text is put back, or
    // setPlainText would enter this method again.
    if (characters > maxDescription) {
        // Further input is refused: the text goes back to what it was.
        const QSignalBlocker quiet(_description);
        // The position is read before the text is replaced, since that sends the cursor to the
        // start. It is held within the old text: a cursor at 153 after the paste goes back to 148.
        const int cursor = qMin(_description->textCursor().position(), int(_acceptedDescription.size()));
        _description->setPlainText(_acceptedDescription);
        // textCursor() returns a copy, so moving it has no effect until it is set again.
        QTextCursor back = _description->textCursor();
        back.setPosition(cursor);
        _description->setTextCursor(back);
        return;
    }
    // Only a text that passed gets here. After a refusal the counter needs no update, because it
    // still describes the text that was put back.
    _acceptedDescription = text;
    _counter->setText(QStringLiteral("%1/%2").arg(characters).arg(maxDescription));
}

void FeedbackPage::_showPictures()
{
    _removeButtons.clear();
    // takeAt hands over the layout item but leaves the widget alone, so both are deleted here. The
    // add tile is spared because it goes back in below.
    while (QLayoutItem *item = _tiles->takeAt(0)) {
        if (item->widget() != _addTile)
            delete item->widget();
        delete item;
    }
    for (int i = 0; i < _pictures.size(); ++i) {
        QAbstractButton *remove = nullptr;
        QWidget *tile = thumbTile(_pictures[i].bytes, &remove);
        _tiles->addWidget(tile, 0, i);
        tile->show();
        // The captured index stays right because each change of the list rebuilds the tiles: once
        // picture 0 is removed, the former picture 1 gets a button for 0.
        connect(remove, &QAbstractButton::clicked, this, [this, i] { _removeAt(i); });
        _removeButtons << remove;
    }
    _tiles->addWidget(_addTile, 0, int(_pictures.size()));
    // With the full number of pictures the tile is hidden but stays in the grid, ready for when
    // one is removed.
    _addTile->setVisible(_pictures.size() < maxPictures);
    // Pictures and add tile reach column maxPictures at most. The column after it is always empty
    // and takes the spare width, which keeps the tiles together at the left.
    _tiles->setColumnStretch(maxPictures + 1, 1);
}

void FeedbackPage::_pickImages()
{
    if (_pictures.size() >= maxPictures)
        return;
    const QStringList paths =
        FilePickerHelper::pickFiles({QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                     QStringLiteral("JPG"), QStringLiteral("JPEG"), QStringLiteral("PNG")},
                                    trKey(QStringLiteral("feedback_tap_upload")));
    bool added = false;
    bool refused = false;
    for (const QString &path : paths) {
        // The limit is tested before each file. With one place left and three files picked, the
        // first usable one is taken and the files after it are dropped.
        if (_pictures.size() >= maxPictures)
            break;
        // The checks of a label's pictures: a picture that decodes, of a bounded size, measured before it is read.
        const std::optional<QByteArray> bytes = uploadablePictureBytes(path);
        if (!bytes) {
            // Refusals are only noted here, so that several bad files lead to a single toast after
            // the loop.
            refused = refused || QFileInfo(path).size() > 0; // an empty file is skipped without a word
            continue;
        }
        const QString name = QFileInfo(path).fileName().trimmed();
        // The bytes themselves are kept, so the upload does not depend on the file staying where
        // it was.
        _pictures << PickedImage{*bytes, name.isEmpty() ? QStringLiteral("image.jpg") : name};
        added = true;
    }
    // One rebuild serves all the files added; a pick that adds nothing leaves the tiles alone.
    if (added)
        _showPictures();
    if (refused)
        Toast::showOver(this, trKey(QStringLiteral("feedback_image_unusable")));
}

void FeedbackPage::_removeAt(int index)
{
    if (index < 0 || index >= _pictures.size())
        return;
    _pictures.removeAt(index);
    _showPictures();
}

void FeedbackPage::_setSubmitting(bool submitting)
{
    _submitting = submitting;
    // The disabled button is what keeps a second send from starting, as _submit does not look at
    // the flag.
    _submitButton->setEnabled(!submitting);
    showButtonBusy(_submitButton, submitting, trKey(QStringLiteral("feedback_submit")), brand::blue);
}

void FeedbackPage::_submit()
{
    // The checks run in the order login, description, contact, and the first that fails ends the
    // attempt with the form untouched. After logging in the user presses the button again; the
    // send does not resume by itself.
    const std::optional<QString> token = CloudAuthStorage::token();
    if (!token || token->isEmpty()) {
        showDesktopLoginDialog(this);
        return;
    }
    const QString description = _description->toPlainText().trimmed();
    if (description.isEmpty()) {
        Toast::showOver(this, trKey(QStringLiteral("feedback_desc_required")));
        return;
    }
    // The send counts 16-bit code units, so 150 characters outside that range do not fit.
    if (description.size() > maxDescription) {
        // For example, 80 emoji of two units each show as 80 in the counter but measure 160 here.
        Toast::showOver(this, trKey(QStringLiteral("feedback_desc_max")));
        return;
    }
    const QString contact = _contact->text().trimmed();
    if (contact.isEmpty()) {
        Toast::showOver(this, trKey(QStringLiteral("feedback_contact_required")));
        return;
    }
    // The busy state begins only after the last check, so none of the early returns has to undo
    // it.
    _setSubmitting(true);
    // The trimmed texts are handed along the chain as copies, so typing during the uploads does
    // not change what is sent.
    _uploadFrom(0, {}, contact, description);
}

void FeedbackPage::_uploadFrom(int index, QStringList addresses, const QString &contact, const QString &description)
{
    // Each call deals with one picture, and its answer calls the method for the next. With two
    // pictures the calls have index 0, 1 and 2, and the last finds no picture and goes on to the
    // submit. The addresses therefore come in the order of the uploads.
    if (index < _pictures.size()) {
        const PickedImage &picture = _pictures[index];
        HuboOssUploadApi::uploadBytes(
            picture.bytes, picture.fileName, this,
            [this, index, addresses, contact, description](const std::optional<QString> &address) mutable {
                // No address and an empty one both count as a failure. The addresses gathered so
                // far are dropped, and the next press starts again from the first picture.
                if (!address || address->isEmpty()) {
                    _setSubmitting(false);
                    Toast::showOver(this, trKey(QStringLiteral("feedback_upload_failed")));
                    return;
                }
                // The lambda is mutable because it appends to its own copy of the list.
                addresses << *address;
                _uploadFrom(index + 1, addresses, contact, description);
            });
        return;
    }
    FeedbackSubmitService::submit(contact, description, _type + 1, addresses, this, [this](const ServiceFlag &sent) {
        // The button is released before the outcome is looked at, so this covers success and both
        // kinds of failure.
        _setSubmitting(false);
        if (sent.succeeded()) {
            Toast::showOver(this, trKey(QStringLiteral("feedback_submit_ok")));
            _reset();
            return;
        }
        // A rejected login opens the login dialog over the page. The entries stay, so the user can
        // send them again afterwards.
        if (sent.error == QString(ServiceError::cloudUnauthorized)) {
            Toast::showOver(this, localizedCloudError(sent.error));
            showDesktopLoginDialog(this);
            return;
        }
        const QString text = localizedCloudError(sent.error);
        // An error without a text of its own falls back to the general failure message, so the
        // toast is not empty.
        Toast::showOver(this, text.isEmpty() ? trKey(QStringLiteral("feedback_submit_failed")) : text);
    });
}

void FeedbackPage::_reset()
{
    // Clearing runs _onDescriptionChanged, which also empties the accepted text and sets the
    // counter back to zero; with the signals blocked both would keep their old values.
    _description->clear();
    _contact->clear();
    _selectType(0);
    _pictures.clear();
    // The tiles are drawn from the list, so this must come after it is emptied; only the add tile
    // remains.
    _showPictures();
}
