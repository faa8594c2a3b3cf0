#include "logbook/log_dat.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace kelpo {

QString LogPickerItems::category(int picker)
{
    static const char *const names[kPickerCount] = {"Visibility", "Wind", "Seas", "Sky", "Moon", "Tide", "Barometer"};
    return QString::fromLatin1(names[picker]);
}

QStringList SplitCsvRecord(const QString &line)
{
    QStringList fields;
    QString field;
    bool quoted = false;    // inside quotes
    bool wasQuoted = false; // the field began with a quote: its blanks count
    qsizetype i = 0;
    const qsizetype n = line.size();
    auto finish = [&] {
        fields << (wasQuoted ? field : field.trimmed());
        field.clear();
        wasQuoted = false;
    };
    while (i < n) {
        const QChar c = line.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < n && line.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == QLatin1Char(',')) {
            finish();
        } else if (c == QLatin1Char('"') && field.trimmed().isEmpty() && !wasQuoted) {
            field.clear();
            quoted = true;
            wasQuoted = true;
        } else if (!(wasQuoted && c.isSpace())) {
            field += c;
        }
        ++i;
    }
    finish();
    return fields;
}

LogPickerItems ParseLogDat(const QByteArray &bytes)
{
    LogPickerItems out;
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    const QStringList records = text.split(QLatin1Char('\n'));
    for (QString record : records) {
        if (record.endsWith(QLatin1Char('\r')))
            record.chop(1);
        if (record.trimmed().isEmpty())
            continue;
        const QStringList fields = SplitCsvRecord(record);
        if (fields.size() < 2 || fields.at(1).isEmpty())
            continue;
        for (int p = 0; p < LogPickerItems::kPickerCount; ++p) {
            if (fields.at(0).compare(LogPickerItems::category(p), Qt::CaseInsensitive) == 0) {
                out.items[size_t(p)] << fields.at(1);
                break;
            }
        }
    }
    return out;
}

LogPickerItems ReadLogDat(const QString &path)
{
    QFile file(path);
    if (!QFileInfo::exists(path)) {
        LogPickerItems none;
        none.problem = QStringLiteral("The file %1 is missing.").arg(path);
        return none;
    }
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        LogPickerItems none;
        none.problem = QStringLiteral("The file %1 cannot be read: %2").arg(path, file.errorString());
        return none;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        LogPickerItems none;
        none.problem = QStringLiteral("The file %1 cannot be read: %2").arg(path, file.errorString());
        return none;
    }
    return ParseLogDat(bytes);
}

} // namespace kelpo
