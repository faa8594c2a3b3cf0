#include "plot/cst_writer.h"

#include <QSaveFile>

#include <algorithm>

namespace kelpo::plot {
namespace {

// "    24.54612-081.80012": the reader skips the four blanks, splits at the
// minus sign and keeps both numbers as magnitudes.
QByteArray pointLine(const ShorelinePoint &p)
{
    // QByteArray::number writes a decimal point whatever the user's locale.
    const auto degrees = [](double v, int width) {
        return QByteArray::number(std::max(0.0, v) + 0.0, 'f', 5).rightJustified(width, '0');
    };
    return "    " + degrees(p.latitude, 8) + '-' + degrees(p.longitude, 9) + "\r\n";
}

// The point lines of each piece, repeated texts written once, short pieces dropped.
std::vector<std::vector<QByteArray>> pieceLines(const std::vector<ShorelinePiece> &pieces)
{
    std::vector<std::vector<QByteArray>> all;
    for (const ShorelinePiece &piece : pieces) {
        std::vector<QByteArray> lines;
        for (const ShorelinePoint &p : piece) {
            QByteArray line = pointLine(p);
            if (lines.empty() || lines.back() != line)
                lines.push_back(std::move(line));
        }
        if (lines.size() >= 2)
            all.push_back(std::move(lines));
    }
    return all;
}

long long entryCount(const std::vector<std::vector<QByteArray>> &all)
{
    long long n = all.empty() ? 0 : (long long)all.size() - 1; // the empty lines between pieces
    for (const auto &lines : all)
        n += (long long)lines.size();
    return n;
}

} // namespace

long long CoastlineEntryCount(const std::vector<ShorelinePiece> &pieces) { return entryCount(pieceLines(pieces)); }

QByteArray CoastlineText(const QString &title, const std::vector<ShorelinePiece> &pieces)
{
    const std::vector<std::vector<QByteArray>> all = pieceLines(pieces);
    QByteArray text = title.simplified().toUtf8() + "\r\n" + QByteArray::number(entryCount(all)) + "\r\n";
    bool first = true;
    for (const auto &lines : all) {
        if (!first)
            text += "\r\n";
        first = false;
        for (const QByteArray &line : lines)
            text += line;
    }
    return text;
}

QString WriteCoastlineFile(const QString &path, const QString &title, const std::vector<ShorelinePiece> &pieces)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("%1 cannot be written: %2").arg(path, file.errorString());
    const QByteArray text = CoastlineText(title, pieces);
    if (file.write(text) != text.size()) {
        const QString why = file.errorString();
        file.cancelWriting();
        return QStringLiteral("%1 cannot be written: %2").arg(path, why);
    }
    if (!file.commit())
        return QStringLiteral("%1 cannot be written: %2").arg(path, file.errorString());
    return {};
}

} // namespace kelpo::plot
