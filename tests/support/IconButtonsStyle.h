#pragma once
#include <QApplication>
#include <QIcon>
#include <QProxyStyle>
#include <QStyleFactory>

namespace ldg::test {

// The style's own, but the buttons of a dialog button box show icons, as they do
// on an X display; the offscreen platform shows none. As an icon theme there, it
// gives a button's icon afresh each time, a picture of its own: the style's own
// icons on this platform are files whose pictures Qt shares anyway.
class IconButtonsStyle : public QProxyStyle {
public:
    IconButtonsStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override
    {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override
    {
        const QIcon own = QProxyStyle::standardIcon(which, option, widget);
        if (which != SP_DialogOkButton && which != SP_DialogYesButton && which != SP_DialogNoButton)
            return own;
        return QIcon(own.pixmap(kIconSize).copy());
    }

private:
    static constexpr int kIconSize = 16;
};

}  // namespace ldg::test
