/*
 * Carries one label file from disk into a selected tab of a real main window and lets a test act
 * on it through window keys and canvas clicks. openTab has to succeed before the other methods are
 * called, as they dereference the window and the selected tab without checking. Stored values are
 * read afresh from the view model at each call, so they show the latest edit.
 */
#include "support/label_tab_window.h"

#include "support/main_window.h"
#include "support/window_keys.h"

#include "app/qb_desktop_home_page.h"
#include "editor/qb_label_page.h"
#include "model/home_provider.h"
#include "model/label_undo_provider.h"

#include <QtTest>

LabelTabWindowTest::LabelTabWindowTest(QString fileName, QByteArray labelFile)
    : _fileName(std::move(fileName)), _labelFile(std::move(labelFile))
{
}

LabelTabWindowTest::~LabelTabWindowTest() = default;

void LabelTabWindowTest::openTab()
{
    _window = showFreshMainWindow();
    QVERIFY(_window);
    QVERIFY(openLabelFiles(*_window, {writeLabelFile(_folder.path(), _fileName, _labelFile)}));
    QVERIFY(selectedLabelPage(*_window));
    _history = labelUndoProvider().observe(page().pageId(), this, [] {});
    // Undo can be applied only once the page has set its applier, so the test waits for it.
    QTRY_VERIFY(labelUndoApplierProvider(page().pageId()).applySnapshot);
}

void LabelTabWindowTest::closeTab()
{
    // The window goes before its tabs are removed, so it never reacts to their removal.
    _history = Observation();
    _window.reset();
    resetTabs();
}

QBLabelPage &LabelTabWindowTest::page() const
{
    return *selectedLabelPage(*_window);
}

Json LabelTabWindowTest::stored()
{
    return *homePageViewModelProvider().read()->getSelectPage()->data;
}

Json LabelTabWindowTest::storedElement(int index)
{
    return stored()["elements"][index];
}

void LabelTabWindowTest::clickElement(int index) const
{
    clickElementMiddle(page().canvas(), storedElement(index));
}

void LabelTabWindowTest::keyAtWindow(Qt::Key key, Qt::KeyboardModifiers modifiers) const
{
    QTest::keyClick(_window->windowHandle(), key, modifiers);
}

void LabelTabWindowTest::typeAtWindow(const char *text) const
{
    ::typeAtWindow(_window->windowHandle(), QString::fromLatin1(text));
}
