#pragma once

#include <QStringList>
#include <QTextStream>

namespace kelpo::cli {

// kelpo-cli coastline: a coastline file (.cst) for a box made from the
// installed GSHHG shorelines. args are the words after "coastline".
int CommandCoastline(const QStringList &args, QTextStream &out, QTextStream &err);

extern const char *const kCoastlineHelp;

} // namespace kelpo::cli
