#pragma once
#include <QAccessibleWidget>

namespace ldg {

// Links `labelled` to `label` (or unlinks it, for nullptr) both ways: the label
// it had no longer labels it.
void linkLabel(QWidget* labelled, QWidget* label);
// Whether `object` is either end of a label link, now or once.
bool carriesLabelLink(const QObject* object);

// An interface on Qt's public QAccessibleWidget that reports, beside Qt's own
// relations, the label link of its widget from whichever end it stands at.
class LinkedWidgetAccessible : public QAccessibleWidget {
public:
    using QAccessibleWidget::QAccessibleWidget;

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override;
};

}  // namespace ldg
