#include "app/menu_state.h"

#include <QFileInfo>

namespace kelpo {

const QStringList &BookChangingItems()
{
    static const QStringList items{QStringLiteral("mnu_Utilities_ConvertTDs"), QStringLiteral("mnu_Tools_Import")};
    return items;
}

QHash<QString, bool> MenuStatesFor(bool bookOpen, bool readOnly)
{
    QHash<QString, bool> s;
    for (const char *name : {"mnu_File_SaveAs", "mnu_File_Print", "mnu_File_Close", "mnu_Utilities_Statistics",
                             "mnu_Utilities_ConvertTDs", "mnu_Tools_Export", "mnu_Tools_Import"})
        s.insert(QString::fromLatin1(name), bookOpen);
    for (const char *name : {"mnu_File_New", "mnu_File_Open", "mnu_Utilities_Back", "mnu_Utilities_Repair",
                             "mnu_Utilities_Compress", "mnu_Utilities_Import"})
        s.insert(QString::fromLatin1(name), !bookOpen);
    if (bookOpen && readOnly)
        for (const QString &name : BookChangingItems())
            s.insert(name, false);
    return s;
}

QString MainWindowTitle(const QString &bookPath, bool readOnly, const QString &notebookCaption)
{
    const QString program = QStringLiteral("Kelpo");
    if (bookPath.isEmpty())
        return program;
    const QString dash = QStringLiteral(" \u2014 ");
    QString title = program + dash + QFileInfo(bookPath).fileName();
    if (readOnly)
        title += QStringLiteral(" (read-only)");
    // The notebook's caption carries the program's old name before what it shows.
    QString shown = notebookCaption;
    static const QString oldName = QStringLiteral("Loran and GPS Kelpo");
    if (shown.startsWith(oldName))
        shown = shown.mid(oldName.size());
    shown = shown.simplified();
    if (shown.startsWith(QLatin1String("- ")))
        shown = shown.mid(2);
    if (!shown.isEmpty())
        title += dash + shown;
    return title;
}

} // namespace kelpo
