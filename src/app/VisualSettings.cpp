/*
 * Lets the user restyle the four data grids and the window transparency, and saves and reloads
 * those choices through the ini store. Each look list is described once in lookLists(): its
 * position, its items and three callbacks that apply an item to a grid, find the item a grid shows
 * and write the grid's ini entries. The build, load and save paths all walk that table.
 * LoadGridLooks styles the grids from stored values first, and LoadVisualLists then selects what
 * DataGrid1 shows, so it must run afterwards. Colours are stored as 0x00BBGGRR numbers and font
 * sizes as the size a font really gets on screen.
 */
#include "app/VisualSettings.h"

#include "account_settings/SettingsParts.h"
#include "window/Form1.h"
#include "window/PageLook.h"
#include "widgets/ComboList.h"
#include "widgets/DataGrid.h"
#include "settings/IniStore.h"
#include "widgets/Twips.h"
#include "desktop/WindowTransparency.h"

#include <QGroupBox>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>

#include <cmath>
#include <functional>

namespace ldg {
namespace {

const QString kApplied = QStringLiteral(" This Visual Setting Applyed !");
const QString kValue = QStringLiteral("Value");

// One grid property's stored form: its sections are the stem and the grid number.
struct LookKey {
    // The section name is this stem followed by the grid number, so the font size of grid 2 lives
    // in "FontSize2".
    const char* stem;
    const char* defaultText;
};
// Each default is the text used when the ini has no entry; the "&H" forms are hexadecimal colours
// that colorSetting reads.
const LookKey kFontName{"FontType", "MS Sans Serif"}, kFontSize{"FontSize", "8"}, kForeColor{"FontColor", "&H0"},
    kBold{"Bold", "False"}, kItalic{"Italic", "False"}, kBackColor{"BackColor", "&HEDFEFC"};

QString section(const LookKey& key, int grid)
{
    return QLatin1String(key.stem) + QString::number(grid);
}

long long fixedPoint(double value)
{
    // Sizes are compared at four decimals so floating-point noise cannot split equal sizes: 8.25
    // becomes 82500.
    return std::llround(value * 10000);
}

const QStringList kFontNames = {"Arial", "Arial Black", "Courier New", "Garamond", "MS Sans Serif",
                                "Tahoma", "Times New Roman", "Verdana"};
// These tables run parallel to the items of their lists, index for index.
const double kFontSizes[] = {8, 10, 12, 14, 18, 24};
// Colours are BGR: 0x865A00 gives red 0x00, green 0x5A and blue 0x86, the list's "Blue".
const unsigned kForeColors[] = {0x000000, 0x865A00, 0x5D5D5D, 0x316200, 0x800080, 0x1002B9};
const unsigned kBackColors[] = {0xFAEBE2, 0xEBEBEB, 0xDDFBE6, 0xF3E6F9, 0xFFFFFF, 0xEDFEFC};
// The transparency levels for Combo18's six items; item 0, "Normal", is 255.
const int kLevels[] = {255, 240, 220, 200, 180, 160};

QColor bgr(unsigned value)
{
    // The low byte is red, which matches how colorSettingText writes colours back.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

template <std::size_t N>
int indexOfColor(const unsigned (&colors)[N], const QColor& color)
{
    // Both sides are compared as RGB, so a colour held in another colour spec still matches; no
    // match returns -1 and the list then shows no item.
    for (std::size_t i = 0; i < N; ++i)
        if (bgr(colors[i]) == color.toRgb())
            return int(i);
    return -1;
}

void setFontName(DataGrid& grid, const QString& name)
{
    QFont font = grid.gridFont();
    font.setFamily(name);
    grid.setGridFont(font);
}

void setFontSize(DataGrid& grid, double points)
{
    QFont font = grid.gridFont();
    // The realized size is set rather than the nominal one, so reading the font back gives a value
    // that sizeItem can match.
    font.setPointSizeF(realizedPointSize(points));
    grid.setGridFont(font);
}

void setEffect(DataGrid& grid, bool bold, bool italic)
{
    QFont font = grid.gridFont();
    font.setBold(bold);
    font.setItalic(italic);
    grid.setGridFont(font);
}

// The size list's item for a realized size: each item's own realized size, and
// 13.5 for "Size 14" as well.
int sizeItem(double points)
{
    for (int i = 0; i < 6; ++i)
        if (fixedPoint(points) == fixedPoint(realizedPointSize(kFontSizes[i])))
            return i;
    return fixedPoint(points) == fixedPoint(13.5) ? 3 : -1;
}

QString sizeSettingText(double points)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // Four decimals, then trailing zeros and a bare decimal point are stripped: 8.25 gives
    // "8.2500" and then "8.25", and 12 gives "12.0000" and then "12". The user's locale sets the
    // decimal point, which fontSizeSetting reads back first.
    QString text = locale.toString(points, 'f', 4);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(locale.decimalPoint()))
        text.chop(locale.decimalPoint().size());
    return text;
}

QString truthText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// One look list of the page: where it stands, its items, and what it does to a
// grid, reads from one and saves of one.
struct LookList {
    // A pointer to the member of VisualControls that holds this entry's list;
    // BuildVisualSettingsPage fills it.
    ComboList* VisualControls::*list;
    const char* name;
    const char* frameName;
    const char* frameCaption;
    double left, top;
    QStringList items;
    std::function<void(DataGrid&, int item)> apply;
    std::function<int(const DataGrid&)> itemShowing;
    std::function<void(const DataGrid&, int grid, std::vector<IniEntry>&)> save;
};

const std::vector<LookList>& lookLists()
{
    // The table is static, so the entries that the signal lambdas capture by reference stay valid
    // for the program's life.
    static const std::vector<LookList> lists = {
        {&VisualControls::Combo13, "Combo13", "Frame36", "Font Type", 120, 480, kFontNames,
         [](DataGrid& g, int i) { setFontName(g, kFontNames[i]); },
         [](const DataGrid& g) { return int(kFontNames.indexOf(g.gridFont().family())); },
         [](const DataGrid& g, int n, std::vector<IniEntry>& e) {
             e.push_back({section(kFontName, n), kValue, g.gridFont().family()});
         }},
        {&VisualControls::Combo14, "Combo14", "Frame37", "Font Size", 120, 1328,
         {"Size 8", "Size 10", "Size 12", "Size 14", "Size 18", "Size 24"},
         [](DataGrid& g, int i) { setFontSize(g, kFontSizes[i]); },
         [](const DataGrid& g) { return sizeItem(g.gridFont().pointSizeF()); },
         [](const DataGrid& g, int n, std::vector<IniEntry>& e) {
             e.push_back({section(kFontSize, n), kValue, sizeSettingText(g.gridFont().pointSizeF())});
         }},
        {&VisualControls::Combo15, "Combo15", "Frame38", "Font Color", 120, 2183,
         {"Black", "Blue", "Gray", "Green", "Magenta", "Red"},
         [](DataGrid& g, int i) { g.setForeColor(bgr(kForeColors[i])); },
         [](const DataGrid& g) { return indexOfColor(kForeColors, g.foreColor()); },
         [](const DataGrid& g, int n, std::vector<IniEntry>& e) {
             e.push_back({section(kForeColor, n), kValue, colorSettingText(g.foreColor())});
         }},
        {&VisualControls::Combo16, "Combo16", "Frame39", "Font Effect", 3960, 480,
         {"Normal", "Bold", "Italic", "Bold + Italic"},
         [](DataGrid& g, int i) { setEffect(g, i & 1, i & 2); },
         [](const DataGrid& g) { return (g.gridFont().bold() ? 1 : 0) + (g.gridFont().italic() ? 2 : 0); },
         [](const DataGrid& g, int n, std::vector<IniEntry>& e) {
             e.push_back({section(kBold, n), kValue, truthText(g.gridFont().bold())});
             e.push_back({section(kItalic, n), kValue, truthText(g.gridFont().italic())});
         }},
        {&VisualControls::Combo17, "Combo17", "Frame40", "Background Color", 3960, 1328,
         {"Blue", "Gray", "Green", "Pink", "White", "Yellow"},
         [](DataGrid& g, int i) { g.setBackColor(bgr(kBackColors[i])); },
         [](const DataGrid& g) { return indexOfColor(kBackColors, g.backColor()); },
         [](const DataGrid& g, int n, std::vector<IniEntry>& e) {
             e.push_back({section(kBackColor, n), kValue, colorSettingText(g.backColor())});
         }},
    };
    return lists;
}

std::array<DataGrid*, 4> grids(Form1& form)
{
    return {form.DataGrid1, form.DataGrid2, form.DataGrid3, form.DataGrid4};
}

bool onVisualPage(const Form1& form)
{
    return form.SSTab1->currentIndex() == Form1::VisualSettingsPage;
}

ComboList* framedList(QWidget* page, const char* frameName, const char* caption, const char* name, double left,
                      double top)
{
    auto* frame = new QGroupBox(QLatin1String(caption), page);
    frame->setObjectName(QLatin1String(frameName));
    placeOnPage(frame, left, top, 3615, 743);
    auto* list = new ComboList(frame);
    list->setObjectName(QLatin1String(name));
    applyPageLook(list);
    placeTwips(list, 240, 280, 3135, 315);
    return list;
}

void lookPicked(Form1& form, const LookList& look)
{
    const int item = (form.visualPage.*look.list)->currentIndex();
    // A click with nothing chosen, or while another tab is shown, changes nothing; otherwise all
    // four grids take the look.
    if (item < 0 || !onVisualPage(form))
        return;
    for (DataGrid* grid : grids(form))
        look.apply(*grid, item);
    form.ShowStatusMessage(kApplied);
}

void Combo18_Click(Form1& form)
{
    const int item = form.Combo18->currentIndex();
    if (item < 0 || !onVisualPage(form))
        return;
    // The tag keeps the level as text; it is what Command18_Click saves and what
    // LoadTransparencyList matches.
    form.Combo18->setTag(QString::number(kLevels[item]));
    SetWindowTransparency(&form, kLevels[item]);
    form.ShowStatusMessage(kApplied);
}

// A stored font size: a number in the user's format (or plain digits) that a
// font can take; anything else counts as the default.
double fontSizeSetting(const QString& text)
{
    bool ok = false;
    // The user's locale is tried first, then the C locale for plain digits; anything unparsable or
    // outside 1 to 500 points gives 8.
    double points = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok)
        points = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok && points >= 1 && points <= 500 ? points : 8.0;
}

// A stored font name applies as read, installed or not (the list then shows no
// item and a save keeps it); only a blank name counts as the default.
QString fontNameSetting(const QString& text)
{
    return text.trimmed().isEmpty() ? QLatin1String(kFontName.defaultText) : text;
}

bool truthSetting(const QString& text)
{
    return text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

QColor colorOrDefault(const LookKey& key, int grid)
{
    const auto color = colorSetting(ReadIni(section(key, grid), kValue, QLatin1String(key.defaultText)));
    // A stored value that is no colour falls back to the key's default, parsed by the same
    // function; both defaults, "&H0" and "&HEDFEFC", parse.
    return color ? *color : *colorSetting(QLatin1String(key.defaultText));
}

QString read(const LookKey& key, int grid)
{
    return ReadIni(section(key, grid), kValue, QLatin1String(key.defaultText));
}

}  // namespace

std::optional<QColor> colorSetting(const QString& text)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    // An "&H" prefix, in any case, means hexadecimal, so "&HEDFEFC" is 0xEDFEFC, which is red
    // 0xFC, green 0xFE and blue 0xED; any other text is decimal.
    const qlonglong value = trimmed.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)
                                ? trimmed.mid(2).toLongLong(&ok, 16)
                                : trimmed.toLongLong(&ok, 10);
    // Negative values and values above 24 bits are rejected rather than truncated.
    if (!ok || value < 0 || value > 0xFFFFFF)
        return std::nullopt;
    return bgr(unsigned(value));
}

QString colorSettingText(const QColor& color)
{
    const QColor rgb = color.toRgb();
    // This is the inverse of bgr, with red in the low byte, written in decimal.
    return QString::number(rgb.red() | (rgb.green() << 8) | (rgb.blue() << 16));
}

double realizedPointSize(double points)
{
    // Points become twips (times 20) and are rounded to whole pixels, then converted back: at 96
    // dpi, 11 pixels are 165 twips, which gives 8.25 points.
    const int pixels = twipsToPixelsY(points * 20);  // a point is 20 twips
    return double(fixedPoint(pixelsToTwipsY(pixels) / 20)) / 10000;
}

void BuildVisualSettingsPage(Form1& form, QWidget* page)
{
    for (const LookList& look : lookLists()) {
        ComboList* list = form.visualPage.*look.list =
            framedList(page, look.frameName, look.frameCaption, look.name, look.left, look.top);
        // The lambda captures the entry of the static table by reference.
        QObject::connect(list, &ComboList::clicked, &form, [&form, &look] { lookPicked(form, look); });
    }
    form.Combo18 = framedList(page, "Frame44", "Transparency Level", "Combo18", 3960, 2183);
    QObject::connect(form.Combo18, &ComboList::clicked, &form, [&form] { Combo18_Click(form); });

    auto* save = form.visualPage.Command18 = new QPushButton(QStringLiteral("Save All Visual Changes"), page);
    save->setObjectName(QStringLiteral("Command18"));
    placeOnPage(save, 4440, 3143, 2655, 315);
    QObject::connect(save, &QPushButton::clicked, &form, [&form] { Command18_Click(form); });
}

void LoadGridLooks(Form1& form)
{
    // Grids 1 to 4 take their settings from the sections with suffixes 1 to 4.
    for (int g = 1; g <= 4; ++g) {
        DataGrid& grid = *grids(form)[std::size_t(g - 1)];
        setFontName(grid, fontNameSetting(read(kFontName, g)));
        setFontSize(grid, fontSizeSetting(read(kFontSize, g)));
        grid.setForeColor(colorOrDefault(kForeColor, g));
        const bool bold = truthSetting(read(kBold, g));
        // Bold and italic are applied together because setEffect sets both at once.
        setEffect(grid, bold, truthSetting(read(kItalic, g)));
        grid.setBackColor(colorOrDefault(kBackColor, g));
    }
}

void LoadVisualLists(Form1& form)
{
    for (const LookList& look : lookLists()) {
        ComboList* list = form.visualPage.*look.list;
        for (const QString& item : look.items)
            list->appendItem(item);
        // The list selects the item that matches DataGrid1's look, or -1 when none matches.
        list->select(look.itemShowing(*form.DataGrid1));
    }
}

void LoadTransparencyList(Form1& form)
{
    const QStringList items = {"Normal", "Level 1", "Level 2", "Level 3", "Level 4", "Level 5"};
    for (const QString& item : items)
        form.Combo18->appendItem(item);
    // The tag holds the stored level; if it matches no level, nothing is selected or applied.
    for (int i = 0; i < 6; ++i)
        if (form.Combo18->tag() == QString::number(kLevels[i])) {
            form.Combo18->select(i);
            // Level 255, "Normal", is selected but not applied to the window.
            if (i > 0)
                SetWindowTransparency(&form, kLevels[i]);
            return;
        }
}

void Command18_Click(Form1& form)
{
    std::vector<IniEntry> entries;
    for (const LookList& look : lookLists()) {
        // A list that shows no item writes nothing for any of the four grids, so the stored values
        // stay as they are.
        if ((form.visualPage.*look.list)->currentIndex() < 0)
            continue;
        for (int g = 1; g <= 4; ++g)
            look.save(*grids(form)[std::size_t(g - 1)], g, entries);
    }
    if (form.Combo18->currentIndex() >= 0)
        entries.push_back({QStringLiteral("Transparency"), kValue, form.Combo18->tag()});
    // When nothing is selected, nothing is written but the saved message is still shown; a failed
    // write returns before the message.
    if (!entries.empty() && !writeSettings(form, entries))
        return;
    form.ShowStatusMessage(QStringLiteral(" All Visual Settings Saved !"));
}

}  // namespace ldg
