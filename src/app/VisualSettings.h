#pragma once
// The page's controls (VisualControls) are held by the main window.
#include "window/PageControls.h"

#include <QColor>
#include <QString>

#include <optional>

class QWidget;

namespace ldg {

class Form1;

// Builds and wires the page's six lists and its save button on `page`.
void BuildVisualSettingsPage(Form1& form, QWidget* page);
// Load phase 5: the stored font and colours of the four grids.
void LoadGridLooks(Form1& form);
// Load phase 10: the five look lists, showing the look DataGrid1 now has.
void LoadVisualLists(Form1& form);
// Load phase 13: the transparency list, and the stored level applied.
void LoadTransparencyList(Form1& form);
// "Save All Visual Changes".
void Command18_Click(Form1& form);

// Colours as the settings file keeps them, 0x00BBGGRR: read from decimal or
// "&H" hexadecimal text (nothing when the text is no 24-bit colour), written
// in decimal.
std::optional<QColor> colorSetting(const QString& text);
QString colorSettingText(const QColor& color);
// The size, in points, at which a font of `points` shows on the screen: a whole
// number of pixels, to four decimals (8 points show as 8.25 at 96 dots per inch).
double realizedPointSize(double points);

}  // namespace ldg
