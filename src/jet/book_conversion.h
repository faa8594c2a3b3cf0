#pragma once

#include "jet/table_source.h"
#include "platform/context.h"

#include <QMap>
#include <QString>

namespace kelpo::jet {

// What a look at the tables of an old Book found.
struct SourceBookCheck {
    enum class Kind { Book, NotABook };
    Kind kind = Kind::NotABook;
    QString ver;
    QString title;
};

// Checks the tables as a Book, as opening a Book does: the first row of the
// Version table must carry the Book title (blanks around it do not count).
// Throws kelpo::Error when the tables cannot be read.
SourceBookCheck CheckSourceBook(TableSource &source);

struct ConversionResult {
    bool converted = false;
    bool cancelled = false;    // the wait window's Cancel stopped it; nothing was written
    QMap<QString, int> rows;   // rows copied per Book table
    QStringList tablesLeftOut; // tables of the source that are no Book table
};

// Copies every Book table's rows of the source into a new Book made from the
// template at newPath, which must not exist yet. Row numbers (site IDs and the
// SiteIDs that point at them) are kept; the template's own grouping items and
// units give way to the source's; the Version row is the template's, so the new
// Book is of the current version. Dates become the Book's date and time texts,
// Yes/No 1 and 0, pictures keep their bytes. The Book is written under a name
// of its own beside newPath, checked, and only then given its name: a failure
// or a Cancel in the wait window leaves nothing at newPath. The source is only
// read. Throws kelpo::Error.
ConversionResult ConvertToBook(const Context &context, TableSource &source, const QString &templatePath,
                               const QString &newPath);

} // namespace kelpo::jet
