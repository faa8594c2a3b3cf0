#pragma once

class QApplication;

namespace kelpo {

struct Settings;

// The one switch of every tooltip in the program. Controls carry their tips from
// the moment they are built (QWidget::setToolTip); an application-wide filter lets
// the tips through only while the settings' tooltips ("Show &Tooltips") is on. While
// it is on, a control without a tip shows none, not the tip of the frame or page
// it sits on, and the pointer over it hides the tip of the control it left.
//
// Installed once, after the QApplication exists, with the program's settings,
// which outlive it; later calls do nothing.
void InstallTooltipSwitch(QApplication &app, const Settings &settings);

// Sets the tooltips-on flag; switching off hides a tip that is shown now.
void ApplyTooltips(Settings &settings, bool on);

} // namespace kelpo
