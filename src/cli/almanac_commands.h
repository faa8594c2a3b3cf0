#pragma once

#include "platform/database.h"

#include <QStringList>
#include <QTextStream>

#include <functional>
#include <memory>
#include <optional>

namespace kelpo::cli {

// kelpo-cli tides and moon: a site's high and low waters with the sun's and
// the moon's events and the solunar periods, day by day, and the moon of a
// date. Runs the command when `command` names one of them and returns its
// exit status; unset for any other command. `openBook` opens a Book
// read-only, or throws after saying why.
std::optional<int> RunAlmanacCommand(const QString &command, const QStringList &words, QTextStream &out,
                                     QTextStream &err,
                                     const std::function<std::unique_ptr<Database>(const QString &)> &openBook);

} // namespace kelpo::cli
