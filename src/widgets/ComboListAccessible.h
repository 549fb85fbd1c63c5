#pragma once

class QAccessibleInterface;
class QObject;
class QString;

namespace ldg {

// Qt's accessibility factory for a ComboList: an interface that answers a screen
// reader with the list's own text, the chosen item or the prompt it shows;
// nothing for other objects. installAccessibleInterfaces installs it.
QAccessibleInterface* comboListAccessible(const QString& className, QObject* object);

}  // namespace ldg
