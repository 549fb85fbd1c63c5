#include "app/Toolbar.h"

#include "window/Form1.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QToolBar>

namespace ldg {
namespace {

constexpr int kImageSize = 32;

// A button's image: a standard icon of the style, or one drawn here in a framed
// tile (a short text or a small picture) for commands the style has no clear
// picture of.
struct ButtonSpec {
    int index;
    const char* command;  // the button's accessible name, as its tooltip says it; the picture is all it shows
    const char* tooltip;
    QStyle::StandardPixmap standard;       // used when nothing is drawn
    const char* glyph = nullptr;           // a short text in the tile
    void (*picture)(QPainter&) = nullptr;  // or a picture in the tile
};

const QColor kInk(0x20, 0x50, 0x80);

// A database: a cylinder of three stacked disks, in colour.
void drawDatabase(QPainter& painter)
{
    const QRectF top(8, 6, 16, 6);
    const double bottom = 25;
    painter.setPen(QPen(kInk, 1.5));
    painter.setBrush(QColor(0x2E, 0xA0, 0x5A));
    QPainterPath body;
    body.moveTo(top.left(), top.center().y());
    body.lineTo(top.left(), bottom - top.height() / 2);
    body.arcTo(QRectF(top.left(), bottom - top.height(), top.width(), top.height()), 180, 180);
    body.lineTo(top.right(), top.center().y());
    painter.drawPath(body);
    for (const double band : {top.height() / 2 + 4.5, top.height() / 2 + 9})
        painter.drawArc(top.translated(0, band), 180 * 16, 180 * 16);
    painter.setBrush(QColor(0x7C, 0xD6, 0x9A));
    painter.drawEllipse(top);
}

constexpr QStyle::StandardPixmap kDrawn = QStyle::SP_CustomBase;

const ButtonSpec kButtons[] = {
    {2, "Add New Record", " Add New Record  F1 ", QStyle::SP_FileDialogNewFolder, nullptr},
    {3, "Update Record", " Update Record  F2 ", QStyle::SP_FileDialogDetailedView, nullptr},
    {4, "Delete Record", " Delete Record  F3 ", QStyle::SP_TrashIcon, nullptr},
    {5, "Export to Excel", " Export to Excel  F4 ", QStyle::SP_DialogSaveButton, nullptr},
    {7, "First Record", " First Record  F5 ", kDrawn, "|<"},
    {8, "Back Record", " Back Record  F6 ", kDrawn, "<"},
    {9, "Next Record", " Next Record  F7 ", kDrawn, ">"},
    {10, "Last Record", " Last Record  F8 ", kDrawn, ">|"},
    {12, "Insert a Value", " Insert a Value  Shift + F12 ", kDrawn, "+1"},
    {13, "Remove a Value", " Remove a Value  Shift + F11 ", kDrawn, "-1"},
    {14, "Insert Multiple Values", " Insert Multiple Values  Control + F12 ", kDrawn, "+n"},
    {15, "Remove Multiple Values", " Remove Multiple Values  Control + F11 ", kDrawn, "-n"},
    {17, "Sort All Records", " Sort All Records ", kDrawn, "AZ"},
    {19, "Compact and Repair Database", " Compact and Repair Database ", kDrawn, nullptr, drawDatabase},
    {21, "Notepad", " Notepad of Windows ", QStyle::SP_FileDialogContentsView, nullptr},
    {22, "Calculator", " Calculator of Windows ", kDrawn, "="},
    {24, "About Programmer", " About Programmer ", QStyle::SP_MessageBoxInformation, nullptr},
};

// The buttons whose enabled state follows the main tab, and their state on tab 3
// ("Advanced Searching"): there no record can be added and no account sorted.
struct TabDependent {
    int index;
    bool onQueryPage;
};
const TabDependent kTabDependent[] = {
    {2, false}, {3, true},  {4, true},  {5, true},  {7, true},  {8, true},  {9, true},
    {10, true}, {12, true}, {13, true}, {14, true}, {15, true}, {17, false},
};

QImage drawnImage(const ButtonSpec& spec)
{
    QImage image(kImageSize, kImageSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kInk, 2));
    painter.setBrush(QColor(0xE8, 0xF0, 0xFF));
    painter.drawRoundedRect(QRectF(2, 2, kImageSize - 4, kImageSize - 4), 5, 5);
    if (spec.picture) {
        spec.picture(painter);
        return image;
    }
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(14);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, kImageSize, kImageSize), Qt::AlignCenter, QString::fromLatin1(spec.glyph));
    return image;
}

// The disabled look: every pixel grey, lighter, alpha kept.
QImage greyed(QImage image)
{
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int grey = 128 + qGray(line[x]) / 2;
            line[x] = qRgba(grey, grey, grey, qAlpha(line[x]));
        }
    }
    return image;
}

QIcon buttonIcon(const ButtonSpec& spec)
{
    const QImage image = spec.standard == kDrawn ? drawnImage(spec)
                                                 : QApplication::style()->standardIcon(spec.standard).pixmap(kImageSize).toImage()
                                          .scaled(kImageSize, kImageSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(image), QIcon::Normal);
    icon.addPixmap(QPixmap::fromImage(greyed(image)), QIcon::Disabled);
    return icon;
}

}  // namespace

void BuildToolbar(Form1& form)
{
    // The toolbar holds commands with no other way in (compaction, the outside
    // programs, the home page), so nothing may hide or move it: neither its own
    // context menu nor the main window's, which offers the toolbar's toggle.
    form.Toolbar1->setMovable(false);
    form.Toolbar1->setFloatable(false);
    form.Toolbar1->setContextMenuPolicy(Qt::PreventContextMenu);
    form.setContextMenuPolicy(Qt::PreventContextMenu);
    form.Toolbar1->toggleViewAction()->setEnabled(false);
    form.Toolbar1->setIconSize(QSize(kImageSize, kImageSize));
    const ButtonSpec* next = std::begin(kButtons);
    for (int index = 1; index <= 24; ++index) {
        if (next == std::end(kButtons) || next->index != index) {
            form.Toolbar1->addSeparator();
            continue;
        }
        QAction* button = form.Toolbar1->addAction(buttonIcon(*next), QString());
        button->setToolTip(QString::fromLatin1(next->tooltip));  // also the button's description
        form.Toolbar1->widgetForAction(button)->setAccessibleName(QString::fromLatin1(next->command));
        button->setObjectName(QStringLiteral("Toolbar1Button%1").arg(index));
        form.toolbarButtons[std::size_t(index)] = button;
        ++next;
    }
}

void SetToolbarStates(Form1& form, int tab)
{
    for (const TabDependent& entry : kTabDependent) {
        const bool on = tab <= 2 || (tab == Form1::AdvancedSearchingPage && entry.onQueryPage);
        form.toolbarButtons[std::size_t(entry.index)]->setEnabled(on);
    }
}

}  // namespace ldg
