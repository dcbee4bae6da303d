/*
 * Checks the list of open tabs on the home page: which tab is selected after adding, removing or
 * opening, and when an opened label reuses a tab instead of getting a new one. Tests build a
 * HomePageViewModel, add small labels whose widths tell their contents apart, and read back order,
 * selection and data. State about saves and edits lives outside the list, in providers keyed by
 * tab id, and has to be set between adding a tab and opening the next label. The last test goes
 * through the shared provider and checks the lifetime of the model.
 */
#include "model/home_provider.h"
#include "model/label_save_running.h"
#include "model/label_tab_changes.h"

#include "support/test_main.h"

#include <QDir>
#include <QSignalSpy>
#include <QtTest>

namespace {
// The width is the part that varies, so a test can tell from it whether a tab kept its content or
// took over another label.
Json label(double width)
{
    return Json{{"width", width}, {"height", 30.0}, {"elements", Json::array()}};
}

QStringList titles(const HomePageViewModel &tabs)
{
    QStringList result;
    for (const PageItemModel &tab : tabs.value())
        result.append(tab.title);
    return result;
}

QString selectedTitle(const HomePageViewModel &tabs)
{
    // No tab in these tests is titled "none", so the word marks a list without a selection.
    const auto selected = tabs.getSelectPage();
    return selected ? selected->title : QStringLiteral("none");
}

int selectedCount(const HomePageViewModel &tabs)
{
    // Counts the flags themselves, because getSelectPage returns a single tab and would not reveal
    // a second selected one.
    return static_cast<int>(std::count_if(tabs.value().begin(), tabs.value().end(),
                                          [](const PageItemModel &tab) { return tab.isSelected; }));
}

// Home, A, B and C, with C selected.
QMap<QString, QString> openThreeTabs(HomePageViewModel &tabs)
{
    // Maps short names to tab ids, since the ids of label tabs are random and the test tables
    // cannot contain them.
    QMap<QString, QString> ids{{QStringLiteral("home"), PageItemModel::homeId}};
    for (const char *title : {"A", "B", "C"})
        ids.insert(QString::fromLatin1(title), tabs.addPage(label(40), QString::fromLatin1(title)));
    // Selecting an id that no tab has clears the selection, which gives the "nothing selected"
    // rows their starting point.
    ids.insert(QStringLiteral("none"), QStringLiteral("no-such-tab"));
    return ids;
}
} // namespace

class TestHomeProvider : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void newListHoldsOnlyTheSelectedHomeTab()
    {
        HomePageViewModel tabs;
        QCOMPARE(tabs.value().size(), 1);
        const PageItemModel &home = tabs.value().first();
        QCOMPARE(home.id, QStringLiteral("home"));
        QCOMPARE(home.title, QStringLiteral("Qembra"));
        QCOMPARE(home.icon, QStringLiteral("assets/icon/home_label.png"));
        QVERIFY(home.isSelected);
        QVERIFY(!home.closable);
        QCOMPARE(home.pageType, HomePageType::home);
        // Home is a page without a label, so its data is empty and code that reads a tab's data
        // has to check for that.
        QVERIFY(!home.data);
        QVERIFY(!home.filePath && !home.cloudId && !home.cloudVersion);
        QCOMPARE(tabs.getPageIndex(), 0);
    }

    void addPageAppendsASelectedLabelTab()
    {
        HomePageViewModel tabs;
        // The spy is attached before the tab is added; adding and selecting together must send one
        // notification, not two.
        QSignalSpy spy(&tabs, &ObservableBase::changed);
        const QString id =
            tabs.addPage(label(50), QStringLiteral("Box"), QStringLiteral("/tmp/box.qbl"), QStringLiteral("c1"), 3);
        QCOMPARE(spy.count(), 1);
        // Parsing text that is no UUID gives a null one, so this proves the format before the
        // version is checked.
        QVERIFY(!QUuid::fromString(id).isNull());
        QCOMPARE(QUuid::fromString(id).version(), QUuid::Random);
        QCOMPARE(tabs.getPageIndex(), 1);
        QCOMPARE(selectedCount(tabs), 1);
        const PageItemModel &tab = tabs.value().at(1);
        QVERIFY(tab.closable);
        QCOMPARE(tab.pageType, HomePageType::label);
        QCOMPARE((*tab.data)["width"].get<double>(), 50.0);
        QCOMPARE(tab.filePath, QStringLiteral("/tmp/box.qbl"));
        QCOMPARE(tab.cloudId, QStringLiteral("c1"));
        QCOMPARE(tab.cloudVersion, 3);
        // The same call with another label must not reuse the id, since per-tab state is looked up
        // by it.
        QVERIFY(tabs.addPage(label(40), QStringLiteral("Other")) != id);
    }

    void removePageChoosesTheNeighbour_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("removed");
        QTest::addColumn<QString>("expectedSelected");
        QTest::addColumn<QStringList>("expectedTitles");
        const QStringList withoutA{"Qembra", "B", "C"}, withoutB{"Qembra", "A", "C"}, withoutC{"Qembra", "A", "B"};
        // With the order Qembra, A, B, C, removing the selected C at index 3 selects B at index 2.
        QTest::newRow("selected C removed: left neighbour") << "C"
                                                            << "C"
                                                            << "B" << withoutC;
        // Removing a tab that is not selected must not move the selection, even though C shifts
        // from index 3 to 2.
        QTest::newRow("other tab removed: selection stays") << "C"
                                                            << "B"
                                                            << "C" << withoutB;
        QTest::newRow("first label tab removed: home") << "A"
                                                       << "A"
                                                       << "Qembra" << withoutA;
        QTest::newRow("selected B removed") << "B"
                                            << "B"
                                            << "A" << withoutB;
        // With nothing selected the removal still ends with a selection: the left neighbour of the
        // removed tab, as if that tab had been selected.
        QTest::newRow("nothing selected, B removed") << "none"
                                                     << "B"
                                                     << "A" << withoutB;
        QTest::newRow("nothing selected, A removed") << "none"
                                                     << "A"
                                                     << "Qembra" << withoutA;
    }

    void removePageChoosesTheNeighbour()
    {
        QFETCH(QString, selected);
        QFETCH(QString, removed);
        QFETCH(QString, expectedSelected);
        QFETCH(QStringList, expectedTitles);
        HomePageViewModel tabs;
        const auto ids = openThreeTabs(tabs);
        // Opening the tabs leaves C selected, so the starting selection has to be set afterwards
        // and before the removal.
        tabs.selectPage(ids.value(selected));
        tabs.removePage(ids.value(removed));
        QCOMPARE(titles(tabs), expectedTitles);
        QCOMPARE(selectedTitle(tabs), expectedSelected);
        // The title comes from one selected tab; the count makes sure that no other tab kept its
        // flag.
        QCOMPARE(selectedCount(tabs), 1);
    }

    void removingHomeOrAnUnknownIdChangesNothing_data()
    {
        QTest::addColumn<QString>("id");
        QTest::newRow("home") << QStringLiteral("home");
        QTest::newRow("unknown") << QStringLiteral("4b0c1d7e-0000-4000-8000-000000000000");
        QTest::newRow("empty") << QString();
    }

    void removingHomeOrAnUnknownIdChangesNothing()
    {
        QFETCH(QString, id);
        HomePageViewModel tabs;
        openThreeTabs(tabs);
        // The copy and the spy are taken after the tabs are opened, so that neither counts the
        // changes made by the setup.
        const auto before = tabs.value();
        QSignalSpy spy(&tabs, &ObservableBase::changed);
        tabs.removePage(id);
        // A removal that does nothing must also stay silent, or observers would update for no
        // reason.
        QCOMPARE(spy.count(), 0);
        QVERIFY(tabs.value() == before);
    }

    void sameCloudIdReplacesTheTab()
    {
        HomePageViewModel tabs;
        const QString id =
            tabs.addPage(label(40), QStringLiteral("Old"), QStringLiteral("/a/old.qbl"), QStringLiteral("c7"), 2);
        // A second tab takes the selection, so the first can be selected at the end only if the
        // call below brought it back.
        tabs.addPage(label(40), QStringLiteral("Other"));
        // The path differs and the cloud id matches, and no version is given, so the open tab is
        // refreshed with the new title, content and path.
        tabs.addPageOrSelectByPath(label(60), QStringLiteral("New"), QStringLiteral("/b/new.qbl"),
                                   QStringLiteral("c7"));
        QCOMPARE(tabs.value().size(), 3);
        const PageItemModel tab = *tabs.getSelectPage();
        // The refreshed tab keeps its id, so state stored under that id still belongs to it.
        QCOMPARE(tab.id, id);
        QCOMPARE(tab.title, QStringLiteral("New"));
        QCOMPARE((*tab.data)["width"].get<double>(), 60.0);
        QCOMPARE(tab.filePath, QStringLiteral("/b/new.qbl"));
        QCOMPARE(tab.cloudVersion, 2); // no version given: the tab keeps its own
        QCOMPARE(selectedCount(tabs), 1);
    }

    // Another file of an open tab's cloud label that holds another version of it (a conflict's copy, the version
    // kept after saving over the cloud copy, edits the cloud lacks) opens beside that tab; a file one tab shows never
    // shows in a second one.
    void anotherVersionOfALabelOpensBesideIt_data()
    {
        // Version and behind describe the file being opened, while tabBehind describes the tab
        // that is already open at version 4.
        QTest::addColumn<QString>("path");
        QTest::addColumn<std::optional<qint64>>("version");
        QTest::addColumn<bool>("behind");
        QTest::addColumn<bool>("tabBehind");  // the label's tab holds edits its cloud label lacks
        QTest::addColumn<QString>("shownIn"); // "new", "linked" (the label's tab refreshed), "copy" (its own tab)
        const QString numbered = "/a/Shelf (1).qbl";
        // Version 3 against the tab's 4 is a different state of the label, so refreshing the tab
        // would replace its content with another version.
        QTest::newRow("an older version") << numbered << std::optional<qint64>(3) << false << false << "new";
        QTest::newRow("edits the cloud lacks") << numbered << std::optional<qint64>(4) << true << false << "new";
        QTest::newRow("the same version") << numbered << std::optional<qint64>(4) << false << false << "linked";
        QTest::newRow("a tab with edits the cloud lacks")
            << numbered << std::optional<qint64>(4) << false << true << "new";
        // Without a version nothing shows that the file differs, so it is treated like the same
        // version and the tab is refreshed.
        QTest::newRow("an unknown version") << numbered << std::optional<qint64>() << false << false << "linked";
        // The path decides before the cloud id: this row also has cloud id c7 and version 4, which
        // would otherwise refresh the linked tab.
        QTest::newRow("a file a tab shows") << "/a/copy.qbl" << std::optional<qint64>(4) << false << false << "copy";
    }

    void anotherVersionOfALabelOpensBesideIt()
    {
        QFETCH(QString, path);
        QFETCH(std::optional<qint64>, version);
        QFETCH(bool, behind);
        QFETCH(bool, tabBehind);
        QFETCH(QString, shownIn);
        HomePageViewModel tabs;
        const QString linked =
            tabs.addPage(label(40), QStringLiteral("Shelf"), QStringLiteral("/a/Shelf.qbl"), QStringLiteral("c7"), 4);
        // This state is stored under the tab's random id, so it has to be set after the tab exists
        // and does not reach the tabs of other rows.
        labelSaveRunningProvider(linked).cloudBehind = tabBehind;
        const QString copy = tabs.addPage(label(40), QStringLiteral("Copy"), QStringLiteral("/a/copy.qbl"));
        tabs.addPageOrSelectByPath(label(60), QStringLiteral("Opened"), path, QStringLiteral("c7"), version, behind);
        const PageItemModel tab = *tabs.getSelectPage();
        // Home, Shelf and Copy make three tabs; a fourth appears when the file opens beside them.
        QCOMPARE(tabs.value().size(), shownIn == "new" ? 4 : 3);
        // The id of a new tab is not known in advance, so that case compares the id with itself
        // and relies on the count above.
        QCOMPARE(tab.id, shownIn == "linked" ? linked : shownIn == "copy" ? copy : tab.id);
        QCOMPARE(tab.filePath, shownIn == "copy" ? QStringLiteral("/a/copy.qbl") : path);
        // The tab found by its path keeps its own width of 40, while a refreshed or new tab shows
        // the 60 of the opened file.
        QCOMPARE((*tab.data)["width"].get<double>(), shownIn == "copy" ? 40.0 : 60.0);
        QCOMPARE(selectedCount(tabs), 1);
    }

    void sameNormalisedPathSelectsAndKeepsTheData()
    {
        HomePageViewModel tabs;
        const QString id = tabs.addPage(label(40), QStringLiteral("Mine"), QStringLiteral("/work/labels/a.qbl"));
        tabs.addPage(label(40), QStringLiteral("Other"));
        // Trimming the spaces and resolving "." and ".." turns this path into /work/labels/a.qbl,
        // the path of the first tab.
        tabs.addPageOrSelectByPath(label(99), QStringLiteral("Changed on disk"),
                                   QStringLiteral(" /work/labels/../labels/./a.qbl "));
        QCOMPARE(tabs.value().size(), 3);
        const PageItemModel tab = *tabs.getSelectPage();
        QCOMPARE(tab.id, id);
        QCOMPARE(tab.title, QStringLiteral("Mine"));
        // A match by path selects the tab and drops the label passed in. The open tab may differ
        // from the file, so its 40 must not become 99.
        QCOMPARE((*tab.data)["width"].get<double>(), 40.0);
    }

    void emptyCloudIdNeverMatches()
    {
        HomePageViewModel tabs;
        // The cloud id is present but empty. If two empty ids counted as equal, the second label
        // would replace the first instead of opening its own tab.
        tabs.addPage(label(40), QStringLiteral("Blank cloud"), QStringLiteral("/a/one.qbl"), QString());
        tabs.addPageOrSelectByPath(label(40), QStringLiteral("Two"), QStringLiteral("/a/two.qbl"), QString());
        QCOMPARE(titles(tabs), (QStringList{"Qembra", "Blank cloud", "Two"}));
        QCOMPARE(selectedTitle(tabs), QStringLiteral("Two"));
    }

    void unknownFileBecomesANewTab()
    {
        HomePageViewModel tabs;
        tabs.addPage(label(40), QStringLiteral("One"), QStringLiteral("/a/one.qbl"), QStringLiteral("c1"));
        // Neither the path nor the cloud id matches the open tab, so the label is appended and
        // takes both its id and version along.
        tabs.addPageOrSelectByPath(label(40), QStringLiteral("Two"), QStringLiteral("/a/two.qbl"), QStringLiteral("c2"),
                                   5);
        QCOMPARE(titles(tabs), (QStringList{"Qembra", "One", "Two"}));
        const PageItemModel tab = *tabs.getSelectPage();
        QCOMPARE(tab.cloudId, QStringLiteral("c2"));
        QCOMPARE(tab.cloudVersion, 5);
    }

    // A cloud label opened at version 2 brings to the front the tab that shows exactly that version; a tab of any
    // other version (older, edited since, with edits its cloud label lacks, of unknown outcome) keeps it, and the
    // label opens beside it.
    void aCloudLabelSelectsOnlyTheTabAtItsVersion_data()
    {
        QTest::addColumn<std::optional<qint64>>("tabVersion");
        QTest::addColumn<QString>("tabState"); // "", "edited", "behind", "unknown"
        QTest::addColumn<bool>("selected");
        QTest::newRow("the same version") << std::optional<qint64>(2) << "" << true;
        QTest::newRow("an older version") << std::optional<qint64>(1) << "" << false;
        // An unknown version of the open tab is no match here. In addPageOrSelectByPath it is the
        // opened file's version that may be unknown and still match.
        QTest::newRow("no version known") << std::optional<qint64>() << "" << false;
        QTest::newRow("edited since") << std::optional<qint64>(2) << "edited" << false;
        QTest::newRow("edits the cloud lacks") << std::optional<qint64>(2) << "behind" << false;
        QTest::newRow("a save of unknown outcome") << std::optional<qint64>(2) << "unknown" << false;
    }

    void aCloudLabelSelectsOnlyTheTabAtItsVersion()
    {
        QFETCH(std::optional<qint64>, tabVersion);
        QFETCH(QString, tabState);
        QFETCH(bool, selected);
        HomePageViewModel tabs;
        const QString id = tabs.addPage(label(40), QStringLiteral("Cloud"), QStringLiteral("/a/Cloud.qbl"),
                                        QStringLiteral("c9"), tabVersion);
        // Raising the change counter stands for an edit: the tab still carries version 2 but no
        // longer shows what that version holds.
        if (tabState == "edited")
            ++labelTabChangesProvider(id).changes;
        labelSaveRunningProvider(id).cloudBehind = tabState == "behind";
        // The outcome of this save is open, so the tab's version cannot be relied on to describe
        // the cloud label.
        if (tabState == "unknown")
            labelSaveRunningProvider(id).cloudUnconfirmed = UnconfirmedCloudSave{"Cloud", "d", QString("c9"), 2};
        // With Home selected, a selected label tab afterwards must come from the call under test.
        tabs.selectPage(PageItemModel::homeId);

        tabs.addPageOrSelectByCloudId(label(70), QStringLiteral("Cloud v2"), QStringLiteral("c9"), 2);
        // Home and the existing tab make two; a label that opens beside them makes three.
        QCOMPARE(tabs.value().size(), selected ? 2 : 3);
        const PageItemModel shown = *tabs.getSelectPage();
        QCOMPARE(shown.id == id, selected);
        // The tab that was there shows what it showed.
        const PageItemModel kept = *tabs.labelTab(id);
        QCOMPARE(kept.title, QStringLiteral("Cloud"));
        QCOMPARE(kept.filePath, QStringLiteral("/a/Cloud.qbl"));
        // The width stays 40 in all rows. Even when the tab is selected, the content passed in is
        // dropped, not written into it.
        QCOMPARE((*kept.data)["width"].get<double>(), 40.0);
        if (!selected) {
            // A label opened from the cloud has no file on disk, so its path is built from the
            // cloud id.
            QCOMPARE(shown.filePath, QStringLiteral("cloud://c9"));
            QCOMPARE(shown.cloudVersion, 2);
            QCOMPARE((*shown.data)["width"].get<double>(), 70.0);
        }
        QCOMPARE(selectedCount(tabs), 1);
    }

    void selectingAnUnknownIdLeavesNoneSelected()
    {
        HomePageViewModel tabs;
        tabs.addPage(label(40), QStringLiteral("A"));
        tabs.selectPage(QStringLiteral("nobody"));
        QVERIFY(!tabs.getSelectPage());
        // The index falls back to 0, the position of Home, so the index alone does not tell
        // whether anything is selected.
        QCOMPARE(tabs.getPageIndex(), 0);
    }

    void updateLabelDataWithoutPageIdOnHomeDoesNothing()
    {
        HomePageViewModel tabs;
        tabs.addPage(label(40), QStringLiteral("A"));
        tabs.selectPage(PageItemModel::homeId);
        const auto before = tabs.value();
        QSignalSpy spy(&tabs, &ObservableBase::changed);
        // Without a page id the data goes to the selected tab. That is Home, which holds no label,
        // so the call is ignored just like naming Home outright.
        tabs.updateLabelData(label(80));
        tabs.updateLabelData(label(80), PageItemModel::homeId);
        QCOMPARE(spy.count(), 0);
        QVERIFY(tabs.value() == before);
    }

    void updateLabelDataStoresIntoTheNamedOrSelectedTab()
    {
        HomePageViewModel tabs;
        const QString a = tabs.addPage(label(40), QStringLiteral("A"));
        const QString b = tabs.addPage(label(40), QStringLiteral("B"));
        // A named tab is updated even though it is not selected; B was added last and holds the
        // selection.
        tabs.updateLabelData(label(11), a);
        tabs.updateLabelData(label(22));
        QCOMPARE((*tabs.value().at(1).data)["width"].get<double>(), 11.0);
        QCOMPARE((*tabs.value().at(2).data)["width"].get<double>(), 22.0);
        // Storing data must not switch tabs, or a late update to another label would pull the user
        // away from the current one.
        QCOMPARE(tabs.getSelectPage()->id, b);
    }

    void updatesWithNoneOrUnknownIdKeepTheContent()
    {
        HomePageViewModel tabs;
        const QString id =
            tabs.addPage(label(40), QStringLiteral("A"), QStringLiteral("/a.qbl"), QStringLiteral("c1"), 4);
        const auto before = tabs.value();
        // An empty optional means "no new value", not "clear the value", so the tab keeps its
        // version, cloud id and path.
        tabs.updatePageCloudVersion(id, std::nullopt);
        tabs.updatePageCloudVersion(QStringLiteral("nobody"), 9);
        tabs.updatePageCloudId(id, std::nullopt);
        tabs.updatePageFilePath(id, std::nullopt);
        QVERIFY(tabs.value() == before);
        // The same tab does take a real version, which shows that the calls above were ignored
        // because of their arguments.
        tabs.updatePageCloudVersion(id, 5);
        QCOMPARE(tabs.value().at(1).cloudVersion, 5);
    }

    void providerIsReleasedWhenUnobserved()
    {
        QObject view;
        {
            // The observation keeps the shared model alive for this block; its end, not that of
            // the view, lets go of the model.
            Observation observation = homePageViewModelProvider().observe(&view, [] {});
            homePageViewModelProvider().read()->addPage(label(40), QStringLiteral("A"));
            // Running the event loop here proves that the model survives while observed: Home and
            // A are still there.
            QCoreApplication::processEvents();
            QCOMPARE(homePageViewModelProvider().read()->value().size(), 2);
        }
        // The observation is gone, and running the event loop lets the release take place. The
        // next read then builds a new model that holds Home alone.
        QCoreApplication::processEvents();
        QCOMPARE(homePageViewModelProvider().read()->value().size(), 1);
    }
};

QEMBRA_TEST_GUILESS_MAIN(TestHomeProvider)
#include "test_home_provider.moc"
