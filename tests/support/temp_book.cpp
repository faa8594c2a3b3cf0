#include "support/temp_book.h"

#include "platform/folders.h"

#include <QFile>

namespace kelpo::test {

TempProgramFolder::TempProgramFolder()
{
    setProgramFolder(dir_.path());
    setDataFolder({});
}

TempProgramFolder::~TempProgramFolder()
{
    setProgramFolder({});
    setDataFolder({});
}

QString TempProgramFolder::file(const QString &name) const { return inFolder(dir_.path(), name); }

QString TempProgramFolder::copyShipped(const QString &name, const QString &as) const
{
    const QString target = file(as.isEmpty() ? name : as);
    QFile::remove(target);
    QFile::copy(inFolder(QStringLiteral(KELPO_PROGRAM_DIR), name), target);
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return target;
}

} // namespace kelpo::test
