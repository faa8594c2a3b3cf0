#include "plot/plot_controller.h"

#include "book/selection.h"
#include "book/sites.h"
#include "platform/number_text.h"

#include <QFileInfo>

namespace kelpo::plot {

namespace {

QString numberField(const QVariant &v)
{
    if (v.isNull())
        return QString();
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? SignedNumberText(d) : v.toString();
}

// An answer of an input box as a position or a spacing: 0 when empty or not a number.
double answerValue(const QString &answer) { return NumericValue(answer); }

void noData(Prompt &prompt)
{
    prompt.beep();
    prompt.message(lines({QStringLiteral("No sites with Lat/Lon"), QStringLiteral("coordinates exist.")}),
                   QStringLiteral("No Data to Plot"), Prompt::Icon::Information);
}

bool askLatitude(Prompt &prompt, ChartModel &model)
{
    const double lat = answerValue(prompt.input(QStringLiteral("Enter Center Latitude:"),
                                                QStringLiteral("Latitude Center"), NumberText(model.centre.lat)));
    if (lat == 0)
        return false;
    model.centre.lat = lat;
    return true;
}

bool askLongitude(Prompt &prompt, ChartModel &model)
{
    const double lon = answerValue(prompt.input(QStringLiteral("Enter Center Longitude:"),
                                                QStringLiteral("Longitude Center"), NumberText(model.centre.lon)));
    if (lon == 0)
        return false;
    model.centre.lon = lon;
    return true;
}

QString choose(const Context &ctx, const QString &title)
{
    const QString current = ReadICoast();
    const QString folder = current.isEmpty() ? QString() : QFileInfo(current).absolutePath();
    const QString path = ctx.prompt.openFile(title, kCoastlineFilter, folder);
    if (path.isEmpty())
        return QString();
    SaveICoast(path);
    return path;
}

} // namespace

std::vector<ChartSite> ReadChartSites(Database &db, const std::vector<qint64> &ids)
{
    std::vector<ChartSite> sites;
    sites.reserve(ids.size());
    const QStringList fields{QStringLiteral("ID"),  QStringLiteral("Name"),  QStringLiteral("TD1"),
                             QStringLiteral("TD2"), QStringLiteral("Depth"), QStringLiteral("LAT"),
                             QStringLiteral("LON")};
    ForEachListedSite(db, ids, fields, [&](QVariantList &v) {
        const QString lon = v[6].toString();
        if (v[6].isNull() || lon.trimmed().isEmpty())
            return;
        const QString lat = v[5].toString();
        QString tag = v[1].toString() + kLineBreak + QStringLiteral("TD1=") + numberField(v[2]) +
                      QStringLiteral(" TD2=") + numberField(v[3]) + QStringLiteral(" Depth=") + numberField(v[4]) +
                      kLineBreak + QStringLiteral("Lat=") + lat + QStringLiteral(" Lon=") + lon;
        sites.emplace_back(NumericValue(lon), NumericValue(lat), SiteId(v[0]), std::move(tag));
    });
    return sites;
}

bool OpenChart(Prompt &prompt, ChartModel &model)
{
    const std::optional<Centre> centre = OpeningCentre(model.sites);
    if (!centre) {
        noData(prompt);
        return false;
    }
    model.centre = *centre;
    if (!askLatitude(prompt, model) || !askLongitude(prompt, model)) {
        noData(prompt);
        return false;
    }
    return true;
}

bool AskNewCenter(Prompt &prompt, ChartModel &model)
{
    if (!askLatitude(prompt, model)) {
        prompt.beep();
        return false;
    }
    if (!askLongitude(prompt, model))
        prompt.beep();
    return true;
}

bool AskIncrements(Prompt &prompt, ChartModel &model)
{
    const QString offered = model.rangeIncrement > 0 ? NumberText(model.rangeIncrement) : kAutomaticIncrement;
    const QString answer =
        prompt.input(QStringLiteral("Enter Range Increment Value:"), QStringLiteral("Range Increment"), offered);
    if (answer.trimmed().compare(kAutomaticIncrement, Qt::CaseInsensitive) == 0) {
        model.rangeIncrement = 0;
        return true;
    }
    const double step = answerValue(answer);
    if (step == 0) {
        prompt.beep();
        return false;
    }
    model.rangeIncrement = step;
    return true;
}

QString CoastlinePath(const Context &ctx)
{
    const QString set = ReadICoast();
    if (!set.isEmpty())
        return set;
    return choose(ctx, QStringLiteral("Select a CST Coast/State Outline file."));
}

QString ChooseCoastlineFile(const Context &ctx)
{
    return choose(ctx, QStringLiteral("Set the CST Coast/State Outline file."));
}

} // namespace kelpo::plot
