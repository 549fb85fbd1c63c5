// The message boxes' buttons share their icons, so opening boxes leaves nothing
// behind in Qt's pixmap cache.
#include "widgets/ButtonIcons.h"
#include "support/IconButtonsStyle.h"
#include "support/TestHome.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QMessageBox>

#include <gtest/gtest.h>

using namespace ldg;

namespace {

// A box with `buttons` as the program's boxes get them, drawn as the screen draws
// it. Qt's pixmap cache keeps each icon drawn under the key of the picture drawn;
// these are the keys of the pictures its buttons draw.
QList<qint64> drawBox(QStyle& style, QMessageBox::StandardButtons buttons)
{
    QMessageBox box;
    box.findChild<QDialogButtonBox*>()->setStyle(&style);
    box.setText(QStringLiteral("Stock Code: first "));
    setStandardButtonsSharingIcons(box, buttons);
    box.grab();
    QList<qint64> drawn;
    for (const QAbstractButton* button : box.buttons())
        if (!button->icon().isNull())
            drawn << button->icon().pixmap(button->iconSize()).cacheKey();
    return drawn;
}

}  // namespace

// Every box draws the pictures the first one drew: boxes that made their icons
// afresh would leave a copy of them each in the cache, hundreds of boxes opened
// up to its 10 MB limit.
TEST(ButtonIcons, EveryBoxDrawsTheIconsTheFirstOneDrew)
{
    test::TestHome home;
    test::IconButtonsStyle style;
    const struct {
        const char* what;
        QMessageBox::StandardButtons buttons;
        int icons;
    } cases[] = {
        {"OK", QMessageBox::Ok, 1},
        {"Yes and No", QMessageBox::Yes | QMessageBox::No, 2},
    };
    for (const auto& c : cases) {
        const QList<qint64> first = drawBox(style, c.buttons);
        ASSERT_EQ(first.size(), c.icons) << c.what;
        for (int box = 2; box <= 5; ++box)
            EXPECT_EQ(drawBox(style, c.buttons), first) << c.what << ", box " << box;
    }
}
