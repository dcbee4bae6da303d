#pragma once

#include <QByteArray>
#include <QList>
#include <QPushButton>
#include <QString>
#include <QWidget>

class QAbstractButton;
class QLabel;
class QLayout;
class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;
class QGridLayout;

// The feedback form of the home page: a type, a description of at most 150 characters, up to three pictures
// and a contact. The pictures are uploaded one after the other, then sent by address with the text. The form
// lives only as long as the page: leaving the menu entry drops what was typed.
class FeedbackPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int maxDescription = 150;
    static constexpr int maxPictures = 3;

    struct PickedImage {
        QByteArray bytes;
        QString fileName;
    };

    explicit FeedbackPage(QWidget *parent = nullptr);

    QAbstractButton *typeChip(int index) const { return _chips.value(index); }
    int selectedType() const { return _type; }
    QPlainTextEdit *descriptionField() const { return _description; }
    QLabel *counter() const { return _counter; }
    QLineEdit *contactField() const { return _contact; }
    QAbstractButton *addTile() const { return _addTile; }
    QAbstractButton *removeButton(int index) const;
    const QList<PickedImage> &pictures() const { return _pictures; }
    QAbstractButton *submitButton() const { return _submitButton; }
    bool isSubmitting() const { return _submitting; }

private:
    void _selectType(int index);
    void _pickImages();
    void _removeAt(int index);
    void _submit();
    void _uploadFrom(int index, QStringList addresses, const QString &contact, const QString &description);
    void _setSubmitting(bool submitting);
    void _showPictures();
    void _onDescriptionChanged();
    void _reset();

    QWidget *_buildForm();
    QLayout *_buildTypeChips();
    QWidget *_buildDescriptionBox();
    QWidget *_buildUploadBlock();
    QWidget *_buildContactBox();
    QAbstractButton *_buildSubmitButton();

    int _type = 0;
    QList<PickedImage> _pictures;
    bool _submitting = false;
    QList<QAbstractButton *> _chips;
    QPlainTextEdit *_description;
    QString _acceptedDescription;
    QLabel *_counter;
    QLineEdit *_contact;
    QWidget *_uploadBlock;
    QGridLayout *_tiles;
    QAbstractButton *_addTile;
    QList<QAbstractButton *> _removeButtons;
    QPushButton *_submitButton;
};
