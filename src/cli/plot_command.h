#pragma once

#include "platform/database.h"

#include <QStringList>
#include <QTextStream>

#include <functional>
#include <memory>

namespace kelpo::cli {

// kelpo-cli plot: the chart of a Region tab drawn offscreen into a PNG or PDF
// file, by the same chart model and painter as the plotting tool.
extern const char *const kPlotHelp;

// Opens a Book read-only for a command, or throws after saying why.
using BookOpener = std::function<std::unique_ptr<Database>(const QString &path)>;

int CommandPlot(const QStringList &words, QTextStream &out, QTextStream &err, const BookOpener &openBook);

} // namespace kelpo::cli
