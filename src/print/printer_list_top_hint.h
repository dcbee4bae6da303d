#pragma once

#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;

// The page with the label printer's driver on the maker's web site; none while the site is not
// configured or not a secure address.
std::optional<QUrl> qbDriverDownloadUrl();
// Opens the driver page in the default browser; does nothing when it cannot.
void openQbDriverDownloadPage();

// Tells the user to install the label printer's driver, with a link to the driver page. The plain bar
// (print preview) has a close button that runs `onClose`; the tips card (home sidebar) has none.
class PrinterListTopHintBar : public QWidget {
    Q_OBJECT
public:
    PrinterListTopHintBar(std::function<void()> onClose, bool showTipsCard, QWidget *parent = nullptr);

    QAbstractButton *link() const { return _link; }
    QAbstractButton *closeButton() const { return _close; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *_driverBody(double bodyFontSize = 12, bool leftAlign = false);

    bool _showTipsCard;
    QAbstractButton *_link = nullptr;
    QAbstractButton *_close = nullptr;
};
