#pragma once
#include <QApplication>
#include <QProxyStyle>
#include <QStyleFactory>

namespace ldg::test {

// The style's own, but the buttons of a dialog button box show icons, as they do
// on an X display; the offscreen platform shows none.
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
};

}  // namespace ldg::test
