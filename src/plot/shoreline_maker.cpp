#include "plot/shoreline_maker.h"

#include "geo/position.h"
#include "plot/cst_writer.h"
#include "platform/folders.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>

namespace kelpo::plot {

std::optional<double> EdgeDegrees(const QString &text, QString *problem)
{
    static const QRegularExpression form(QStringLiteral("^\\s*\\d+(\\s+\\d*)?(\\.\\d*)?\\s*$"));
    const auto fail = [&](const QString &why) -> std::optional<double> {
        if (problem)
            *problem = why;
        return std::nullopt;
    };
    if (!form.match(text).hasMatch())
        return fail(QStringLiteral("'%1' is not a position in degrees and minutes such as 2438.5").arg(text));
    const double value = geo::PositionValue(text);
    const double minutes = geo::MinutesPart(value);
    if (minutes >= 60)
        return fail(QStringLiteral("'%1' has %2 minutes; a degree has 60").arg(text).arg(minutes));
    return geo::DegreesPart(value) + minutes / 60.0;
}

QString EdgePositionText(double degrees)
{
    // Tenths of a minute, as the Book's positions are mostly written.
    const long long tenths = std::llround(degrees * 600.0);
    const long long whole = tenths / 600;
    const long long minuteTenths = tenths % 600;
    QString text = QString::number(whole * 100 + minuteTenths / 10);
    if (minuteTenths % 10 != 0)
        text += QLatin1Char('.') + QString::number(minuteTenths % 10);
    return text;
}

QString CoastlineTitle(ShorelineResolution resolution, const ShorelineBox &box)
{
    return QStringLiteral("Kelpo coastline from the GSHHG shorelines (%1): N %2, S %3, W %4, E %5")
        .arg(ShorelineResolutionName(resolution), EdgePositionText(box.north), EdgePositionText(box.south),
             EdgePositionText(box.west), EdgePositionText(box.east));
}

ShorelineBox DefaultCoastlineBox() { return {36.5, 24.0, 88.0, 75.0}; }

QString DefaultCoastlineFile() { return inFolder(dataFolder(), QStringLiteral("COAST.CST")); }

ShorelineForm FormForBox(const ShorelineBox &box, const QString &folder)
{
    ShorelineForm form;
    form.north = EdgePositionText(box.north);
    form.south = EdgePositionText(box.south);
    form.west = EdgePositionText(box.west);
    form.east = EdgePositionText(box.east);
    form.resolution = DefaultShorelineResolution(folder).value_or(ShorelineResolution::High);
    form.output = DefaultCoastlineFile();
    return form;
}

ReadForm ReadShorelineForm(const ShorelineForm &form, const QString &folder)
{
    ReadForm read;
    ShorelineRequest request;
    const struct {
        const QString &text;
        double &value;
        const char *name;
    } edges[] = {{form.north, request.box.north, "North"},
                 {form.south, request.box.south, "South"},
                 {form.west, request.box.west, "West"},
                 {form.east, request.box.east, "East"}};
    for (const auto &edge : edges) {
        QString why;
        const std::optional<double> degrees = EdgeDegrees(edge.text, &why);
        if (!degrees) {
            read.problem = QStringLiteral("%1: %2.").arg(QLatin1String(edge.name), why);
            return read;
        }
        edge.value = *degrees;
    }
    read.problem = ShorelineBoxProblem(request.box);
    if (!read.problem.isEmpty())
        return read;
    request.resolution = form.resolution;
    request.shorelineFile = ShorelineFile(folder, form.resolution);
    if (!QFileInfo(request.shorelineFile).isFile()) {
        read.problem = QStringLiteral("The %1 resolution of the shorelines is not installed.")
                           .arg(ShorelineResolutionName(form.resolution));
        return read;
    }
    request.output = form.output.trimmed();
    if (request.output.isEmpty()) {
        read.problem = QStringLiteral("Name the coastline file to write.");
        return read;
    }
    if (QFileInfo(request.output).isDir()) {
        read.problem = QStringLiteral("%1 is a folder; name a file in it.").arg(request.output);
        return read;
    }
    read.request = request;
    return read;
}

CoastlineOutcome MakeCoastline(const Context &ctx, const ShorelineRequest &request)
{
    BusyPointer busy(ctx.prompt);
    ctx.wait.cancelToken().reset();
    ctx.wait.showText(
        QStringLiteral("Reading the %1 shorelines.  Please Wait.").arg(ShorelineResolutionName(request.resolution)));
    ctx.wait.setCancel(true);
    EventPump pump;
    const ShorelineExtract got = ExtractShorelines(request.shorelineFile, request.box, [&](size_t done, size_t total) {
        if (total > 0)
            ctx.wait.setLine(QStringLiteral("Bins read: %1 of %2").arg(done).arg(total));
        pump.step();
        return !ctx.wait.cancelToken().requested();
    });
    ctx.wait.close();
    ctx.wait.cancelToken().reset();
    if (got.cancelled)
        return CoastlineOutcome::Cancelled;
    QString failure = got.error;
    if (failure.isEmpty() && CoastlineEntryCount(got.pieces) == 0) {
        ctx.prompt.beep();
        ctx.prompt.message(QStringLiteral("No sea shore crosses this box; no coastline file was written."),
                           kShorelineTitle, Prompt::Icon::Information);
        return CoastlineOutcome::NoShore;
    }
    if (failure.isEmpty()) {
        failure = WriteCoastlineFile(request.output, CoastlineTitle(request.resolution, request.box), got.pieces);
    }
    if (!failure.isEmpty()) {
        ctx.prompt.beep();
        ctx.prompt.message(failure, kShorelineTitle, Prompt::Icon::Information);
        return CoastlineOutcome::Failed;
    }
    ctx.prompt.message(QStringLiteral("The coastline file %1 was written: %2 lines of shore in %3 pieces, from the "
                                      "%4 shorelines.")
                           .arg(QDir::toNativeSeparators(request.output))
                           .arg(CoastlineEntryCount(got.pieces))
                           .arg(got.pieces.size())
                           .arg(ShorelineResolutionName(request.resolution)),
                       kShorelineTitle, Prompt::Icon::Information);
    return CoastlineOutcome::Written;
}

} // namespace kelpo::plot
