/*
 * Checks a button that is put into a shown 400 by 300 host window and driven with pointer moves
 * and clicks. A helper places the button with a press handler that counts, so the tests can
 * compare the clicks it let through. The colour test grabs the window and counts pixels of each
 * ink within the icon's box, while the size test reads the size hint alone. The tooltip tests run
 * on a fake clock, which is installed before the pointer enters the button. The window is made
 * anew for each data row and destroyed after it.
 */
#include "helper_forms.h"

#include "forms/desktop_action_button.h"
#include "platform/assets.h"
#include "platform/timer_scheduler.h"

#include "support/pointer.h"
#include "support/test_main.h"

#include <QToolTip>
#include <QtTest>

namespace {

constexpr QRgb blue = 0xFF0670E8;
constexpr QRgb grey = 0xFF9E9E9E;
// The same picture feeds the button and the expected own ink. That ink must differ from blue and
// from grey by more than 12 in some channel, or the colour checks could not tell them apart.
const QString icon = QStringLiteral("assets/icon/label_del.png");

// The colour of the picture's first fully opaque pixel: a symbolic icon has one ink.
QRgb opaqueColourOf(const QString &asset)
{
    const QImage picture = assetPixmap(asset).toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qAlpha(picture.pixel(x, y)) == 255)
                return picture.pixel(x, y);
    // Also reached for a null picture: its height is 0, so the loops do not run.
    return 0;
}

// Counts the pixels of the box whose red, green and blue each lie within 12 of the colour; alpha
// is not looked at. For 0670E8 that takes red up to 18, green 100 to 124 and blue 220 to 244. The
// box must lie inside the picture, since QImage::pixel has no defined result outside it.
int pixelsNear(const QImage &picture, const QRect &box, QRgb colour)
{
    int count = 0;
    // QRect's right and bottom are the last pixels inside it, hence the inclusive bounds.
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            if (std::abs(qRed(pixel) - qRed(colour)) <= 12 && std::abs(qGreen(pixel) - qGreen(colour)) <= 12
                && std::abs(qBlue(pixel) - qBlue(colour)) <= 12)
                ++count;
        }
    return count;
}

enum class Ink { own, grey, blue };
enum class Caption { none, shown };

} // namespace

// QTest::addColumn and QFETCH carry values through the meta-type system, so the enums used as
// columns are declared to it, outside the namespace as the macro demands.
Q_DECLARE_METATYPE(DesktopActionButtonStyle)
Q_DECLARE_METATYPE(Ink)
Q_DECLARE_METATYPE(Caption)

class TestDesktopActionButton : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QWidget> _window;
    int _presses = 0;

    // Replaces onPressed, so a handler set by the caller would be lost. No layout sizes the button
    // here, so it takes its own size hint.
    DesktopActionButton *place(DesktopActionButton::Options options, QPoint at = QPoint(40, 40))
    {
        options.onPressed = [this] { ++_presses; };
        auto *button = new DesktopActionButton(std::move(options), _window.get());
        button->resize(button->sizeHint());
        button->move(at);
        button->show();
        return button;
    }

private Q_SLOTS:
    void init()
    {
        _window = showHostWindow(QSize(400, 300));
        // A failed check in init makes QtTest skip the test function, so no test runs with a null
        // window.
        QVERIFY(_window);
        _presses = 0;
    }

    void cleanup()
    {
        // The tooltip belongs to the application, not to the window, and could otherwise still be
        // up when the next test checks that none is visible.
        QToolTip::hideText();
        _window.reset();
    }

    void clicksAndInkFollowTheFlags_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("active");
        QTest::addColumn<DesktopActionButtonStyle>("style");
        QTest::addColumn<int>("presses");
        QTest::addColumn<Ink>("ink");
        using S = DesktopActionButtonStyle;
        QTest::newRow("plain caption button") << true << false << S::iconText << 1 << Ink::own;
        QTest::newRow("active caption button") << true << true << S::iconText << 1 << Ink::blue;
        QTest::newRow("disabled caption button") << false << false << S::iconText << 0 << Ink::grey;
        // The two flags pull apart here: active alone would give blue, yet the row expects grey
        // and no press.
        QTest::newRow("disabled wins over active") << false << true << S::iconText << 0 << Ink::grey;
        QTest::newRow("plain picture button") << true << false << S::imageOnly << 1 << Ink::own;
        QTest::newRow("active picture button") << true << true << S::imageOnly << 1 << Ink::blue;
        QTest::newRow("disabled picture button") << false << false << S::imageOnly << 0 << Ink::grey;
    }

    void clicksAndInkFollowTheFlags()
    {
        QFETCH(bool, enabled);
        QFETCH(bool, active);
        QFETCH(DesktopActionButtonStyle, style);
        QFETCH(int, presses);
        QFETCH(Ink, ink);
        DesktopActionButton *button = place({.tooltip = "Delete",
                                             .label = QStringLiteral("Delete"),
                                             .iconAsset = icon,
                                             .enabled = enabled,
                                             .minWidth = 56,
                                             .iconSize = 22,
                                             .style = style,
                                             .active = active});
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        // The press is compared straight after the click: the handler has to run within it, not
        // from a queued event.
        QCOMPARE(_presses, presses);

        // Sampled with the pointer away, so no hover tint mixes in.
        QVERIFY(hoverOver(_window.get(), QPoint(5, 295)));
        const QImage picture = grabAndSave(
            _window.get(),
            QStringLiteral("desktop_action_button_%1.png")
                .arg(QString::fromUtf8(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'))));
        // The icon alone: the caption's anti-aliased text would pass for grey ink.
        const QRect drawn(button->geometry().center().x() - 11,
                          button->y() + (style == DesktopActionButtonStyle::iconText ? 8 : 10), 22, 22);
        // Anti-aliased edges pass through every shade: an ink counts when it fills a good part of the icon.
        const int inked = 20;
        // Presence is compared with expectation for all three inks, so a wrong ink fails as well
        // as a missing one: an active button must show blue and neither grey nor the picture's own
        // colour.
        QCOMPARE(pixelsNear(picture, drawn, blue) >= inked, ink == Ink::blue);
        QCOMPARE(pixelsNear(picture, drawn, grey) >= inked, ink == Ink::grey);
        QCOMPARE(pixelsNear(picture, drawn, opaqueColourOf(icon)) >= inked, ink == Ink::own);
    }

    void sizeFollowsStyleAndCaption_data()
    {
        QTest::addColumn<DesktopActionButtonStyle>("style");
        QTest::addColumn<Caption>("caption");
        QTest::addColumn<double>("minWidth");
        QTest::addColumn<double>("iconSize");
        QTest::addColumn<QSize>("expected");
        using S = DesktopActionButtonStyle;
        // Measured, not written as a number, because the line height at 10 px depends on the font
        // of the machine.
        const int captionLine = [] {
            QFont font;
            font.setPixelSize(10);
            return QFontMetrics(font).height();
        }();
        // Icon-and-text: 8 px above and below, the icon, 4 px and the caption line; 12 px at either side.
        QTest::newRow("caption") << S::iconText << Caption::shown << 56.0 << 22.0
                                 << QSize(56, 8 + 22 + 4 + captionLine + 8);
        QTest::newRow("no caption keeps the gap")
            << S::iconText << Caption::none << 0.0 << 20.0 << QSize(12 + 20 + 12, 8 + 20 + 4 + 8);
        // Picture only: 10 px all round, at least the minimum width.
        QTest::newRow("picture") << S::imageOnly << Caption::none << 36.0 << 30.0 << QSize(50, 50);
        // The picture needs only 20 + 2 * 10 = 40 px, so the minimum of 64 decides the width; the
        // height stays 40.
        QTest::newRow("picture, wide minimum") << S::imageOnly << Caption::none << 64.0 << 20.0 << QSize(64, 40);
    }

    void sizeFollowsStyleAndCaption()
    {
        QFETCH(DesktopActionButtonStyle, style);
        QFETCH(Caption, caption);
        QFETCH(double, minWidth);
        QFETCH(double, iconSize);
        QFETCH(QSize, expected);
        DesktopActionButton::Options options{
            .tooltip = "Cut", .iconAsset = icon, .minWidth = minWidth, .iconSize = iconSize, .style = style};
        if (caption == Caption::shown)
            options.label = QStringLiteral("Cut");
        QCOMPARE(place(options)->sizeHint(), expected);
    }

    void tooltipShowsAfterTheRestEvenWhenDisabled_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::newRow("enabled") << true;
        QTest::newRow("disabled") << false;
    }

    void tooltipShowsAfterTheRestEvenWhenDisabled()
    {
        QFETCH(bool, enabled);
        FakeTimerScheduler timers;
        // Declared after the scheduler, so it is destroyed before the scheduler it refers to.
        ScopedProgramTimers installed(timers);
        DesktopActionButton *button =
            place({.tooltip = "Bring to front", .label = QStringLiteral("Top"), .iconAsset = icon, .enabled = enabled});
        QVERIFY(hoverOver(button, button->rect().center()));
        // One millisecond short of the wait nothing may show; the next one completes it.
        timers.advance(DesktopActionButton::tooltipWaitMs - 1);
        QVERIFY(!QToolTip::isVisible());
        timers.advance(1);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QStringLiteral("Bring to front"));

        QVERIFY(hoverOver(_window.get(), QPoint(5, 295)));
        QTRY_VERIFY(!QToolTip::isVisible());
    }

    void leavingBeforeTheRestShowsNoTooltip()
    {
        FakeTimerScheduler timers;
        ScopedProgramTimers installed(timers);
        DesktopActionButton *button = place({.tooltip = "Paste", .iconAsset = icon});
        QVERIFY(hoverOver(button, button->rect().center()));
        // Has to stay below tooltipWaitMs, or the pointer would no longer leave before the wait is
        // over.
        timers.advance(300);
        QVERIFY(hoverOver(_window.get(), QPoint(5, 295)));
        timers.advance(1000);
        QVERIFY(!QToolTip::isVisible());
    }
};

QEMBRA_TEST_MAIN(TestDesktopActionButton)
#include "test_desktop_action_button.moc"
