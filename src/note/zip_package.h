#pragma once
// A zip package of named files, as OpenDocument keeps them: read from one that
// holds stored or deflated entries, written with the first entry stored.

#include <QByteArray>
#include <QString>

#include <vector>

namespace tevrin {

struct PackageEntry {
    QString name;
    QByteArray data;
};

// The entries in the order of the central directory. Throws Error for anything
// else than a whole zip of stored or deflated entries whose checksums hold, or
// entries of more than maxBytes together once unpacked.
std::vector<PackageEntry> ReadZipPackage(const QByteArray &zip, qint64 maxBytes = 64 << 20);

// The first entry stored (an OpenDocument's "mimetype"), the others deflated,
// every time stamp 1980-01-01, so the same entries give the same bytes.
QByteArray WriteZipPackage(const std::vector<PackageEntry> &entries);

} // namespace tevrin
