#pragma once

#include <QAbstractButton>
#include <QFrame>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <functional>

class QLineEdit;

// The search field of the file browsers: a single-line field 38 px high in a white, fully rounded box with
// the search icon in front, whose border turns the accent blue while the field has the focus. It reports nothing
// itself: the owner listens to lineEdit().
class LabelFilesSearchField : public QFrame {
    Q_OBJECT
public:
    explicit LabelFilesSearchField(const QString &hint, QWidget *parent = nullptr);
    QLineEdit *lineEdit() const { return _edit; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _showFocus(bool focused);

    QLineEdit *_edit;
};

// One 20 × 20 tool icon of the top bar: blue while marked selected, dark grey otherwise, with a hover
// highlight and a hand cursor.
class LabelFilesToolIcon : public QAbstractButton {
    Q_OBJECT
public:
    LabelFilesToolIcon(const QString &asset, QWidget *parent = nullptr);
    void setMarked(bool marked);
    bool isMarked() const { return _marked; }
    const QString &asset() const { return _asset; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString _asset;
    bool _marked = false;
};

// The top bar's callbacks and flags. A callback left empty makes its icon do nothing.
struct LabelFilesTopBarFields {
    QString searchHint;
    std::function<void()> onRefresh;
    std::function<void()> onClear;        // shown only without the cloud flag
    std::function<void()> onCreateFolder; // the next three only with the cloud flag
    std::function<void()> onSort;
    std::function<void()> onFilter;
    bool cloud = false;
    std::function<void()> onGrid;
    std::function<void()> onList;
    bool grid = true;
    bool filterActive = false;
};

// The row over a file browser: the search field filling the free width, then two icon groups 12 px apart.
// The first group holds refresh and clear, or, with the cloud flag, refresh, create folder, sort and
// filter; the second the grid and list switches. The sort and filter icons are the anchors of the cloud
// browser's menus.
class LabelFilesTopBar : public QWidget {
    Q_OBJECT
public:
    explicit LabelFilesTopBar(const LabelFilesTopBarFields &fields, QWidget *parent = nullptr);

    LabelFilesSearchField *searchField() const { return _search; }
    QLineEdit *searchEdit() const;
    LabelFilesToolIcon *refreshIcon() const { return _refresh; }
    LabelFilesToolIcon *clearIcon() const { return _clear; }
    LabelFilesToolIcon *createFolderIcon() const { return _createFolder; }
    LabelFilesToolIcon *sortIcon() const { return _sort; }
    LabelFilesToolIcon *filterIcon() const { return _filter; }
    LabelFilesToolIcon *gridIcon() const { return _grid; }
    LabelFilesToolIcon *listIcon() const { return _list; }

    // The grid flag: marks the grid icon while true, the list icon while false.
    void setGridMode(bool grid);
    void setFilterActive(bool active);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    LabelFilesToolIcon *_icon(QWidget *group, const QString &asset, const std::function<void()> &action);

    LabelFilesSearchField *_search;
    LabelFilesToolIcon *_refresh = nullptr;
    LabelFilesToolIcon *_clear = nullptr;
    LabelFilesToolIcon *_createFolder = nullptr;
    LabelFilesToolIcon *_sort = nullptr;
    LabelFilesToolIcon *_filter = nullptr;
    LabelFilesToolIcon *_grid = nullptr;
    LabelFilesToolIcon *_list = nullptr;
};
