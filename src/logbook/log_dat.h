#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>

namespace kelpo {

// log.dat: the items the log window's condition pickers offer, shipped in the
// program folder. Each record is a line of two comma-separated fields, a
// category and an item ("Visibility,60 ft"); a field may be put in double
// quotes, with "" for a quote inside it ("Seas,""Flat"", glassy"). Records of
// other categories, with fewer fields or blank are ignored, and so is a field
// after the second.
struct LogPickerItems {
    // The condition pickers in the order of their categories.
    enum Picker { Visibility = 0, Wind, Seas, Sky, Moon, Tide, Barometer };
    static constexpr int kPickerCount = 7;
    // Each picker's category as log.dat names it ("Visibility", "Wind", ...).
    static QString category(int picker);

    std::array<QStringList, kPickerCount> items;
    // Why the file gave no items (missing, unreadable); empty when it was read.
    QString problem;
};

// The name of the file in the program folder.
inline const QString kLogDatName = QStringLiteral("log.dat");

// Reads the records of the file's bytes (UTF-8; bytes that are not UTF-8 are read as Latin-1).
LogPickerItems ParseLogDat(const QByteArray &bytes);
// Reads the file; a missing or unreadable file gives no items and says why.
LogPickerItems ReadLogDat(const QString &path);

// The fields of one comma-separated record; blanks around an unquoted field are dropped.
QStringList SplitCsvRecord(const QString &line);

} // namespace kelpo
