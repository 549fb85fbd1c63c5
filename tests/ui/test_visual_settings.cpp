// The "Visual Settings" page: the grids' stored look at start-up, a pick applied
// to all four grids, the save, and the window's transparency level.
#include "window/Form1.h"
#include "window/StatusBar.h"
#include "app/VisualSettings.h"
#include "widgets/DataGrid.h"
#include "settings_kit.h"
#include "support/MessageRecorder.h"
#include "support/TestHome.h"

#include <QDir>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

using namespace ldg;
using namespace settings_kit;

namespace {

// Returns the four grids in a fixed order, DataGrid1 to DataGrid4, so that index g here matches
// design[g] in the header test and the settings groups numbered g + 1.
std::array<DataGrid*, 4> grids(Form1& form)
{
    return {form.DataGrid1, form.DataGrid2, form.DataGrid3, form.DataGrid4};
}

// What the page's six lists show, Combo13 .. Combo18.
QStringList shown(Form1& form)
{
    // The texts come in the order font, size, text colour, style, back colour, transparency;
    // Combo18 sits on the form, not on visualPage, yet fills the sixth place.
    const VisualControls& v = form.visualPage;
    return {v.Combo13->currentText(), v.Combo14->currentText(), v.Combo15->currentText(),
            v.Combo16->currentText(), v.Combo17->currentText(), form.Combo18->currentText()};
}

// The size is a double because the grids report the realized point size, e.g. 8.25 for a stored 8.
struct Look {
    QString font;
    double size;
    QColor fore;
    bool bold, italic;
    QColor back;
};

Look lookOf(const DataGrid& grid)
{
    const QFont f = grid.gridFont();
    return {f.family(), f.pointSizeF(), grid.foreColor(), f.bold(), f.italic(), grid.backColor()};
}

// Compares field by field so that a failure names the part of the look that differs; the size goes
// through EXPECT_DOUBLE_EQ because it is a realized floating-point size.
void expectLook(const DataGrid& grid, const Look& e)
{
    const Look a = lookOf(grid);
    EXPECT_EQ(a.font, e.font);
    EXPECT_DOUBLE_EQ(a.size, e.size);
    EXPECT_EQ(a.fore, e.fore);
    EXPECT_EQ(a.bold, e.bold);
    EXPECT_EQ(a.italic, e.italic);
    EXPECT_EQ(a.back, e.back);
}

// Writes one group per grid, stem1 to stem4, each with the key Value; e.g. allGrids("FontSize",
// "14.25") gives [FontSize1]\nValue=14.25\n and so on up to [FontSize4].
QString allGrids(const QString& stem, const QString& value)
{
    QString text;
    for (int g = 1; g <= 4; ++g)
        text += QStringLiteral("[%1%2]\nValue=%3\n").arg(stem).arg(g).arg(value);
    return text;
}

// Colours are stored with the red byte lowest: 0xEDFEFC = 15597308 reads as red FC, green FE, blue
// ED, and ColourAndSizeSettingTexts checks that both texts give this colour.
const QColor kYellow(0xFC, 0xFE, 0xED);  // &HEDFEFC

}  // namespace

TEST(VisualSettings, StartUpAppliesTheStoredLookAndShowsItsItems)
{
    // Every realized size in the cases below, 8.25 for 8 and 11.25 for 11, holds only at this
    // resolution, so the test stops here rather than failing case by case.
    ASSERT_DOUBLE_EQ(realizedPointSize(8), 8.25) << "the tests assume 96 dots per inch";
    // The opacity is the stored Transparency value over 255, e.g. 200 gives 200 / 255.0; without a
    // usable value the window stays at 1.0.
    struct Case {
        const char* what;
        QString settings;
        QStringList lists;
        Look grid;
        double opacity;
    } cases[] = {
        {"no file", "", {"MS Sans Serif", "Size 8", "Black", "Normal", "Yellow", "Normal"},
         {"MS Sans Serif", 8.25, Qt::black, false, false, kYellow}, 1.0},
        {"saved", allGrids("FontType", "Arial") + allGrids("FontSize", "14.25") + allGrids("FontColor", "255") +
                      allGrids("Bold", "True") + allGrids("Italic", "True") + allGrids("BackColor", "16777215") +
                      "[Transparency]\nValue=200\n",
         {"Arial", "Size 14", "", "Bold + Italic", "White", "Level 3"},
         {"Arial", 14.25, QColor(255, 0, 0), true, true, Qt::white}, 200 / 255.0},
        {"hex colours, size 8 exactly", allGrids("FontSize", "8") + allGrids("FontColor", "&H865A00") +
                                            allGrids("BackColor", "&HFAEBE2") + allGrids("Italic", "True"),
         {"MS Sans Serif", "Size 8", "Blue", "Italic", "Blue", "Normal"},
         {"MS Sans Serif", 8.25, QColor(0x00, 0x5A, 0x86), false, true, QColor(0xE2, 0xEB, 0xFA)}, 1.0},
        {"size no item", allGrids("FontSize", "11") + "[Transparency]\nValue=100\n",
         {"MS Sans Serif", "", "Black", "Normal", "Yellow", ""},
         {"MS Sans Serif", 11.25, Qt::black, false, false, kYellow}, 1.0},
        {"unusable values count as defaults",
         allGrids("FontType", "") + allGrids("FontSize", "big") + allGrids("FontColor", "red") +
             allGrids("Bold", "maybe") + allGrids("BackColor", "&HFFFFFFFF") + "[Transparency]\nValue=abc\n",
         {"MS Sans Serif", "Size 8", "Black", "Normal", "Yellow", ""},
         {"MS Sans Serif", 8.25, Qt::black, false, false, kYellow}, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TestHome home;
        // An empty settings text writes no file at all, and the check below expects start-up not
        // to create one.
        if (!c.settings.isEmpty())
            home.writeSettings(c.settings);
        test::MessageRecorder messages;
        Form1 form;
        // A stored value with no matching item leaves its list blank while still being applied:
        // size 11 shows "" but the grids take 11.25, and red (255) leaves the colour list blank.
        EXPECT_EQ(shown(form), c.lists);
        for (DataGrid* grid : grids(form))
            expectLook(*grid, c.grid);
        EXPECT_DOUBLE_EQ(form.windowOpacity(), c.opacity);
        EXPECT_EQ(home.settingsFileExists(), !c.settings.isEmpty());
        EXPECT_TRUE(messages.shown().empty());
    }
}

TEST(VisualSettings, APickAppliesToAllFourGridsOnlyOnItsPage)
{
    struct Case {
        // A pointer to a member of VisualControls, so that one loop body can drive each of the
        // five lists on the form under test.
        ComboList* VisualControls::*list;
        int item;
        // Tells whether the pick reached a grid; each predicate is false under the default look,
        // so the EXPECT_FALSE checks after the first select show that nothing was applied.
        std::function<bool(const DataGrid&)> applied;
    } cases[] = {
        {&VisualControls::Combo13, 6, [](const DataGrid& g) { return g.gridFont().family() == "Times New Roman"; }},
        {&VisualControls::Combo14, 3, [](const DataGrid& g) { return g.gridFont().pointSizeF() == 14.25; }},
        {&VisualControls::Combo15, 5, [](const DataGrid& g) { return g.foreColor() == QColor(0xB9, 0x02, 0x10); }},
        {&VisualControls::Combo16, 1, [](const DataGrid& g) { return g.gridFont().bold() && !g.gridFont().italic(); }},
        {&VisualControls::Combo17, 3, [](const DataGrid& g) { return g.backColor() == QColor(0xF9, 0xE6, 0xF3); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        test::TestHome home;
        home.addRecords(1, {{"x"}});
        test::MessageRecorder messages;
        Form1 form;
        showActive(form);
        ComboList* list = form.visualPage.*c.list;

        // The status panel keeps kStatusBanner here as well, showing that no apply ran while the
        // Visual Settings page was not shown.
        list->select(c.item);  // as code does while another page shows: the list alone changes
        for (DataGrid* grid : grids(form))
            EXPECT_FALSE(c.applied(*grid));
        EXPECT_EQ(panel(form, StatusBar::MessagePanel), kStatusBanner);

        clickTab(form.SSTab1, Form1::VisualSettingsPage);
        // The list still holds c.item from the select above; moving it to item 0 first makes the
        // following choose a change of item.
        list->select(0);
        choose(list, c.item);
        for (DataGrid* grid : grids(form))
            EXPECT_TRUE(c.applied(*grid));
        EXPECT_EQ(panel(form, StatusBar::MessagePanel), " This Visual Setting Applyed !");
        // Applying a pick only changes the grids; nothing is written until the page's save button
        // is clicked.
        EXPECT_FALSE(home.settingsFileExists());
    }
}

TEST(VisualSettings, SaveWritesTheGroupsWhoseListsShowAnItemAndTheLookComesBack)
{
    test::TestHome home;
    // Red (255) matches no colour item, so the colour list stays blank, yet the save below keeps
    // 255 rather than writing a default.
    home.writeSettings(allGrids("FontColor", "255"));
    test::MessageRecorder messages;
    {
        Form1 form;
        showActive(form);
        clickTab(form.SSTab1, Form1::VisualSettingsPage);
        // Item 3 of the size list stores 14.25, and item 4 of the back-colour list stores white,
        // 16777215.
        choose(form.visualPage.Combo14, 3);
        choose(form.visualPage.Combo17, 4);
        QTest::mouseClick(form.visualPage.Command18, Qt::LeftButton);
        EXPECT_EQ(panel(form, StatusBar::MessagePanel), " All Visual Settings Saved !");
    }
    const std::pair<const char*, const char*> expected[] = {
        {"FontType", "MS Sans Serif"}, {"FontSize", "14.25"}, {"FontColor", "255"}, {"Bold", "False"},
        {"Italic", "False"},           {"BackColor", "16777215"},
    };
    for (int g = 1; g <= 4; ++g)
        for (const auto& [stem, value] : expected)
            EXPECT_EQ(ini(QStringLiteral("%1%2").arg(stem).arg(g), "Value"), value) << stem << g;
    // Transparency is written too, at 255, although its list was never touched.
    EXPECT_EQ(ini("Transparency", "Value"), "255");

    // A fresh form reads the saved file: size 14.25 shows as "Size 14", and the colour list is
    // blank again for the stored red.
    Form1 again;
    EXPECT_EQ(shown(again), QStringList({"MS Sans Serif", "Size 14", "", "Normal", "White", "Normal"}));
    for (DataGrid* grid : grids(again))
        EXPECT_DOUBLE_EQ(grid->gridFont().pointSizeF(), 14.25);
    EXPECT_TRUE(messages.shown().empty());
}

TEST(VisualSettings, AStoredFontNameThatIsNoItemIsAppliedAndKeptBySaves)
{
    // Neither one of the list's fonts nor installed, and one that differs from an
    // item only in case: each is applied as read and no save overwrites it.
    for (const QString stored : {"Comic Sans MS", "arial"}) {
        SCOPED_TRACE(stored.toStdString());
        test::TestHome home;
        home.writeSettings(allGrids("FontType", stored) + allGrids("FontColor", "255"));
        test::MessageRecorder messages;
        {
            Form1 form;
            showActive(form);
            for (DataGrid* grid : grids(form))
                EXPECT_EQ(grid->gridFont().family(), stored);
            // A font name that is not an item leaves the list with no current item and a blank
            // text, while the grids use the stored name exactly, including "arial" in lower case.
            EXPECT_EQ(form.visualPage.Combo13->currentIndex(), -1);
            EXPECT_EQ(form.visualPage.Combo13->currentText(), "");
            clickTab(form.SSTab1, Form1::VisualSettingsPage);
            // Item 2 of the size list is saved as "12" and shown again as "Size 12".
            choose(form.visualPage.Combo14, 2);
            QTest::mouseClick(form.visualPage.Command18, Qt::LeftButton);
            EXPECT_EQ(panel(form, StatusBar::MessagePanel), " All Visual Settings Saved !");
        }
        // Only the font and colour groups are skipped; the groups that show an item are written.
        const std::pair<const char*, QString> expected[] = {
            {"FontType", stored}, {"FontSize", "12"}, {"FontColor", "255"}, {"Bold", "False"},
            {"Italic", "False"},  {"BackColor", "15597308"},
        };
        for (int g = 1; g <= 4; ++g)
            for (const auto& [stem, value] : expected)
                EXPECT_EQ(ini(QStringLiteral("%1%2").arg(stem).arg(g), "Value"), value) << stem << g;

        Form1 again;
        EXPECT_EQ(again.DataGrid4->gridFont().family(), stored);
        EXPECT_EQ(shown(again), QStringList({"", "Size 12", "", "Normal", "Yellow", "Normal"}));
        EXPECT_TRUE(messages.shown().empty());
    }
}

TEST(VisualSettings, ASaveThatCannotBeWrittenWarnsNamingTheFile)
{
    test::TestHome home;
    // Because a directory stands at the settings path, writing the file fails, and exactly one
    // warning must name that path.
    QDir().mkpath(home.settingsFile());  // a folder where the file should be
    test::MessageRecorder messages;
    Form1 form;
    showActive(form);
    clickTab(form.SSTab1, Form1::VisualSettingsPage);
    QTest::mouseClick(form.visualPage.Command18, Qt::LeftButton);
    ASSERT_EQ(messages.warnings().size(), 1u);
    EXPECT_TRUE(messages.warnings()[0].contains(home.settingsFile()));
    EXPECT_NE(panel(form, StatusBar::MessagePanel), " All Visual Settings Saved !");
}

TEST(Transparency, AChosenLevelAppliesAtOnceAndIsKeptInTheTag)
{
    test::TestHome home;
    test::MessageRecorder messages;
    Form1 form;
    showActive(form);
    // The tag holds the current level as text; with no settings file it starts at "255", full
    // opacity.
    EXPECT_EQ(form.Combo18->tag(), "255");
    clickTab(form.SSTab1, Form1::VisualSettingsPage);
    const struct {
        int item;
        QString tag;
        double opacity;
    } steps[] = {{5, "160", 160 / 255.0}, {2, "220", 220 / 255.0}, {0, "255", 1.0}};
    for (const auto& step : steps) {
        choose(form.Combo18, step.item);
        EXPECT_EQ(form.Combo18->tag(), step.tag);
        EXPECT_DOUBLE_EQ(form.windowOpacity(), step.opacity);
        EXPECT_EQ(panel(form, StatusBar::MessagePanel), " This Visual Setting Applyed !");
    }
    // Choosing a level applies it at once but writes no file.
    EXPECT_FALSE(home.settingsFileExists());
}

TEST(VisualSettings, ColourAndSizeSettingTexts)
{
    // Decimal text and &H hex text are both accepted; -1, 16777216 (one past 0xFFFFFF), empty text
    // and text with trailing letters give no colour.
    const std::pair<QString, std::optional<QColor>> colours[] = {
        {"15597308", kYellow}, {"&HEDFEFC", kYellow}, {"&h0", Qt::black}, {"-1", std::nullopt},
        {"16777216", std::nullopt}, {"", std::nullopt}, {"12abc", std::nullopt},
    };
    for (const auto& [text, colour] : colours)
        EXPECT_EQ(colorSetting(text), colour) << text.toStdString();
    EXPECT_EQ(colorSettingText(kYellow), "15597308");
    // Sizes come back rounded to what the display realizes: 8 becomes 8.25 and 10 becomes 9.75,
    // while 12, 18 and 24 stay as they are.
    const std::pair<double, double> sizes[] = {{8, 8.25}, {10, 9.75}, {12, 12}, {14, 14.25}, {18, 18}, {24, 24}};
    for (const auto& [points, realized] : sizes)
        EXPECT_DOUBLE_EQ(realizedPointSize(points), realized) << points;
}

TEST(VisualSettings, TheColumnHeadersKeepTheirOwnFont)
{
    test::TestHome home;
    test::MessageRecorder messages;
    home.writeSettings(allGrids("FontType", "Courier New") + allGrids("FontSize", "18") + allGrids("Bold", "True") +
                       allGrids("Italic", "True"));
    Form1 form;
    showActive(form);
    // The account grids' headers keep the grid's design font, the result grid's its own.
    const std::pair<const char*, double> design[] = {
        {"MS Sans Serif", 8.25}, {"MS Sans Serif", 8.25}, {"MS Sans Serif", 8.25}, {"Arial", 9}};
    // Header fonts are checked per grid against design, and never bold or italic, even though bold
    // and italic are stored for the cells.
    auto expectDesign = [&](const char* when) {
        for (std::size_t g = 0; g < 4; ++g) {
            const QFont header = grids(form)[g]->view()->horizontalHeader()->font();
            EXPECT_EQ(header.family(), design[g].first) << when << " grid " << g + 1;
            EXPECT_DOUBLE_EQ(header.pointSizeF(), design[g].second) << when << " grid " << g + 1;
            EXPECT_FALSE(header.bold()) << when;
            EXPECT_FALSE(header.italic()) << when;
        }
    };
    // Stops the test if the stored look was never applied, since the header checks could otherwise
    // pass with nothing tested.
    ASSERT_TRUE(form.DataGrid1->gridFont().bold());  // the cells did take the stored look
    expectDesign("after start-up");
    clickTab(form.SSTab1, Form1::VisualSettingsPage);
    // Item 5 of the size list is 24, as the check on DataGrid2 shows; the headers must stay as
    // they were afterwards.
    choose(form.visualPage.Combo14, 5);
    EXPECT_DOUBLE_EQ(form.DataGrid2->gridFont().pointSizeF(), 24);
    expectDesign("after a pick");
}
