#pragma once
#include <QString>

#include <functional>

class QWidget;

namespace ldg {

// Every message box of the program goes through here, so tests can answer them.
// A box fits the screen: a text too tall for it scrolls in the box. A screen
// reader gets the icon named by the box's kind, and the text once, with the
// button that takes the focus.
enum class MessageKind { Warning, Question, Information };

struct ShownMessage {
    MessageKind kind;
    QString title;
    QString text;  // exact, with its carriage returns
};

inline const QString kProgramTitle = QStringLiteral("Ledgora");
// The application title: the main window's caption, shown by boxes without a title.
inline const QString kApplicationTitle = QStringLiteral("Ledgora By Arvel Velk");

// Modal warning: exclamation icon, OK, title "Ledgora".
void WarningBox(QWidget* parent, const QString& text);
// Modal question: question icon, Yes (default) and No. True for Yes.
bool ConfirmBox(QWidget* parent, const QString& text, const QString& title = kProgramTitle);
// Modal information: information icon, OK.
void InformationBox(QWidget* parent, const QString& text, const QString& title);

// Installs a function that answers instead of a modal box (true = Yes); an empty
// function restores the real boxes. For tests.
using MessageResponder = std::function<bool(const ShownMessage&)>;
void setMessageResponder(MessageResponder responder);

}  // namespace ldg
