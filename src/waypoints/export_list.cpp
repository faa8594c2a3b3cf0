#include "waypoints/export_list.h"

#include "platform/number_text.h"

#include <utility>

namespace kelpo {

namespace {

QString stored(const QVariant &v) { return v.isNull() ? QString() : v.toString(); }

} // namespace

ExportList::ExportList(Prompt &prompt, ListExportKind kind, const std::vector<PcxSite> &sites)
    : prompt_(prompt), kind_(kind)
{
    entries_.reserve(sites.size());
    for (const PcxSite &site : sites)
        entries_.push_back({site.id, entryText(site)});
    selected_ = entries_.empty() ? -1 : 0;
}

QString ExportList::entryText(const PcxSite &site)
{
    return QString::number(site.id).leftJustified(6, QLatin1Char(' ')) + QStringLiteral(" Lat:") + stored(site.l1) +
           stored(site.lat) + QStringLiteral(" Lon:") + stored(site.l2) + stored(site.lon) + QLatin1Char(' ') +
           stored(site.name).left(25);
}

QStringList ExportList::texts() const
{
    QStringList out;
    out.reserve(count());
    for (const Entry &e : entries_)
        out << e.text;
    return out;
}

void ExportList::select(int index) { selected_ = index >= 0 && index < count() ? index : -1; }

QString ExportList::sitesLabel() const { return QStringLiteral("Sites=") + SignedNumberText(count()); }

void ExportList::mustSelect()
{
    prompt_.message(QStringLiteral("Must select an item first."), QString(), Prompt::Icon::None);
}

void ExportList::swapWith(int other)
{
    std::swap(entries_[size_t(selected_)], entries_[size_t(other)]);
    selected_ = other;
}

void ExportList::up()
{
    changed_ = true;
    if (selected_ < 0) {
        mustSelect();
        return;
    }
    if (selected_ > 0)
        swapWith(selected_ - 1);
}

void ExportList::down()
{
    changed_ = true;
    if (selected_ < 0) {
        mustSelect();
        return;
    }
    if (selected_ < count() - 1)
        swapWith(selected_ + 1);
}

void ExportList::remove()
{
    if (selected_ < 0) {
        mustSelect();
        return;
    }
    changed_ = true;
    prompt_.beep();
    if (prompt_.message(QStringLiteral("Delete the selected item?"), QStringLiteral("Remove from Export"),
                        Prompt::Icon::Question, Prompt::Buttons::YesNo) != Prompt::Answer::Yes)
        return;
    entries_.erase(entries_.begin() + selected_);
    // The second entry is selected, as the window always did; with fewer than
    // two left nothing is.
    selected_ = count() > 1 ? 1 : -1;
}

bool ExportList::exit()
{
    if (!changed_)
        return true;
    prompt_.beep();
    return prompt_.message(QStringLiteral("Abandon export procedure?"), QStringLiteral("Exit Export"),
                           Prompt::Icon::Question, Prompt::Buttons::YesNo) == Prompt::Answer::Yes;
}

std::vector<qint64> ExportList::ids() const
{
    std::vector<qint64> out;
    out.reserve(entries_.size());
    for (const Entry &e : entries_)
        out.push_back(e.id);
    return out;
}

} // namespace kelpo
