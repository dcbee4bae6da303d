#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <functional>

class CloudBrowserSelection;
class QMouseEvent;
class QPointingDevice;
class QScrollArea;
class QWidget;

// Whether the event comes from a mouse (not from a touch turned into mouse events).
bool isRealMouse(const QMouseEvent *event);

// A rubber band that follows one mouse from its press to its release, anywhere in the window, and selects the
// folders or the labels of the body whose tiles it overlaps. It is an application event filter that lives
// only as long as the band. A band whose release may never come ends early: on Escape, when the window loses
// activation (a popup or another window took the pointer), and when its mouse moves with the primary button
// no longer held (the release went elsewhere). Each end runs `end`, which stops the band.
class CloudMarquee : public QObject {
public:
    CloudMarquee(QWidget *page, QScrollArea *body, CloudBrowserSelection &selection, bool folders, QPoint start,
                 const QPointingDevice *device, std::function<void()> end);
    ~CloudMarquee() override;

    // The band while one is drawn, or null.
    QWidget *band() const;
    void raiseBand();
    // Out of the event route at once and the band gone; the filter itself may still be running.
    void stop();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _update(QPoint globalPos);

    QWidget *_page;
    QScrollArea *_body;
    CloudBrowserSelection &_selection;
    const bool _folders;
    const QPoint _start;
    QPoint _current;
    const QPointingDevice *_device;
    std::function<void()> _end;
    QPointer<QWidget> _band;
};
