#pragma once

#include <QByteArray>
#include <QString>

namespace kelpo::test {

// Adds `count` sites with long notes to the Book, so that its Records table
// spans many pages.
void AddSites(const QString &bookPath, int count);
// Every row of every Book table, in table and row order: two Books with the
// same dump hold the same content, however their pages are laid out.
QByteArray BookContent(const QString &bookPath);
// Overwrites one leaf page of the Records table in the middle of the table
// with garbage, as a failing disk would; returns the page number.
int DamageRecordsPage(const QString &bookPath);
QByteArray FileHash(const QString &path);

} // namespace kelpo::test
