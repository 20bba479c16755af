/*
 * Registers the PDF font files with Qt and remembers the resulting family names for later
 * documents. One mutex covers the cached names and the test override, and an empty cache means the
 * files have yet to be registered.
 */
#include "features/documents/domain/pdf/pdf_fonts.h"

#include <QFileInfo>
#include <QFontDatabase>

#include <mutex>

#include "core/errors/exceptions.h"
#include "core/fonts/print_fonts.h"

namespace kv::pdf {
namespace {

std::mutex& fontsMutex() {
    static std::mutex mutex;
    return mutex;
}

QStringList& cachedFamilies() {
    static QStringList families;
    return families;
}

std::optional<QStringList>& testFiles() {
    static std::optional<QStringList> files;
    return files;
}

}  // namespace

// Must not lock fontsMutex itself: pdfFontFamilies calls it while holding that mutex, which is not
// recursive.
QStringList pdfFontFiles() {
    if (testFiles()) return *testFiles();
    return {fonts::resourcePath(QStringLiteral("NotoSans-Regular.ttf")),
            fonts::resourcePath(QStringLiteral("NotoSans-Bold.ttf")),
            fonts::resourcePath(QStringLiteral("NotoSansArabic-Regular.ttf")),
            fonts::resourcePath(QStringLiteral("NotoSansArabic-Bold.ttf"))};
}

QStringList pdfFontFamilies() {
    const std::lock_guard lock(fontsMutex());
    QStringList& families = cachedFamilies();
    if (!families.isEmpty()) return families;

    QStringList found;
    for (const QString& file : pdfFontFiles()) {
        if (!QFileInfo(file).isReadable()) {
            throw Exception(QStringLiteral("The PDF font file %1 cannot be read").arg(file));
        }
        const int id = QFontDatabase::addApplicationFont(file);
        const QStringList names = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
        if (names.isEmpty()) {
            throw Exception(QStringLiteral("The PDF font file %1 is not a usable font").arg(file));
        }
        for (const QString& name : names) {
            // Files sharing a family, such as a regular and a bold, add its name once; the file
            // order sets the fallback order.
            if (!found.contains(name)) found << name;
        }
    }
    // Reached only when each file has passed, so a failure leaves the cache empty.
    families = found;
    return families;
}

void setPdfFontFilesForTesting(std::optional<QStringList> files) {
    const std::lock_guard lock(fontsMutex());
    testFiles() = std::move(files);
    // Without this, the names from the previous files would still be returned.
    cachedFamilies().clear();
}

}  // namespace kv::pdf
