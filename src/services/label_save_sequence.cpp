#include "services/label_save_sequence.h"

#include "services/label_cloud_save_service.h"
#include "services/label_file_format.h"
#include "services/label_file_reservations.h"
#include "services/label_save_service.h"
#include "services/picture_address_swap.h"
#include "services/service_answer_readers.h"
#include "services/service_errors.h"

#include <QCoreApplication>
#include <QTimer>
#include <QtDebug>

#include <exception>
#include <memory>

namespace {

bool hasCloudId(const LabelSaveRequest &request)
{
    return request.cloudId && !request.cloudId->isEmpty();
}

// How the cloud part of a save went, and what the service may hold without having said so.
struct CloudPart {
    ServiceResult<LabelCloudSaveResult> result;
    std::optional<UnconfirmedCloudSave> unconfirmed;
    bool labelDeleted = false; // the linked cloud label is gone: nothing was saved there
};

CloudPart cloudLabelGone()
{
    return {ServiceResult<LabelCloudSaveResult>::failure(QString()), std::nullopt, true};
}

class LabelSave : public std::enable_shared_from_this<LabelSave> {
public:
    LabelSave(const LabelSaveRequest &request, QObject *context, LabelSaveDone done)
        : _request(request), _context(context), _done(std::move(done)), _label(request.labelData)
    {
    }

    void start();

private:
    template <typename Step>
    void _step(Step step);
    void _writeEdit();
    void _uploadPictures();
    void _lookForEarlierSave();
    void _send();
    void _checkRefusal(const CloudPart &failed);
    void _afterCloud(const CloudPart &cloud);
    void _finish(LabelSaveOutcome outcome, std::optional<qint64> fileVersion);
    void _answer(std::optional<LabelSaveOutcome> outcome);

    void _writePending(const std::optional<UnconfirmedCloudSave> &mark);
    bool _write(LabelFileBookkeeping bookkeeping, QString *error) const;
    std::optional<qint64> _keptVersion() const { return hasCloudId(_request) ? _request.cloudVersion : std::nullopt; }
    UnconfirmedCloudSave _sent() const;

    LabelSaveRequest _request; // its cloud link follows what the service is found to hold
    QObject *_context;
    LabelSaveDone _done;
    Json _label; // as the file and the cloud take it: with the pictures' addresses once they are uploaded
    QString _target;
    LabelFileHold _hold;
    std::optional<UnconfirmedCloudSave> _markOnDisk; // the unknown cloud state the file holds from this save
    bool _pendingWritten = false;
    bool _answered = false;
};

// A step that fails unexpectedly ends the save with nothing: the caller always hears, and only once.
template <typename Step>
void LabelSave::_step(Step step)
{
    try {
        step();
    } catch (const std::exception &error) {
        qWarning().noquote() << "[LabelSaveService] save failed:" << error.what();
        _answer(std::nullopt);
    }
}

void LabelSave::start()
{
    if (!_request.keptLocal)
        requireUploadablePictureReferences(_request.labelData);
    _step([this] {
        QString whyNot;
        const std::optional<QString> target = LabelSaveService::saveTarget(_request, &whyNot);
        if (!target) {
            // Nothing is sent either: the edit would be in the cloud alone. The label's cloud state stays as it was.
            LabelSaveOutcome outcome;
            outcome.cloudAttempted = false;
            outcome.localError = whyNot;
            outcome.cloudId = _request.cloudId;
            outcome.cloudUnconfirmed = _request.cloudUnconfirmed;
            outcome.keptLocal = _request.keptLocal;
            return _answer(outcome);
        }
        _target = *target;
        _hold = holdLabelFile(_target);
        if (_request.keptLocal) {
            // Its pictures keep their paths, the cloud hears nothing; answered later all the same, so that callers
            // see one order of events.
            LabelSaveOutcome outcome;
            outcome.cloudAttempted = false;
            outcome.keptLocal = true;
            outcome.filePath = _target;
            LabelFileBookkeeping bookkeeping;
            bookkeeping.keptLocal = true;
            QString error;
            outcome.localSaved = _write(bookkeeping, &error);
            if (!outcome.localSaved)
                outcome.localError = error;
            return QTimer::singleShot(0, _context ? _context : QCoreApplication::instance(),
                                      [self = shared_from_this(), outcome] { self->_answer(outcome); });
        }
        _writeEdit();
        _uploadPictures();
    });
}

// The edit is in the file before anything leaves this computer. An earlier unanswered save keeps its mark until the
// service is asked about it; otherwise the file names this save as it stands.
void LabelSave::_writeEdit()
{
    _writePending(_request.cloudUnconfirmed ? _request.cloudUnconfirmed : std::optional(_sent()));
}

void LabelSave::_uploadPictures()
{
    applyHuboOssUrlsToLabelPayload(_label, _context, [self = shared_from_this()](const PictureSwap &swap) {
        self->_step([&] {
            if (self->_request.picturesUploaded && !swap.addresses.isEmpty())
                self->_request.picturesUploaded(swap.addresses);
            self->_label = swap.label;
            if (swap.complete)
                return self->_lookForEarlierSave();
            // Not logged in, no service, a failed request: the pictures not uploaded keep their local paths, so the
            // label stays whole on this computer, and the cloud, which could not show them, is left as it was.
            LabelSaveOutcome outcome;
            outcome.picturesUploaded = false;
            outcome.cloudAttempted = false;
            outcome.cloudId = self->_request.cloudId;
            outcome.cloudUnconfirmed = self->_request.cloudUnconfirmed;
            self->_finish(outcome, self->_keptVersion());
        });
    });
}

// A label whose earlier save went unanswered is looked for in the service first: when the service holds what was
// sent, the save goes on from the version it made, so that a lost answer never makes a second label nor leaves the
// label a version behind. A label saved over the cloud copy is sent with the version the service holds now.
void LabelSave::_lookForEarlierSave()
{
    auto self = shared_from_this();
    if (_request.overwriteCloud && hasCloudId(_request)) {
        return LabelCloudSaveService::getInfo(*_request.cloudId, _context, [self](const ServiceResult<Json> &info) {
            self->_step([&] {
                if (!info.succeeded())
                    return self->_checkRefusal(
                        {ServiceResult<LabelCloudSaveResult>::failureOf(info), self->_request.cloudUnconfirmed});
                self->_request.cloudVersion = readServiceInteger(*info.value, "version");
                self->_send();
            });
        });
    }
    if (!_request.cloudUnconfirmed)
        return _send();
    LabelCloudSaveService::findUnconfirmed(
        *_request.cloudUnconfirmed, _context, [self](const ServiceResult<UnconfirmedLookup> &found) {
            self->_step([&] {
                // Without the service's word the label is not sent again: it may be there already.
                if (!found.succeeded())
                    return self->_afterCloud(
                        {ServiceResult<LabelCloudSaveResult>::failureOf(found), self->_request.cloudUnconfirmed});
                if (found.value->labelDeleted)
                    return self->_afterCloud(cloudLabelGone());
                if (const std::optional<CloudLabelItem> &saved = found.value->saved) {
                    self->_request.cloudId = saved->id;
                    self->_request.cloudVersion = saved->version;
                }
                self->_send();
            });
        });
}

void LabelSave::_send()
{
    // The file names exactly what goes out before it goes: a program that dies now finds it on its next save.
    const UnconfirmedCloudSave sent = _sent();
    if (!_pendingWritten || _markOnDisk != sent)
        _writePending(sent);
    LabelCloudSaveService::save(_label, _request.title, _request.cloudId, _request.cloudVersion, _context,
                                [self = shared_from_this(), sent](const ServiceResult<LabelCloudSaveResult> &result) {
                                    self->_step([&] {
                                        if (result.succeeded())
                                            return self->_afterCloud({result, std::nullopt});
                                        self->_checkRefusal(
                                            {result, result.answerLost ? std::optional(sent) : std::nullopt});
                                    });
                                });
}

// A refusal of a linked label for no conflict and no login may mean that the label was deleted elsewhere.
void LabelSave::_checkRefusal(const CloudPart &failed)
{
    const ServiceResult<LabelCloudSaveResult> &result = failed.result;
    if (!hasCloudId(_request) || !result.refused || result.versionConflict
        || result.error == QString(ServiceError::cloudUnauthorized))
        return _afterCloud(failed);
    LabelCloudSaveService::isLabelGone(*_request.cloudId, _context, [self = shared_from_this(), failed](bool gone) {
        self->_step([&] { self->_afterCloud(gone ? cloudLabelGone() : failed); });
    });
}

void LabelSave::_afterCloud(const CloudPart &cloud)
{
    LabelSaveOutcome outcome;
    outcome.cloudUnconfirmed = cloud.unconfirmed;
    outcome.cloudAnswerLost = cloud.result.answerLost;
    std::optional<qint64> fileVersion;
    if (cloud.labelDeleted) {
        // A link to a label that is gone leads nowhere: the file keeps the label, without it, on this computer only
        // until the user chooses to make it a new cloud label.
        outcome.cloudLabelDeleted = true;
        outcome.keptLocal = true;
        outcome.cloudError = cloud.result.error;
    } else if (cloud.result.succeeded()) {
        outcome.cloudSaved = true;
        outcome.cloudId = cloud.result.value->id;
        outcome.cloudVersion = fileVersion = cloud.result.value->version;
    } else {
        outcome.cloudError = cloud.result.error;
        outcome.cloudConflict = cloud.result.versionConflict;
        outcome.cloudId = _request.cloudId;
        fileVersion = _keptVersion();
    }
    _finish(outcome, fileVersion);
}

// The file takes the cloud link the outcome names, and the caller hears how both went.
void LabelSave::_finish(LabelSaveOutcome outcome, std::optional<qint64> fileVersion)
{
    outcome.filePath = _target;
    const bool linked = outcome.cloudId && !outcome.cloudId->isEmpty();
    outcome.cloudBehind = linked && !outcome.cloudSaved;
    LabelFileBookkeeping bookkeeping;
    bookkeeping.cloudId = outcome.cloudId;
    bookkeeping.cloudVersion = fileVersion;
    bookkeeping.cloudUnconfirmed = outcome.cloudUnconfirmed;
    bookkeeping.cloudBehind = outcome.cloudBehind;
    bookkeeping.keptLocal = outcome.keptLocal;
    QString error;
    outcome.localSaved = _write(bookkeeping, &error);
    if (!outcome.localSaved)
        outcome.localError = error;
    _answer(std::move(outcome));
}

// The file is let go before the caller hears: a save the caller starts then may write it again.
void LabelSave::_answer(std::optional<LabelSaveOutcome> outcome)
{
    if (std::exchange(_answered, true))
        return;
    _hold.reset();
    _done(std::move(outcome));
}

// The file while the cloud's word is awaited: the link the label had, edits its cloud label may lack, and `mark`. A
// file that cannot be written now is tried again at the end; the cloud still takes the edit meanwhile.
void LabelSave::_writePending(const std::optional<UnconfirmedCloudSave> &mark)
{
    LabelFileBookkeeping bookkeeping;
    bookkeeping.cloudId = _request.cloudId;
    bookkeeping.cloudVersion = _keptVersion();
    bookkeeping.cloudUnconfirmed = mark;
    bookkeeping.cloudBehind = hasCloudId(_request);
    QString error;
    _pendingWritten = _write(bookkeeping, &error);
    _markOnDisk = mark;
}

// Every write keeps the label's title where the file's name is another, and the file menu's unanswered cloud copy.
bool LabelSave::_write(LabelFileBookkeeping bookkeeping, QString *error) const
{
    bookkeeping.labelTitle = labelTitleToKeep(_target, _request.title);
    if (_request.cloudCopyMark)
        bookkeeping.cloudCopyUnconfirmed = _request.cloudCopyMark();
    return LabelSaveService::writeLabelFile(_target, _label, bookkeeping, error);
}

// What this save sends, as a later save looks for it when no answer comes: an update names its label and version.
UnconfirmedCloudSave LabelSave::_sent() const
{
    const bool updates = hasCloudId(_request);
    return {_request.title, cloudLabelDigest(_label), updates ? _request.cloudId : std::nullopt,
            updates ? _request.cloudVersion : std::nullopt};
}

} // namespace

void runLabelSave(const LabelSaveRequest &request, QObject *context, LabelSaveDone done)
{
    std::make_shared<LabelSave>(request, context, std::move(done))->start();
}
