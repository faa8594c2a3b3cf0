#include "app/menu_state.h"

namespace kelpo {

QHash<QString, bool> MenuStatesFor(bool bookOpen)
{
    QHash<QString, bool> s;
    for (const char *name : {"mnu_File_SaveAs", "mnu_File_Print", "mnu_File_Close", "mnu_Utilities_Statistics",
                             "mnu_Utilities_ConvertTDs", "mnu_Tools_Export", "mnu_Tools_Import"})
        s.insert(QString::fromLatin1(name), bookOpen);
    for (const char *name : {"mnu_File_New", "mnu_File_Open", "mnu_Utilities_Back", "mnu_Utilities_Repair",
                             "mnu_Utilities_Compress", "mnu_Utilities_Import"})
        s.insert(QString::fromLatin1(name), !bookOpen);
    return s;
}

} // namespace kelpo
