#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

// The test's browser: while it lives, the web addresses (http and https) the program asks the desktop to open are
// kept in `opened` and none is opened for real.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    UrlCatcher();
    ~UrlCatcher() override;
    UrlCatcher(const UrlCatcher &) = delete;
    UrlCatcher &operator=(const UrlCatcher &) = delete;

    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl &url);
};
