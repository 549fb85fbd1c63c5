#include "widgets/StatusPanelAccessible.h"

#include "accessibility/ClampedOffsets.h"
#include "accessibility/TextSegments.h"
#include "widgets/StatusPanel.h"

#include <QAccessibleWidget>

namespace ldg {
namespace {

// What a screen reader gets of a panel, as of a label: static text named by the
// text it shows, also offered as a read-only text.
class StatusPanelAccessible : public QAccessibleWidget, public SegmentingText {
public:
    explicit StatusPanelAccessible(StatusPanel* panel) : QAccessibleWidget(panel, QAccessible::StaticText) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name && !widget()->accessibleName().isEmpty())
            return widget()->accessibleName();
        if (kind == QAccessible::Name || kind == QAccessible::Value)
            return shown();
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        return state;
    }

    // The text interface: the whole text, with no caret and no selection; a
    // client's offsets are clamped as a text box's are.
    QString text(int startOffset, int endOffset) const override
    {
        return clampedText(shown(), startOffset, endOffset);
    }
    int characterCount() const override { return int(shown().size()); }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    int selectionCount() const override { return 0; }
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}

private:
    QString shown() const { return static_cast<const StatusPanel*>(object())->text(); }
};

}  // namespace

QAccessibleInterface* statusPanelAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String(StatusPanel::staticMetaObject.className()))
        return new StatusPanelAccessible(static_cast<StatusPanel*>(object));
    return nullptr;
}

}  // namespace ldg
