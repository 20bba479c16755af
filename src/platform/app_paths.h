#pragma once

#include <QString>

namespace kv {

// The standard folders of the terminal. By default they come from QStandardPaths; when the
// environment variable KORTIVA_HOME is set (or a test sets a root), every folder lives under that
// root instead, so a demo or a test never touches the user's own files.
//
// A folder that is missing is made with mode 0700 (its missing parents too), whatever the umask.
// The application-support and config folders are the terminal's own and are kept at 0700 even when
// an older version made them wider; the others (documents, downloads, the temporary folder) may be
// shared and are left as they are when they exist.
class AppPaths {
public:
    static QString appSupportDir();  // database, JSON lists, encrypted store file
    static QString configDir();      // settings file, key of the encrypted store
    static QString documentsDir();
    static QString downloadsDir();
    static QString tempDir();

    // The application's settings file (server base address, network time-outs).
    static QString settingsFile();

    static void setRootForTesting(const QString& root);

private:
    static QString ensure(const QString& path, bool own = false);
};

}  // namespace kv
