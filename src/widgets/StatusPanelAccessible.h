#pragma once

class QAccessibleInterface;
class QObject;
class QString;

namespace ldg {

// Qt's accessibility factory for a StatusPanel: an interface that gives a screen
// reader the panel as a label gives it, static text named by its text, also
// offered as a read-only text; nothing for other objects.
// installAccessibleInterfaces installs it.
QAccessibleInterface* statusPanelAccessible(const QString& className, QObject* object);

}  // namespace ldg
