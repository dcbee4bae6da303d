/*
 * Fills in the feedback page and sends it to a loopback server, then checks what the server
 * received and what the page shows. Each test opens the page through the home menu with scripted
 * file dialogs, so a click on the add tile is answered with files written to a temporary folder.
 * The server numbers the uploads as they arrive and can refuse a chosen one. Sending runs through
 * the event loop, so tests wait for a request or a toast before they check the rest.
 */
#include "support/json_text.h"
#include "support/main_window.h"
#include "support/pictures.h"
#include "support/scripted_file_dialogs.h"
#include "support/test_main.h"

#include "helper_home.h"
#include "helper_service_window.h"

#include "app/qb_desktop_home_page.h"
#include "home/desktop_login_page.h"
#include "home/feedback_page.h"
#include "home/home_page.h"
#include "model/picture_limits.h"
#include "platform/translations.h"
#include "services/file_picker_helper.h"

#include <QAbstractButton>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QByteArray uploadPath = "/api/apis/app/oss/upload";
const QByteArray submitPath = "/app/flutter/feedback/submit";

} // namespace

// The feedback entry of the home menu, filled in and sent as a user would.
class TestFeedbackPage : public HomeServiceTestCase {
    Q_OBJECT
private:
    QTemporaryDir _folder;
    // Not owned: the picker helper holds the object, and each opening of the page replaces it.
    ScriptedDialogs *_dialogs = nullptr;

    FeedbackPage *openFeedback(const std::optional<QString> &token)
    {
        auto dialogs = std::make_unique<ScriptedDialogs>();
        // The plain pointer is taken before the move, which leaves the unique_ptr empty.
        _dialogs = dialogs.get();
        FilePickerHelper::setDialogs(std::move(dialogs));
        if (!openWindow(token))
            return nullptr;
        QTest::mouseClick(page()->menuEntry(10), Qt::LeftButton);
        // Null if the menu entry led to some other page; the wait is then skipped and null is
        // returned.
        auto *feedback = qobject_cast<FeedbackPage *>(page()->content());
        // A view put into a shown page is shown from the event loop.
        if (feedback && !QTest::qWaitFor([feedback] { return feedback->isVisible(); }))
            return nullptr;
        return feedback;
    }

    QString writePicture(const QString &name, const QByteArray &bytes)
    {
        return writeLabelFile(_folder.path(), name, bytes);
    }

    // Uploads answer with addresses, except the `failingUpload`-th (from 1; 0 for none).
    void answerServices(int failingUpload = 0)
    {
        _server->answerWith([this, failingUpload](const RecordedRequest &request) {
            if (request.rawPath == uploadPath) {
                // The request being answered is already in the list, so the first upload counts as
                // 1. A failingUpload of 0 therefore never matches.
                const int number =
                    int(std::count_if(_server->requests().begin(), _server->requests().end(),
                                      [](const RecordedRequest &seen) { return seen.rawPath == uploadPath; }));
                // The refusal is a code in the JSON body, and there is no data field to take an
                // address from.
                if (number == failingUpload)
                    return ScriptedAnswer::json(R"({"code":500,"msg":"no"})");
                return ScriptedAnswer::json(
                    QStringLiteral("{\"code\":200,\"data\":\"https://oss/p%1.png\"}").arg(number).toUtf8());
            }
            return ScriptedAnswer::json(R"({"code":200,"msg":"ok"})");
        });
    }

    void fill(FeedbackPage *feedback, const QString &description, const QString &contact)
    {
        // The description is pasted: characters outside 16 bits do not come as single keys.
        feedback->descriptionField()->setFocus();
        feedback->descriptionField()->insertPlainText(description);
        feedback->contactField()->setFocus();
        QTest::keyClicks(feedback->contactField(), contact);
    }

    void pickThree(FeedbackPage *feedback)
    {
        // Five files are chosen for three places. The empty one is left out, red, green and blue
        // fill the places, and d.png finds none left. That is why b.png is at index 1 although it
        // was third in the choice.
        _dialogs->openFilesAnswer = {writePicture("a.png", pngOfColour(QSize(40, 30), Qt::red)),
                                     writePicture("empty.png", {}),
                                     writePicture("b.png", pngOfColour(QSize(40, 30), Qt::green)),
                                     writePicture("c.png", pngOfColour(QSize(40, 30), Qt::blue)),
                                     writePicture("d.png", pngOfColour(QSize(40, 30), Qt::black))};
        QTest::mouseClick(feedback->addTile(), Qt::LeftButton);
    }

private Q_SLOTS:
    void withoutALoginTheLoginOpensAndNothingIsSent()
    {
        FeedbackPage *feedback = openFeedback(std::nullopt);
        QVERIFY(feedback);
        QTest::mouseClick(feedback->submitButton(), Qt::LeftButton);
        // The login page takes the place of any message, so the toast stays empty and neither
        // service path is called.
        QTRY_VERIFY(_window->findChild<DesktopLoginPage *>());
        QCOMPARE(shownToast(_window.get()), QString());
        QVERIFY(requestsTo(uploadPath).isEmpty() && requestsTo(submitPath).isEmpty());
    }

    void theChecksComeInOrder_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("contact");
        QTest::addColumn<QString>("toast");
        // The contact is empty too, so this row shows that the description is checked first.
        QTest::newRow("spaces") << "   "
                                << ""
                                << "Please describe your feedback";
        // Each of these emoji takes two UTF-16 units, so 150 of them have a length of 300 and go
        // over the limit. The contact is valid, which leaves the length as the only reason to
        // refuse.
        QTest::newRow("150 emoji") << QStringLiteral("😀").repeated(150) << "me"
                                   << "The description may hold at most 150 characters";
        QTest::newRow("no contact") << "it breaks"
                                    << "  "
                                    << "Please enter a contact";
    }

    void theChecksComeInOrder()
    {
        QFETCH(QString, description);
        QFETCH(QString, contact);
        QFETCH(QString, toast);
        answerServices();
        FeedbackPage *feedback = openFeedback(QStringLiteral("tok"));
        fill(feedback, description, contact);
        QTest::mouseClick(feedback->submitButton(), Qt::LeftButton);
        QCOMPARE(shownToast(_window.get()), toast);
        QVERIFY(requestsTo(uploadPath).isEmpty() && requestsTo(submitPath).isEmpty());
    }

    void theFieldTakesAtMost150Characters()
    {
        FeedbackPage *feedback = openFeedback(QStringLiteral("tok"));
        feedback->descriptionField()->setFocus();
        // After 149 spaces one place is left: the a takes it and the b is dropped, which gives
        // 150/150.
        QTest::keyClicks(feedback->descriptionField(), QString(" ").repeated(149));
        QTest::keyClicks(feedback->descriptionField(), QStringLiteral("ab"));
        QCOMPARE(feedback->counter()->text(), QStringLiteral("150/150"));
        QCOMPARE(feedback->descriptionField()->toPlainText().size(), 150);
    }

    void threePicturesAreUploadedOneByOneThenSent()
    {
        answerServices();
        FeedbackPage *feedback = openFeedback(QStringLiteral("tok"));
        pickThree(feedback);
        QCOMPARE(feedback->pictures().size(), 3);
        QCOMPARE(feedback->pictures()[1].fileName, QStringLiteral("b.png"));
        QVERIFY(!feedback->addTile()->isVisible());
        QCOMPARE(_dialogs->requests.first().extensions, QStringList({"jpg", "jpeg", "png", "JPG", "JPEG", "PNG"}));
        // Chips count from 0 but the service counts from 1, so chip 3 must arrive as feedbackType
        // 4.
        QTest::mouseClick(feedback->typeChip(3), Qt::LeftButton);
        fill(feedback, "  it breaks ", " me@x.org ");
        const QImage shot = screenshot(*_window, "home_feedback_three_pictures");
        // The first thumbnail shows its red picture.
        QWidget *tile = feedback->removeButton(0)->parentWidget();
        const QPoint middle = tile->mapTo(_window.get(), QPoint(60, 66));
        QVERIFY(closeTo(shot.pixel(middle * _window->devicePixelRatio()), Qt::red, 8));

        QTest::mouseClick(feedback->submitButton(), Qt::LeftButton);
        // The feedback itself goes out after the last upload, so once it has arrived the number of
        // uploads is final.
        QTRY_COMPARE(requestsTo(submitPath).size(), 1);
        const QList<RecordedRequest> uploads = requestsTo(uploadPath);
        QCOMPARE(uploads.size(), 3);
        for (const RecordedRequest &upload : uploads) {
            const QList<RecordedPart> parts = upload.multipartParts();
            QVERIFY(
                std::any_of(parts.begin(), parts.end(), [](const RecordedPart &part) { return part.name == "file"; }));
        }
        const Json sent = decodeLabelJson(requestsTo(submitPath).first().body.toStdString());
        QCOMPARE(sent["feedbackType"], Json(4));
        QCOMPARE(sent["description"], Json("it breaks"));
        // The server numbers by arrival, so p1, p2, p3 shows that the addresses are sent in the
        // order in which the uploads were answered.
        QCOMPARE(jsonText(sent["imageUrls"]),
                 QStringLiteral("[\"https://oss/p1.png\",\"https://oss/p2.png\",\"https://oss/p3.png\"]"));
        QCOMPARE(sent["contact"], Json("me@x.org"));
        // The server records the request before the page has its answer. The toast marks that the
        // answer has arrived, and only then is the emptied form checked.
        QTRY_COMPARE(shownToast(_window.get()), QStringLiteral("Thank you for your feedback"));
        QCOMPARE(feedback->selectedType(), 0);
        QVERIFY(feedback->pictures().isEmpty());
        QVERIFY(feedback->descriptionField()->toPlainText().isEmpty());
        QVERIFY(feedback->contactField()->text().isEmpty());
        QVERIFY(feedback->addTile()->isVisible());
    }

    void aFailedUploadSendsNothing()
    {
        // The second of three uploads is refused, so exactly two are seen: the third is not tried
        // and no feedback is sent.
        answerServices(2);
        FeedbackPage *feedback = openFeedback(QStringLiteral("tok"));
        pickThree(feedback);
        fill(feedback, "it breaks", "me");
        // The expected warning must be announced before the click that causes it; Qt Test also
        // fails the function if it never comes.
        QTest::ignoreMessage(QtWarningMsg, "[HuboOssUploadApi] the answer carries no address");
        QTest::mouseClick(feedback->submitButton(), Qt::LeftButton);
        QTRY_COMPARE(shownToast(_window.get()), QStringLiteral("A picture could not be uploaded"));
        QCOMPARE(requestsTo(uploadPath).size(), 2);
        QCOMPARE(requestsTo(submitPath).size(), 0);
        QVERIFY(!feedback->isSubmitting());
        // After a failure the form keeps its pictures and texts, so the user can send again
        // without filling it in anew.
        QCOMPARE(feedback->pictures().size(), 3);
        QCOMPARE(feedback->contactField()->text(), QStringLiteral("me"));
    }

    // Feedback pictures pass the checks of label pictures before they are read: a file that is no picture and
    // one past 32 MiB are left out, with one toast.
    void onlyPicturesOfABoundedSizeAreTaken()
    {
        FeedbackPage *feedback = openFeedback(QStringLiteral("tok"));
        const QString big = writePicture("big.png", pngOfColour(QSize(40, 30), Qt::red));
        QFile grown(big);
        // The file still begins with a valid PNG and is one byte over the limit, so only its size
        // can rule it out.
        QVERIFY(grown.resize(pictureDownloadMaxBytes + 1)); // a sparse file: nothing is written
        // text.png has an accepted extension but no picture inside, so the content must decide and
        // not the name.
        _dialogs->openFilesAnswer = {writePicture("text.png", "not a picture at all"), big,
                                     writePicture("ok.png", pngOfColour(QSize(40, 30), Qt::green))};
        QTest::mouseClick(feedback->addTile(), Qt::LeftButton);
        QCOMPARE(feedback->pictures().size(), 1);
        QCOMPARE(feedback->pictures().first().fileName, QStringLiteral("ok.png"));
        QCOMPARE(shownToast(_window.get()), trKey(QStringLiteral("feedback_image_unusable")));
    }

    void removingAThumbnailBringsTheAddTileBack()
    {
        FeedbackPage *feedback = openFeedback(QStringLiteral("tok"));
        pickThree(feedback);
        QTest::mouseClick(feedback->removeButton(0), Qt::LeftButton);
        QCOMPARE(feedback->pictures().size(), 2);
        // The pictures behind the removed one move up, so b.png goes from index 1 to 0, and with
        // two of three places taken the add tile is shown again.
        QCOMPARE(feedback->pictures()[0].fileName, QStringLiteral("b.png"));
        QVERIFY(feedback->addTile()->isVisible());
    }
};

QEMBRA_TEST_MAIN(TestFeedbackPage)
#include "test_feedback_page.moc"
