#pragma once

#include <QStringList>
#include <QTextStream>

#include <optional>

namespace kelpo::cli {

// The Book utilities from the command line: backup, compress, check and repair.
// Runs the command when `command` names one of them and returns its exit
// status; unset for any other command.
std::optional<int> RunUtilityCommand(const QString &command, const QStringList &words, QTextStream &out,
                                     QTextStream &err);

} // namespace kelpo::cli
