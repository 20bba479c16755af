#include "features/documents/domain/pdf/pdf_fonts.h"

#include <QFileInfo>
#include <QFontDatabase>

#include <mutex>

#include "core/errors/exceptions.h"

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

QStringList pdfFontFiles() {
    if (testFiles()) return *testFiles();
    const QString folder = QStringLiteral("/usr/share/fonts/truetype/noto/");
    return {folder + QStringLiteral("NotoSans-Regular.ttf"), folder + QStringLiteral("NotoSans-Bold.ttf"),
            folder + QStringLiteral("NotoSansArabic-Regular.ttf"),
            folder + QStringLiteral("NotoSansArabic-Bold.ttf")};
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
            if (!found.contains(name)) found << name;
        }
    }
    families = found;
    return families;
}

void setPdfFontFilesForTesting(std::optional<QStringList> files) {
    const std::lock_guard lock(fontsMutex());
    testFiles() = std::move(files);
    cachedFamilies().clear();
}

}  // namespace kv::pdf
