#include "features/documents/domain/pdf/pdf_file_name.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

#include "core/errors/exceptions.h"
#include "platform/app_paths.h"

namespace kv::pdf {

QString pdfFileName(PdfKind kind, const QString& number) {
    QString prefix;
    switch (kind) {
        case PdfKind::Invoice:
            prefix = QStringLiteral("invoice");
            break;
        case PdfKind::Quote:
            prefix = QStringLiteral("quote");
            break;
        case PdfKind::PurchaseOrder:
            prefix = QStringLiteral("po");
            break;
        case PdfKind::ShiftReport:
            prefix = QStringLiteral("shift_report");
            break;
    }
    QString safe;
    for (const QChar ch : number.trimmed()) {
        safe +=
            ch.isLetterOrNumber() || ch == QLatin1Char('-') || ch == QLatin1Char('_') ? ch : QLatin1Char('_');
    }
    return (safe.isEmpty() ? prefix : prefix + QLatin1Char('_') + safe) + QStringLiteral(".pdf");
}

QString pdfDownloadFolder() {
    const QString downloads = AppPaths::downloadsDir();
    return downloads.isEmpty() ? AppPaths::documentsDir() : downloads;
}

namespace {

// The longest file name the folder's file system takes, in bytes.
qsizetype nameLimit(const QString& folder) {
    const long limit = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    return limit > 0 ? static_cast<qsizetype>(limit) : 255;
}

// `base` followed by `tail`, the base cut short (at a whole character, never inside one's bytes) so
// that the name takes at most `limit` bytes on disk.
QString fittedName(const QString& base, const QString& tail, qsizetype limit) {
    qsizetype room = limit - QFile::encodeName(tail).size();
    QString kept;
    for (const char32_t c : base.toUcs4()) {
        const QString character = QString::fromUcs4(&c, 1);
        const qsizetype bytes = QFile::encodeName(character).size();
        if (bytes > room) break;
        kept += character;
        room -= bytes;
    }
    return kept + tail;
}

}  // namespace

QString savePdfFile(const QString& folder, const QString& fileName, const QByteArray& pdf) {
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists()) {
        throw Exception(QStringLiteral("The folder %1 does not exist").arg(folder));
    }
    const QFileInfo name(fileName);
    const QString base = name.completeBaseName();
    const QString suffix = name.suffix().isEmpty() ? QString() : QLatin1Char('.') + name.suffix();
    const qsizetype limit = nameLimit(folder);
    for (int n = 1; n < 10000; ++n) {
        // A long document number is cut short to fit; names cut alike differ by their " (n)".
        const QString candidate =
            fittedName(base, n == 1 ? suffix : QStringLiteral(" (%1)%2").arg(n).arg(suffix), limit);
        const QString path = dir.filePath(candidate);
        QFile file(path);
        // NewOnly fails when the name is taken, also by a file made between two attempts.
        // Private to the user (an invoice names a customer), whatever the umask.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                       QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            const QFileInfo taken(path);
            if (taken.exists() || taken.isSymLink()) continue;
            throw Exception(QStringLiteral("%1 cannot be written: %2").arg(path, file.errorString()));
        }
        if (file.write(pdf) != pdf.size() || !file.flush()) {
            const QString reason = file.errorString();
            file.close();
            file.remove();
            throw Exception(QStringLiteral("%1 cannot be written: %2").arg(path, reason));
        }
        file.close();
        return path;
    }
    throw Exception(QStringLiteral("No free file name for %1 in %2").arg(fileName, folder));
}

}  // namespace kv::pdf
