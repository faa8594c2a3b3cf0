#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace kelpo {

// The built-in help: one short page per window (the notebook: per page shown),
// saying what it is for; the window adds the tooltips of its controls. F1 opens
// the page of the window in front, the notebook's [?] button that of the page
// shown, Help > Help Contents the list of pages.
enum class HelpTopic {
    Contents,
    MainWindow, // no Book open
    TocPage1,
    TocPages2And3,
    TocPages4And5,
    TocPage6,
    TocPages7And8,
    TocPage9,
    SitePage,
    LogBook,
    StructureDetails,
    SourceDetails,
    SketchPad,
    PenDialog,
    ColourMixer,
    PlotTool,
    ExportList,
    Converter,
    ConvertTab,
    SymbolToolbox,
};
inline constexpr int kHelpTopicCount = int(HelpTopic::SymbolToolbox) + 1;

struct HelpText {
    QString title;
    QString body; // paragraphs of rich text
};

HelpText helpText(HelpTopic topic);
// The page of a window named by its object name ("frmLog"); Contents for a
// window without a page of its own.
HelpTopic helpTopicOfWindow(const QString &objectName);
// The link that opens a topic inside the help window ("help:8").
QString helpLink(HelpTopic topic);
// The topic a link names; Contents for any other link.
HelpTopic helpTopicOfLink(const QString &link);

// A control's caption (may be empty) and its tooltip.
using HelpTips = QList<QPair<QString, QString>>;
// The whole page: its title, its text, the tooltips of the window's controls
// and the way back to the list of pages.
QString helpPageHtml(HelpTopic topic, const HelpTips &tips = {});

} // namespace kelpo
