#pragma once

#include "model/label_json.h"
#include "platform/observation.h"

#include <QByteArray>
#include <QObject>
#include <QTemporaryDir>

#include <memory>

class QBDesktopHomePage;
class QBLabelPage;

// The base of a main-window test over one label tab opened from a file and edited as a user would: keys go to
// the window, whose shortcuts see them before the focused field, and clicks land on the canvas. The tab's undo
// history is kept alive as the edit bar keeps it while the tab is selected.
class LabelTabWindowTest : public QObject {
protected:
    LabelTabWindowTest(QString fileName, QByteArray labelFile);
    ~LabelTabWindowTest() override;

    // For the test's init() and cleanup().
    void openTab();
    void closeTab();

    QBLabelPage &page() const;
    static Json stored();
    static Json storedElement(int index);
    // A click on the middle of the stored element at `index`: it selects it, and its form fills the panel.
    void clickElement(int index) const;
    void keyAtWindow(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const;
    void typeAtWindow(const char *text) const;

    std::unique_ptr<QBDesktopHomePage> _window;

private:
    QString _fileName;
    QByteArray _labelFile;
    QTemporaryDir _folder;
    Observation _history;
};
