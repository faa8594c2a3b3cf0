#include "platform/help_texts.h"

#include <QStringList>

namespace kelpo {
namespace {

const QString kLinkPrefix = QStringLiteral("help:");

struct Page {
    const char *window; // the object name of the window the page belongs to, or ""
    const char *title;
    const char *body;
};

// In the order of HelpTopic.
const Page kPages[kHelpTopicCount] = {
    {"", "Kelpo Help",
     "<p>Kelpo keeps your fishing and diving sites in a <b>Book</b> and shows it as a notebook: a coloured tab "
     "per Region, one site per page, and a table of contents (TOC) of nine pages that holds the searches.</p>"
     "<p>Every window has a page here: press <b>F1</b> in a window, or the notebook's <b>[?]</b> button, to read "
     "the page of what you are looking at. Resting the pointer on a control shows its tooltip (Options &gt; Show "
     "Tooltips); each page below lists the tooltips of its window.</p>"},
    {"frmMDI", "The Kelpo window",
     "<p>No Book is open. Use <b>File &gt; Open</b> to open a Book (a file ending in MDB), or <b>File &gt; New</b> "
     "to start an empty one. The <b>Utilities</b> menu backs up, repairs and compresses Books that are not open, "
     "and imports the sites of one Book into another.</p>"
     "<p>Once a Book is open the notebook fills this window; its pages have their own help.</p>"},
    {"", "Page 1: Table of Contents",
     "<p>Begin by clicking the coloured tab of a Region on the right: each tab holds the sites of its Region, one "
     "per page. Or narrow the choice with the four lists of this page (Region, Area, Rating, Site Type): each "
     "choice fills the list after it, and Enter or the lightning bolt shows the sites that match.</p>"
     "<p>Turn the TOC pages with the dog-ears in the page corners or the View menu's See TOC commands. The arrows "
     "above and below the tabs show the Regions that do not fit on the six tabs.</p>"},
    {"", "Pages 2 and 3: Word search and names",
     "<p>Page 2 looks for a word in the fields you tick (All Fields: every field). Use <b>*</b> for any run of "
     "characters and <b>?</b> for one, for example <i>*reef*</i>; a number finds the sites whose numbers equal "
     "it. Enter or the lightning bolt searches, and the names found are loaded into page 3.</p>"
     "<p>Page 3 lists the sites by name; choosing a name shows that site on its Region's tab. The reset button "
     "lists every site again.</p>"},
    {"", "Pages 4 and 5: Alphabetical tabs and symbols",
     "<p>Page 4 turns the tabs into letters: click a letter marked + and the tabs hold the sites by the first "
     "letter of their names, each tab in alphabetical order. Reset turns the tabs back into Regions.</p>"
     "<p>Page 5 finds sites by their map symbols: drag up to five symbols from the Symbol Toolbox into the "
     "Include boxes and press the lightning bolt. While symbols are included they also narrow the page 1 "
     "search.</p>"},
    {"", "Page 6: Area search",
     "<p>Finds the sites inside a box of latitude and longitude. Type the two latitudes and the two longitudes "
     "as degrees and minutes (2620.5 is 26&deg;20.5'); Enter in the last box or the lightning bolt searches. "
     "The sites found come on the single <b>Range</b> tab; the Region tabs beside it still show their own "
     "sites.</p>"},
    {"", "Pages 7 and 8: Heading and radius searches",
     "<p>Page 7 finds the sites along a track: a start and an end position and a corridor width in nautical "
     "miles. Page 8 finds the sites within a range of one position. Positions are degrees and minutes "
     "(2620.5); one minute counts as one nautical mile.</p>"
     "<p>The sites found come on the <b>Range</b> tab; the clearing buttons empty the boxes and bring the Region "
     "tabs back.</p>"},
    {"", "Page 9: Groupings and units",
     "<p>Adds and deletes Regions, Areas, Ratings and Site Types (left arrow) or units of measure (right arrow). "
     "Each Area belongs to one Region. Deleting a grouping deletes the sites that carry it, after a "
     "question.</p>"
     "<p><b>Modify</b> renames or merges groupings across the Book: choose the source items and press Pick, then "
     "choose or type the new items and press Go. A Region box left empty keeps the sites' Region. Nothing is "
     "stored until you confirm at the end.</p>"},
    {"", "The site page",
     "<p>One site of the tab. Type into a field to change it and press <b>Save</b> (the Add button while a change "
     "is pending), or <b>Cancel</b> to drop the change. <b>Add</b> starts a new site on this tab, taking the "
     "water body, chart, source, GRI and hemispheres of the page shown. Clicking the Region, Area, Rating or Type "
     "changes the site's groupings through their lists.</p>"
     "<p>Positions are degrees and minutes, as 2620.500 or 26 20.500, with the hemisphere letter beside them; "
     "minutes stay below 60. TDs are Loran time differences such as 12345.78. Page through the tab with the "
     "dog-ears and the move buttons; the buttons below the page open the site's log, details, sketch and "
     "chart.</p>"},
    {"frmLog", "Fish/Dive Log",
     "<p>The outings at one site: date and times, the conditions (visibility, wind, seas, sky, moon, tide, "
     "barometer; their lists come from the file log.dat), the catch with its picture, and notes. Add starts a "
     "new entry, Save stores it, Cancel drops a change; the arrows move between the entries.</p>"},
    {"frmSite", "Structure Details",
     "<p>What is known about a wreck or other structure at the site: its description, the cause of its loss, "
     "its size and the dates it was built, lost and salvaged.</p>"},
    {"frmSource", "Source Details",
     "<p>Who gave the site's numbers: the source's name, telephone and notes. Every site with the same source "
     "shares these details.</p>"},
    {"frmSketch", "Sketch Pad",
     "<p>Draw the site: pick a tool and a colour, draw on the page, import a picture, and save the sketch into the "
     "Book with the site; it then shows on the site page. The sketch can be printed.</p>"},
    {"GetValueFrm", "Pen", "<p>Sets the width of the pen the Sketch Pad draws with.</p>"},
    {"frmRGB", "Colour Mixer", "<p>Mixes a colour for the Sketch Pad from its red, green and blue parts.</p>"},
    {"frmPreview", "Plotting Tool",
     "<p>Draws the sites of the tab on a chart around a centre position, with range rings, a latitude and "
     "longitude grid, labels and a coastline. The chart is true to scale at its centre, a mile as long across "
     "as down, and the rings are true distances, spaced to the view unless Set Increments gives a spacing "
     "(<i>auto</i> returns to the view's). The Coast button shows and hides the coastline; its menu chooses "
     "another file or makes one for the view (Options &gt; Coastline Files chooses it too). Zoom, move the "
     "centre and change the ring spacing with the buttons; print the chart from here or with File &gt; Print "
     "&gt; Print Chart/Tab. The tool stays open beside the notebook.</p>"},
    {"frmExport", "Export Details",
     "<p>The sites of the tab that go into a track or route file. Remove the sites you do not want and put the "
     "others in the order to visit: Up, Down, Remove (also Ctrl+Up, Ctrl+Down, Delete). Enter writes the file, "
     "Escape leaves without writing.</p>"},
    {"frmConvert", "Converter",
     "<p>Converts a Loran-C fix (TD1, TD2 on a chain) into a latitude and longitude and back. The result can be "
     "stored with the site, marked as calculated.</p>"},
    {"frmConvertTab", "Convert TDs of this Tab",
     "<p>The sites of the tab that have TDs but no position, each with the position its TDs give and its distance "
     "from the tab's other sites. Check the list, then Convert stores the positions (marked as calculated); "
     "Cancel stores nothing.</p>"},
    {"frmSymbols", "Symbol Toolbox",
     "<p>The map symbols. Drag a symbol onto one of the two symbol boxes of a site page to give it to the site, "
     "or onto an Include box of TOC page 5 to search for it.</p>"},
};

} // namespace

HelpText helpText(HelpTopic topic)
{
    const Page &p = kPages[int(topic)];
    return {QString::fromUtf8(p.title), QString::fromUtf8(p.body)};
}

HelpTopic helpTopicOfWindow(const QString &objectName)
{
    for (int i = 0; i < kHelpTopicCount; ++i)
        if (*kPages[i].window && objectName == QLatin1String(kPages[i].window))
            return HelpTopic(i);
    return HelpTopic::Contents;
}

QString helpLink(HelpTopic topic) { return kLinkPrefix + QString::number(int(topic)); }

HelpTopic helpTopicOfLink(const QString &link)
{
    if (!link.startsWith(kLinkPrefix))
        return HelpTopic::Contents;
    bool ok = false;
    const int n = link.mid(kLinkPrefix.size()).toInt(&ok);
    return ok && n >= 0 && n < kHelpTopicCount ? HelpTopic(n) : HelpTopic::Contents;
}

QString helpPageHtml(HelpTopic topic, const HelpTips &tips)
{
    const HelpText text = helpText(topic);
    QString html = QStringLiteral("<h2>") + text.title.toHtmlEscaped() + QStringLiteral("</h2>") + text.body;
    if (topic == HelpTopic::Contents) {
        html += QStringLiteral("<h3>Pages</h3><ul>");
        for (int i = 1; i < kHelpTopicCount; ++i)
            html += QStringLiteral("<li><a href=\"%1\">%2</a></li>")
                        .arg(helpLink(HelpTopic(i)), helpText(HelpTopic(i)).title.toHtmlEscaped());
        html += QStringLiteral("</ul>");
    }
    if (!tips.isEmpty()) {
        html += QStringLiteral("<h3>Controls</h3><table cellspacing=\"0\" cellpadding=\"3\">");
        for (const auto &[caption, tip] : tips)
            html += caption.isEmpty() ? QStringLiteral("<tr><td colspan=\"2\">%1</td></tr>").arg(tip.toHtmlEscaped())
                                      : QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>")
                                            .arg(caption.toHtmlEscaped(), tip.toHtmlEscaped());
        html += QStringLiteral("</table>");
    }
    if (topic != HelpTopic::Contents)
        html += QStringLiteral("<p><a href=\"%1\">All help pages</a></p>").arg(helpLink(HelpTopic::Contents));
    return html;
}

} // namespace kelpo
